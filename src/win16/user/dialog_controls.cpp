// Implements the controls of dialog_controls.h.
//
// Buttons report their clicks to the dialog procedure as BN_CLICKED; the
// automatic kinds check themselves first, an automatic radio button also
// clearing the others of its group (from a WS_GROUP control to the next).
// Edits report every change of their text as EN_CHANGE, as the original
// platform's did, a change the program made itself included.
#include "win16/user/dialog_controls.h"

#include <strings.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "win16/user/dialog_widget.h"
#include "win16/user/icons.h"

namespace win16 {

namespace {

// Turns a dialog template's items into Qt child widgets, and afterwards reads and changes their
// check state, text and default frame. CreateControls records each item as a DialogControl, makes
// its widget and places it; LinkBuddies runs only once the whole list exists, because a label's
// buddy comes after it. Signal handlers keep the dialog's handle with an index or id rather than
// pointers, and find the dialog again through LiveDialog when they fire. '&' marks are stripped or
// kept by one set of helpers, so what is drawn, what is read back and the stored mnemonic agree.
constexpr const char* kButtonClass = "BUTTON";
constexpr const char* kEditClass = "EDIT";
constexpr const char* kStaticClass = "STATIC";
// The low four bits of a style select the control's type and the rest are flags: 0x50010009 & 0x0F
// is 9, BS_AUTORADIOBUTTON.
constexpr uint32_t kTypeMask = 0x0F;

// A check box that checks itself only when it is an automatic one.
class CheckBox : public QCheckBox {
 public:
  CheckBox(bool automatic, QWidget* parent) : QCheckBox(parent), automatic_(automatic) {}

 protected:
  // Qt calls this on a click before it emits clicked(), so the new state is already in place when
  // BN_CLICKED is sent. A box that is not automatic stays as it was until the program changes it.
  void nextCheckState() override {
    if (automatic_) QCheckBox::nextCheckState();
  }

 private:
  bool automatic_;
};

// A radio button is never cleared by a click on itself; an automatic one is
// checked by it. Its group is the dialog's business, not Qt's.
class RadioButton : public QRadioButton {
 public:
  RadioButton(bool automatic, QWidget* parent) : QRadioButton(parent), automatic_(automatic) {
    // Qt's own exclusion works on all radio buttons with one parent. Every control here is a child
    // of the dialog's widget, so it would merge the template's separate groups into one.
    setAutoExclusive(false);
  }

 protected:
  void nextCheckState() override {
    if (automatic_) setChecked(true);
  }

