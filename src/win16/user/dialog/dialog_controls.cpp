// Implements the controls of dialog_controls.h: each template item's kind,
// its widget, its place and its text.
//
// Edits report every change of their text as EN_CHANGE, as the original
// platform's did, a change the program made itself included.
#include "win16/user/dialog/dialog_controls.h"

#include <strings.h>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "win16/user/dialog/button_controls.h"
#include "win16/user/dialog/dialog_accessibility.h"
#include "win16/user/dialog/dialog_labels.h"
#include "win16/user/dialog/dialog_widget.h"
#include "win16/user/window/icons.h"

namespace win16 {

namespace {

// Turns the items of a dialog template into records and Qt child widgets, and later reads and
// changes their text. CreateControls takes the items in template order: KindOf chooses the kind,
// the record gets its handle, text and pixel place, and a maker builds the widget. Links between
// controls follow once the whole list stands. The first item that cannot be built stops the work,
// with the reason in the error string. Records of labels and buttons keep the '&' marks, which are
// stripped wherever Qt would show them as they are.
constexpr const char* kButtonClass = "BUTTON";
constexpr const char* kEditClass = "EDIT";
constexpr const char* kStaticClass = "STATIC";
// The low four bits of a style choose the type within its class; the flags tested elsewhere lie
// above them.
constexpr uint32_t kTypeMask = 0x0F;

// Class names match in any case; an item with no class name matches nothing.
bool Named(const DialogItemTemplate& item, const char* name) {
  return item.class_name != nullptr && strcasecmp(item.class_name, name) == 0;
}

// Returns false, leaving `kind` untouched, for a class or type that has no widget here;
// CreateControls then refuses the whole dialog.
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
      case SS_LEFT:
      // These share one kind with SS_LEFT; MakeStatic looks at the style again to tell which of
      // them wrap.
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
    // MakeEdit builds a QLineEdit, which holds a single line.
    if (item.style & ES_MULTILINE) return false;
    *kind = ControlKind::kEdit;
    return true;
  }
  return false;
}

// '&' marks the next character as the mnemonic; "&&" is a plain '&'.
QChar MnemonicOf(const std::string& text) {
  // The first mark wins, and a '&' at the very end marks nothing. In "Save && E&xit" the pair is
  // skipped as a whole, so the mnemonic is 'x'.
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

// A numbered text names a resource, not words to show, so it gives an empty string; MakeIcon reads
// the number from the item itself.
std::string TextOf(const DialogItemTemplate& item) {
  return item.text.IsNumber() || item.text.text == nullptr ? std::string() : item.text.text;
}

QWidget* MakeEdit(Dialog& dialog, DialogControl& control) {
  auto* edit = new QLineEdit(dialog.widget.get());
  edit->setFrame((control.style & WS_BORDER) != 0);
  edit->setText(QString::fromUtf8(control.text.c_str()));
  // Without ES_AUTOHSCROLL the original edit refused text past its right
  // edge; here every edit scrolls, which loses nothing the user types.
  const HWND hdlg = dialog.handle;
  const uint16_t id = control.id;
  // Connected after the template's text is set, so that text sends no EN_CHANGE. The handle and id
  // are captured instead of pointers, and the dialog is looked up at each change, so a change
  // after it has left the open list is dropped.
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
  // Without a buddy Qt would draw the '&' itself, so the marks are taken out. Text under
  // SS_NOPREFIX is shown as it stands.
  label->setText(marks && label->buddy() == nullptr ? WithoutMarks(control.text) : text);
}

// Each label that takes marks gets the next control that takes the focus
// as its buddy, the control its mnemonic leads to.
void LinkBuddies(Dialog& dialog) {
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    DialogControl& label = dialog.controls[i];
    if (!label.IsStatic() || !label.TakesMarks()) continue;
    // Other labels and boxes in between are passed over, so two labels in a row can share a buddy.
    // A label with nothing focusable after it keeps none.
    for (std::size_t j = i + 1; j < dialog.controls.size(); ++j) {
      if (!dialog.controls[j].Focusable()) continue;
      static_cast<QLabel*>(label.widget)->setBuddy(dialog.controls[j].widget);
      // MakeStatic ran before there was a buddy and stripped the marks. "&Name:" was shown as
      // "Name:" and now gets its mark back, so Qt underlines the N.
      ShowLabelText(static_cast<QLabel*>(label.widget), label);
      break;
    }
  }
}

