// Implements the dialog keyboard of dialog_keyboard.h.
#include "win16/user/dialog/dialog_keyboard.h"

#include <QAbstractButton>
#include <QPushButton>
#include <optional>

#include "win16/user/dialog/dialog_controls.h"
#include "win16/user/dialog/dialog_widget.h"

namespace win16 {

namespace {

// Shift may be held because MnemonicKey compares in lower case; Ctrl or Meta rules a key out as a
// mnemonic.
constexpr Qt::KeyboardModifiers kMnemonicModifiers = Qt::AltModifier | Qt::ShiftModifier;

// The null test keeps "nothing focused" from matching a control whose widget is null.
std::optional<std::size_t> IndexOf(const Dialog& dialog, const QWidget* widget) {
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    if (widget != nullptr && dialog.controls[i].widget == widget) return i;
  }
  return std::nullopt;
}

// The group around control `index`: from the control that starts it (the
// nearest WS_GROUP at or before it, or the first) to the next group's start.
std::pair<std::size_t, std::size_t> GroupAround(const Dialog& dialog, std::size_t index) {
  // With groups starting at controls 0 and 4 of 7, index 2 gives {0, 4} and index 5 gives {4, 7};
  // the second number is one past the group's last control.
  std::size_t first = index;
  while (first > 0 && !dialog.controls[first].StartsGroup()) --first;
  std::size_t end = index + 1;
  while (end < dialog.controls.size() && !dialog.controls[end].StartsGroup()) ++end;
  return {first, end};
}

// The next control of `count` after `from` (or before it), wrapping,
// that `fits`; nullopt when none other does.
template <typename Fits>
std::optional<std::size_t> Step(std::size_t first, std::size_t end, std::optional<std::size_t> from,
                                bool next, Fits fits) {
  const std::size_t count = end - first;
  if (count == 0) return std::nullopt;
  // Without a starting control, begin one step outside the range: of 5 controls, going forward
  // starts at 4 and first tries 0, going back starts at 0 and first tries 4.
  std::size_t at = from ? *from - first : (next ? count - 1 : 0);
  // The last of the `count` steps comes back to `from` itself, so `from` is the result when it
  // alone fits; callers have to allow for that.
  for (std::size_t n = 0; n < count; ++n) {
    // Going back adds count - 1 instead of taking 1 away, since the unsigned position would wrap
    // below zero.
    at = next ? (at + 1) % count : (at + count - 1) % count;
    if (fits(first + at)) return first + at;
  }
  return std::nullopt;
}

bool IsArrow(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The character a mnemonic key stands for, or null.
QChar MnemonicKey(const QKeyEvent& key, bool in_edit) {
  // The keypad flag is passed over, so a digit typed there can be a mnemonic too.
  if (key.modifiers() & ~kMnemonicModifiers & ~Qt::KeypadModifier) return QChar();
  if (in_edit && !(key.modifiers() & Qt::AltModifier)) return QChar();  // typing, not choosing
  const QString text = key.text();
  if (text.size() == 1 && text[0].isPrint() && !text[0].isSpace()) return text[0].toLower();
  // With Alt held some desktops give no text; the key code still names it.
  if (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_Z) return QChar(key.key()).toLower();
  return QChar();
}

// The search starts after the focused control, so controls sharing a mnemonic are reached in turn
// when it is pressed again.
std::optional<std::size_t> MnemonicTarget(const Dialog& dialog, std::optional<std::size_t> focused,
                                          QChar mnemonic) {
  return Step(0, dialog.controls.size(), focused, true, [&](std::size_t i) {
    const DialogControl& c = dialog.controls[i];
    return !c.mnemonic.isNull() && c.mnemonic == mnemonic && c.widget->isVisible() &&
           c.widget->isEnabled();
  });
}

// A button is focused first and then clicked, while another focusable control, such as an edit,
// only gets the focus. The search after a label does not wrap: with nothing focusable behind it,
// the key has no effect.
void PressMnemonic(Dialog& dialog, std::size_t index) {
  DialogControl& control = dialog.controls[index];
  if (control.Focusable()) {
    FocusControl(dialog, control);
    if (auto* button = qobject_cast<QAbstractButton*>(control.widget)) button->click();
    return;
  }
  // A label's or group box's mnemonic leads to the control after it.
  for (std::size_t i = index + 1; i < dialog.controls.size(); ++i) {
    if (CanTakeFocus(dialog.controls[i])) {
      FocusControl(dialog, dialog.controls[i]);
      return;
    }
  }
}

void MoveInGroup(Dialog& dialog, std::size_t index, bool next) {
  const auto [first, end] = GroupAround(dialog, index);
  const auto to = Step(first, end, index, next,
                       [&](std::size_t i) { return CanTakeFocus(dialog.controls[i]); });
  // Step comes back to `index` when no other control in the group can take the focus; stopping
  // here avoids focusing it again.
  if (!to || *to == index) return;
  DialogControl& control = dialog.controls[*to];
  FocusControl(dialog, control);
  // Arriving at an automatic radio button chooses it.
  if (control.kind == ControlKind::kAutoRadioButton && !IsControlChecked(control)) {
    // A click, unlike SetControlChecked, goes through the button's own signals as if the user had
    // pressed it.
    static_cast<QAbstractButton*>(control.widget)->click();
  }
}

}  // namespace

// Asked twice for one key press, by the event filter at ShortcutOverride and again by
// HandleDialogKey, so it must change nothing.
bool DialogWantsKey(const Dialog& dialog, const QWidget* focused, const QKeyEvent& key) {
  const auto index = IndexOf(dialog, focused);
  const DialogControl* control = index ? &dialog.controls[*index] : nullptr;
  const bool in_edit = control != nullptr && control->kind == ControlKind::kEdit;
  const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (key.key() == Qt::Key_Escape || IsEnter(key.key()))) return true;
  // In an edit the arrows stay with the text cursor, and without a focused control there is no
  // group to move in.
  if (plain && IsArrow(key.key())) return control != nullptr && !in_edit;
  const QChar mnemonic = MnemonicKey(key, in_edit);
  return !mnemonic.isNull() && MnemonicTarget(dialog, index, mnemonic).has_value();
}