 private:
  bool automatic_;
};

bool Named(const DialogItemTemplate& item, const char* name) {
  return item.class_name != nullptr && strcasecmp(item.class_name, name) == 0;
}

// The class has to be matched before the type, since the same number means different things: 0 is
// BS_PUSHBUTTON for a button but SS_LEFT for a static. On false, *kind is left untouched.
bool KindOf(const DialogItemTemplate& item, ControlKind* kind) {
  const uint32_t type = item.style & kTypeMask;
  if (Named(item, kButtonClass)) {
    switch (type) {
      case BS_PUSHBUTTON:
        *kind = ControlKind::kPushButton;
        return true;
      case BS_DEFPUSHBUTTON:
        *kind = ControlKind::kDefPushButton;
        return true;
      case BS_CHECKBOX:
        *kind = ControlKind::kCheckBox;
        return true;
      case BS_AUTOCHECKBOX:
        *kind = ControlKind::kAutoCheckBox;
        return true;
      case BS_RADIOBUTTON:
        *kind = ControlKind::kRadioButton;
        return true;
      case BS_AUTORADIOBUTTON:
        *kind = ControlKind::kAutoRadioButton;
        return true;
      case BS_GROUPBOX:
        *kind = ControlKind::kGroupBox;
        return true;
      default:
        return false;
    }
  }
  if (Named(item, kStaticClass)) {
    switch (type) {
      // These three share one kind; MakeStatic looks at the style again to tell which of them
      // wraps its text.
      case SS_LEFT:
      case SS_SIMPLE:
      case SS_LEFTNOWORDWRAP:
        *kind = ControlKind::kStaticLeft;
        return true;
      case SS_CENTER:
        *kind = ControlKind::kStaticCenter;
        return true;
      case SS_RIGHT:
        *kind = ControlKind::kStaticRight;
        return true;
      case SS_ICON:
        *kind = ControlKind::kIcon;
        return true;
      default:
        return false;
    }
  }
  if (Named(item, kEditClass)) {
    if (item.style & ES_MULTILINE) return false;
    *kind = ControlKind::kEdit;
    return true;
  }
  return false;
}

// '&' marks the next character as the mnemonic; "&&" is a plain '&'.
QChar MnemonicOf(const std::string& text) {
  // Stopping one short of the end means a trailing '&' marks nothing. In "Save && &Exit" the pair
  // at 5 and 6 is skipped, and the '&' at 8 gives 'e'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return QChar(static_cast<unsigned char>(text[i + 1])).toLower();
  }
  return QChar();
}

QString WithoutMarks(const std::string& text) {
  QString shown;
  const QString all = QString::fromUtf8(text.c_str());
  for (qsizetype i = 0; i < all.size(); ++i) {
    // The mark is skipped and the character after it is copied unexamined, so "&Open" becomes
    // "Open" and "A && B" becomes "A & B". A '&' at the very end is kept.
    if (all[i] == '&' && i + 1 < all.size()) ++i;
    shown += all[i];
  }
  return shown;
}

// A numeric text names a resource and has no characters to show, so it gives an empty string;
// MakeIcon takes the number from the item itself.
std::string TextOf(const DialogItemTemplate& item) {
  return item.text.IsNumber() || item.text.text == nullptr ? std::string() : item.text.text;
}

void ConnectClick(Dialog& dialog, QAbstractButton* button, std::size_t index) {
  const HWND hdlg = dialog.handle;
  // The button is also the connection's context, so the handler goes away with it. clicked() is
  // not emitted by setChecked(), so clearing the other radio buttons below sends no further
  // notifications.
  QObject::connect(button, &QAbstractButton::clicked, button, [hdlg, index] {
    Dialog* live = LiveDialog(hdlg);
    if (live == nullptr || index >= live->controls.size()) return;
    DialogControl& control = live->controls[index];
    if (control.kind == ControlKind::kAutoRadioButton) {
      // Walks back to the control that starts the group, or to the first control if none does.
      // With groups starting at 2 and 5, a click on 4 goes back to 2, clears the radio buttons
      // among 2 and 3, and stops at 5.
      std::size_t first = index;
      while (first > 0 && !live->controls[first].StartsGroup()) --first;
      for (std::size_t i = first; i < live->controls.size(); ++i) {
        if (i > first && live->controls[i].StartsGroup()) break;
        if (i != index && live->controls[i].IsRadio()) SetControlChecked(live->controls[i], false);
      }
    }
    // Sent last, so the dialog procedure finds the whole group already settled.
    NotifyCommand(*live, control.id, BN_CLICKED);
  });
}

QWidget* MakeButton(Dialog& dialog, DialogControl& control, std::size_t index) {
  QWidget* parent = dialog.widget.get();
  const QString text = QString::fromUtf8(control.text.c_str());
  QAbstractButton* button = nullptr;
  switch (control.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* push = new QPushButton(text, parent);
      // With auto-default on, Qt could move the default frame by itself as the focus moves;
      // ShowDefaultButton decides that here.
      push->setAutoDefault(false);
      push->setDefault(control.kind == ControlKind::kDefPushButton);
      button = push;
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
      button = new CheckBox(control.kind == ControlKind::kAutoCheckBox, parent);
      button->setText(text);
      break;
    default:
      button = new RadioButton(control.kind == ControlKind::kAutoRadioButton, parent);
      button->setText(text);
      break;
  }
  button->setCheckable(control.IsCheckable());
  ConnectClick(dialog, button, index);
  return button;
}

QWidget* MakeEdit(Dialog& dialog, DialogControl& control) {
  auto* edit = new QLineEdit(dialog.widget.get());
  edit->setFrame((control.style & WS_BORDER) != 0);
  // Set before the signal is connected, so the template's initial text is not reported as
  // EN_CHANGE.
  edit->setText(QString::fromUtf8(control.text.c_str()));
  // Without ES_AUTOHSCROLL the original edit refused text past its right
  // edge; here every edit scrolls, which loses nothing the user types.
  const HWND hdlg = dialog.handle;
  const uint16_t id = control.id;
  QObject::connect(edit, &QLineEdit::textChanged, edit, [hdlg, id] {
    if (Dialog* live = LiveDialog(hdlg)) NotifyCommand(*live, id, EN_CHANGE);
  });
  return edit;
}

// A label whose marks count leads to a buddy (see LinkBuddies), which
// makes Qt draw its mnemonic underlined; the key itself is the dialog's.
void ShowLabelText(QLabel* label, const DialogControl& control) {
  const QString text = QString::fromUtf8(control.text.c_str());
  const bool marks = control.TakesMarks();
  // QLabel treats '&' as a mark only when it has a buddy and would otherwise draw it, so marks are
  // stripped until there is one. A label that takes no marks shows its text unchanged.
  label->setText(marks && label->buddy() == nullptr ? WithoutMarks(control.text) : text);
}

// Each label that takes marks gets the next control that takes the focus
// as its buddy, the control its mnemonic leads to.
void LinkBuddies(Dialog& dialog) {
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    DialogControl& label = dialog.controls[i];
    if (!label.IsStatic() || !label.TakesMarks()) continue;
    for (std::size_t j = i + 1; j < dialog.controls.size(); ++j) {
      if (!dialog.controls[j].Focusable()) continue;
      static_cast<QLabel*>(label.widget)->setBuddy(dialog.controls[j].widget);
      // The label was first shown without a buddy and so without its marks; showing it again puts
      // them back for Qt to underline. A label with no focusable control after it keeps the
      // stripped text.
      ShowLabelText(static_cast<QLabel*>(label.widget), label);
      break;
    }
  }
}