QWidget* MakeStatic(Dialog& dialog, DialogControl& control) {
  auto* label = new QLabel(dialog.widget.get());
  // Otherwise Qt could take text that looks like markup for rich text.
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
  // An icon control's text is the name or number of its icon resource.
  LPCSTR name = item.text.IsNumber() ? MAKEINTRESOURCE(item.text.number) : item.text.text;
  HICON icon = LoadIcon(dialog.instance, name);
  if (icon == nullptr) {
    *error = "icon control " + std::to_string(control.id) + ": no such icon resource";
    return nullptr;
  }
  // The control takes the icon's own size, whatever the template says.
  const QIcon qicon = IconOf(icon);
  const QList<QSize> sizes = qicon.availableSizes();
  // The first size the icon offers, or 32 by 32 when it lists none.
  const QSize size = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
  auto* label = new QLabel(dialog.widget.get());
  label->setPixmap(qicon.pixmap(size));
  // The upper-left corner stays the template's. CreateControls applies this rectangle to the
  // widget afterwards, so the size has to be stored here.
  control.rect.setSize(size);
  return label;
}

// Control handles come from a range of their own, below the dialogs', never
// reused.
HWND NewControlHandle() {
  // One counter serves all dialogs, so ControlOfHandle can tell controls of nested dialogs apart
  // by handle alone.
  static std::uintptr_t next = 0x7E000000;
  next += 4;
  return reinterpret_cast<HWND>(next);
}

}  // namespace

QString WithoutMarks(const std::string& text) {
  QString shown;
  const QString all = QString::fromUtf8(text.c_str());
  for (qsizetype i = 0; i < all.size(); ++i) {
    // Drops the '&' and keeps the character after it, so "&&" leaves one: "Save && E&xit" becomes
    // "Save & Exit". A '&' at the very end stays.
    if (all[i] == '&' && i + 1 < all.size()) ++i;
    shown += all[i];
  }
  return shown;
}

// Needs the dialog's widget and base units to be set already. After a failure the controls made so
// far remain in the list, and the caller gives up the dialog.
bool CreateControls(Dialog& dialog, std::string* error) {
  const auto& items = dialog.dialog_template->items;
  // With room for every item from the start, adding a record does not move the earlier ones.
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
    control.handle = NewControlHandle();
    control.id = item.id;
    control.style = item.style;
    control.text = TextOf(item);
    control.rect = PixelRect(item.x, item.y, item.cx, item.cy, dialog.units);
    if (control.TakesMarks()) control.mnemonic = MnemonicOf(control.text);
    dialog.controls.push_back(control);
    // The makers work on the stored record, not the local copy, since MakeIcon changes its
    // rectangle.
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
    // The first default push button in the template sets the id; with none, it stays IDOK.
    if (made.kind == ControlKind::kDefPushButton && !have_default) {
      dialog.default_id = made.id;
      have_default = true;
    }
    if (made.Focusable()) {
      // Without WS_TABSTOP a control is left out of Qt's Tab order but still takes the focus from
      // a click.
      made.widget->setFocusPolicy(made.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    } else {
      made.widget->setFocusPolicy(Qt::NoFocus);
    }
    made.widget->setGeometry(made.rect);
    made.widget->setEnabled((item.style & WS_DISABLED) == 0);
    // An explicit hide keeps the control hidden when the dialog itself is shown.
    made.widget->setVisible((item.style & WS_VISIBLE) != 0);
    // Lets the dialog's widget see the control's events before the control does.
    made.widget->installEventFilter(dialog.widget.get());
  }
  // These steps need the full list: a label's buddy comes after it, and a group box may come after
  // the controls it surrounds.
  LinkBuddies(dialog);
  NameEditsByLabels(dialog);
  DescribeByGroups(dialog);
  return true;
}

std::string ControlText(const DialogControl& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(control.widget)) {
    const std::string shown = label->text().toStdString();
    // Only a label with a buddy still holds marks. Stripping the others again would lose a real
    // '&': "A && B" is already shown as "A & B".
    return label->buddy() != nullptr ? WithoutMarks(shown).toStdString() : shown;
  }
  if (auto* box = qobject_cast<QGroupBox*>(control.widget)) return box->title().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(control.widget)) {
    return WithoutMarks(button->text().toStdString()).toStdString();
  }
  return std::string();
}

void SetControlText(DialogControl& control, const std::string& text) {
  const QString qtext = QString::fromUtf8(text.c_str());
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) {
    // A text that differs fires textChanged, so the dialog procedure can run with EN_CHANGE before
    // this call returns. The record's own text is left alone, as ControlText reads an edit from
    // its widget.
    edit->setText(qtext);
    return;
  }
  // Stored first, because ShowLabelText takes the text from the record.
  control.text = text;
  if (auto* label = qobject_cast<QLabel*>(control.widget)) {
    // Setting text on an icon's label would replace its picture.
    if (control.kind != ControlKind::kIcon) ShowLabelText(label, control);
  } else if (auto* box = qobject_cast<QGroupBox*>(control.widget)) {
    box->setTitle(WithoutMarks(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control.widget)) {
    button->setText(qtext);
  }
  // The mnemonic follows the new text, and becomes null when that text has no mark.
  control.mnemonic = control.TakesMarks() ? MnemonicOf(text) : QChar();
}

}  // namespace win16