bool HandleDialogKey(Dialog& dialog, QWidget* focused, const QKeyEvent& key) {
  if (!DialogWantsKey(dialog, focused, key)) return false;
  const auto index = IndexOf(dialog, focused);
  if (key.key() == Qt::Key_Escape) {
    NotifyCommand(dialog, IDCANCEL, BN_CLICKED);
  } else if (IsEnter(key.key())) {
    // Enter on a check box, radio button or edit gives the default id, as does Enter with no
    // control focused.
    const bool on_button = index && dialog.controls[*index].IsPushButton();
    NotifyCommand(dialog, on_button ? dialog.controls[*index].id : dialog.default_id, BN_CLICKED);
  } else if (IsArrow(key.key())) {
    // `index` is set here: DialogWantsKey accepts an arrow only when a control has the focus.
    MoveInGroup(dialog, *index, key.key() == Qt::Key_Down || key.key() == Qt::Key_Right);
  } else {
    // Passing false is enough, as DialogWantsKey has already turned down plain typing in an edit.
    const auto target = MnemonicTarget(dialog, index, MnemonicKey(key, false));
    if (target) PressMnemonic(dialog, *target);
  }
  return true;
}

// Groups are told apart by the index of their first control. From a radio button at 4 in a group
// of radio buttons 3 to 5, Tab skips 3 and 5 even if they are tab stops, and looks on from 6.
void MoveToTabStop(Dialog& dialog, bool next) {
  const auto from = IndexOf(dialog, dialog.widget->focusWidget());
  // From a radio button, its own group is left, not entered again.
  const std::optional<std::size_t> own_group =
      from && dialog.controls[*from].IsRadio()
          ? std::optional<std::size_t>(GroupAround(dialog, *from).first)
          : std::nullopt;
  auto to = Step(0, dialog.controls.size(), from, next, [&](std::size_t i) {
    const DialogControl& c = dialog.controls[i];
    if (own_group && c.IsRadio() && GroupAround(dialog, i).first == *own_group) return false;
    return c.TabStop() && CanTakeFocus(c);
  });
  if (!to) return;
  // Tabbing into a group of radio buttons lands on the chosen one.
  if (dialog.controls[*to].IsRadio()) {
    const auto [first, end] = GroupAround(dialog, *to);
    for (std::size_t i = first; i < end; ++i) {
      const DialogControl& c = dialog.controls[i];
      // With no button chosen, `to` stays on the tab stop that Step found.
      if (c.IsRadio() && IsControlChecked(c) && CanTakeFocus(c)) to = i;
    }
  }
  FocusControl(dialog, dialog.controls[*to]);
}

// When no tab stop can take the focus, it stays where it was.
void FocusFirstTabStop(Dialog& dialog) {
  for (DialogControl& control : dialog.controls) {
    if (control.TabStop() && CanTakeFocus(control)) {
      FocusControl(dialog, control);
      return;
    }
  }
}

bool CanTakeFocus(const DialogControl& control) {
  // Visibility is measured against the window, so a control counts as shown even before the dialog
  // itself is on the screen.
  return control.Focusable() && control.widget->isVisibleTo(control.widget->window()) &&
         control.widget->isEnabled();
}

// The Tab reason makes an edit select its whole text, which SetFocus avoids by using another
// reason.
void FocusControl(Dialog& dialog, DialogControl& control) {
  control.widget->setFocus(Qt::TabFocusReason);
}

}  // namespace win16