QWidget* MakeStatic(Dialog& dialog, DialogControl& control) {
  auto* label = new QLabel(dialog.widget.get());
  // Otherwise QLabel would guess the format and could render text that looks like markup as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  ShowLabelText(label, control);
  Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft;
  if (control.kind == ControlKind::kStaticCenter) alignment = Qt::AlignTop | Qt::AlignHCenter;
  if (control.kind == ControlKind::kStaticRight) alignment = Qt::AlignTop | Qt::AlignRight;
  label->setAlignment(alignment);
  const uint32_t type = control.style & kTypeMask;
  label->setWordWrap(type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP);
  label->setContentsMargins(0, 0, 0, 0);
  label->setIndent(0);
  return label;
}

QWidget* MakeIcon(Dialog& dialog, DialogControl& control, const DialogItemTemplate& item,
                  std::string* error) {
  LPCSTR name = item.text.IsNumber() ? MAKEINTRESOURCE(item.text.number) : item.text.text;
  HICON icon = LoadIcon(dialog.instance, name);
  if (icon == nullptr) {
    *error = "icon control " + std::to_string(control.id) + ": no such icon resource";
    return nullptr;
  }
  // The control takes the icon's own size, whatever the template says.
  const QIcon qicon = IconOf(icon);
  // An icon that lists no sizes is drawn at 32 by 32.
  const QList<QSize> sizes = qicon.availableSizes();
  const QSize size = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
  auto* label = new QLabel(dialog.widget.get());
  label->setPixmap(qicon.pixmap(size));
  // Only the size changes, the position stays the template's. CreateControls applies this
  // rectangle afterwards, so it must be updated here.
  control.rect.setSize(size);
  return label;
}

}  // namespace

// The dialog's template, widget, handle and units must be set beforehand. On false, *error says
// why, and the controls already made stay in the list; an icon that failed to load is among them
// with a null widget.
bool CreateControls(Dialog& dialog, std::string* error) {
  const auto& items = dialog.dialog_template->items;
  dialog.controls.reserve(items.size());
  bool have_default = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DialogItemTemplate& item = items[i];
    DialogControl control;
    if (!KindOf(item, &control.kind)) {
      *error = std::string("control ") + std::to_string(item.id) + " of class " +
               (item.class_name ? item.class_name : "?") + " with style " +
               std::to_string(item.style & kTypeMask) + " is not provided";
      return false;
    }
    control.id = item.id;
    control.style = item.style;
    control.text = TextOf(item);
    control.rect = PixelRect(item.x, item.y, item.cx, item.cy, dialog.units);
    if (control.TakesMarks()) control.mnemonic = MnemonicOf(control.text);
    // One entry is added per item, so with a list that starts empty the position equals i, the
    // index ConnectClick's handler relies on.
    dialog.controls.push_back(control);
    DialogControl& made = dialog.controls.back();
    switch (made.kind) {
      case ControlKind::kGroupBox: {
        auto* box = new QGroupBox(WithoutMarks(made.text), dialog.widget.get());
        box->setFocusPolicy(Qt::NoFocus);
        made.widget = box;
        break;
      }
      case ControlKind::kEdit:
        made.widget = MakeEdit(dialog, made);
        break;
      case ControlKind::kStaticLeft:
      case ControlKind::kStaticCenter:
      case ControlKind::kStaticRight:
        made.widget = MakeStatic(dialog, made);
        break;
      case ControlKind::kIcon:
        made.widget = MakeIcon(dialog, made, item, error);
        if (made.widget == nullptr) return false;
        break;
      default:
        made.widget = MakeButton(dialog, made, i);
        break;
    }
    // The first default push button in template order supplies default_id; later ones do not
    // replace it.
    if (made.kind == ControlKind::kDefPushButton && !have_default) {
      dialog.default_id = made.id;
      have_default = true;
    }
    if (made.Focusable()) {
      // StrongFocus accepts both Tab and a click, ClickFocus a click alone, so a control without a
      // tab stop can still be reached with the mouse.
      made.widget->setFocusPolicy(made.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    } else {
      made.widget->setFocusPolicy(Qt::NoFocus);
    }
    made.widget->setGeometry(made.rect);
    made.widget->setEnabled((item.style & WS_DISABLED) == 0);
    made.widget->setVisible((item.style & WS_VISIBLE) != 0);
    // Lets the dialog's widget see the control's events before the control does.
    made.widget->installEventFilter(dialog.widget.get());
  }
  LinkBuddies(dialog);
  return true;
}

bool IsControlChecked(const DialogControl& control) {
  auto* button = qobject_cast<QAbstractButton*>(control.widget);
  return control.IsCheckable() && button != nullptr && button->isChecked();
}

// Does nothing for a control that cannot be checked. Automatic or not, the state is set directly
// and no BN_CLICKED follows.
void SetControlChecked(DialogControl& control, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(control.widget);
  if (control.IsCheckable() && button != nullptr) button->setChecked(checked);
}

std::string ControlText(const DialogControl& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(control.widget)) {
    const std::string shown = label->text().toStdString();
    // Only a label with a buddy still holds its marks. Stripping the others again would damage
    // them: "A && B" is already shown as "A & B", and a second pass would drop the remaining '&'.
    return label->buddy() != nullptr ? WithoutMarks(shown).toStdString() : shown;
  }
  if (auto* box = qobject_cast<QGroupBox*>(control.widget)) return box->title().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(control.widget)) {
    return WithoutMarks(button->text().toStdString()).toStdString();
  }
  return std::string();
}

}  // namespace win16

namespace win16 {

void SetControlText(DialogControl& control, const std::string& text) {
  const QString qtext = QString::fromUtf8(text.c_str());
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) {
    // The edit's widget holds the current text, so control.text is not updated; a change made here
    // reaches the program as EN_CHANGE through textChanged.
    edit->setText(qtext);
    return;
  }
  // Must be stored before ShowLabelText, which reads it from the control.
  control.text = text;
  if (auto* label = qobject_cast<QLabel*>(control.widget)) {
    // Setting text on an icon's label would replace its picture.
    if (control.kind != ControlKind::kIcon) ShowLabelText(label, control);
  } else if (auto* box = qobject_cast<QGroupBox*>(control.widget)) {
    box->setTitle(WithoutMarks(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control.widget)) {
    button->setText(qtext);
  }
  // Worked out afresh, so the old text's key no longer leads to this control.
  control.mnemonic = control.TakesMarks() ? MnemonicOf(text) : QChar();
}

void ShowDefaultButton(Dialog& dialog, const QWidget* focused) {
  bool focused_button = false;
  // A first pass is needed because each button's frame depends on whether any push button has the
  // focus. If one has, it alone is drawn as default; if the focus is in an edit, say, the frame
  // returns to the template's default button. default_id is not changed.
  for (const DialogControl& control : dialog.controls) {
    if (control.IsPushButton() && control.widget == focused) focused_button = true;
  }
  for (DialogControl& control : dialog.controls) {
    auto* push = qobject_cast<QPushButton*>(control.widget);
    if (push == nullptr) continue;
    push->setDefault(focused_button ? control.widget == focused
                                    : control.kind == ControlKind::kDefPushButton);
  }
}

}  // namespace win16
