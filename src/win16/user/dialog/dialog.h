// USER's dialog room: templates to widgets, controls, the dialog keyboard,
// dialog units and numbers, the dialog box and message boxes (this folder).
// The dialog manager's record of one open dialog box, behind its handle.
// GUI thread only. Internal to USER.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "win16/kernel/resource_templates.h"
#include "win16/user/dialog/dialog_control_kind.h"
#include "win16/user/dialog/dialog_units.h"
#include "win16/user/user.h"

namespace win16 {

struct DialogControl {
  HWND handle = nullptr;  // GetDlgItem's, from a range of its own
  uint16_t id = 0;
  ControlKind kind = ControlKind::kStaticLeft;
  uint32_t style = 0;
  std::string text;           // as the template gives it, '&' included
  QWidget* widget = nullptr;  // a child of the dialog's widget
  QRect rect;                 // in the dialog's client area, logical pixels
  QChar mnemonic;             // lower case; null when the text has none
  std::string group;          // the name of the group box around it, if any

  bool TabStop() const { return (style & WS_TABSTOP) != 0; }
  bool StartsGroup() const { return (style & WS_GROUP) != 0; }
  bool IsPushButton() const {
    return kind == ControlKind::kPushButton || kind == ControlKind::kDefPushButton;
  }
  bool IsCheckable() const {
    return kind == ControlKind::kCheckBox || kind == ControlKind::kAutoCheckBox ||
           kind == ControlKind::kRadioButton || kind == ControlKind::kAutoRadioButton;
  }
  bool IsStatic() const {
    return kind == ControlKind::kStaticLeft || kind == ControlKind::kStaticCenter ||
           kind == ControlKind::kStaticRight;
  }
  // Whether '&' in its text marks a mnemonic.
  bool TakesMarks() const {
    if (IsStatic()) return (style & SS_NOPREFIX) == 0;
    return kind != ControlKind::kIcon && kind != ControlKind::kEdit;
  }
  bool IsRadio() const {
    return kind == ControlKind::kRadioButton || kind == ControlKind::kAutoRadioButton;
  }
  // Takes the focus from the keyboard or the mouse.
  bool Focusable() const { return IsPushButton() || IsCheckable() || kind == ControlKind::kEdit; }
};

class DialogWidget;

struct Dialog {
  HWND handle = nullptr;
  HWND owner = nullptr;
  HINSTANCE instance = nullptr;
  DLGPROC proc = nullptr;
  const DialogTemplate* dialog_template = nullptr;
  std::string template_name;
  BaseUnits units;
  std::unique_ptr<DialogWidget> widget;
  std::vector<DialogControl> controls;  // template order
  uint16_t default_id = IDOK;           // the default push button's, else IDOK
  bool ended = false;
  int result = 0;
};

// Disables a window or dialog for the life of the object (or until
// Release) because a dialog it owns is open; null disables nothing.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(HWND owner);
  ~OwnerDisabled();
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;
  void Release();

 private:
  HWND owner_;
};

// Whether a dialog `hwnd` owns is open, so it takes no input.
bool IsDisabledByDialog(HWND hwnd);

// The open dialog behind `hdlg`, or null.
Dialog* LiveDialog(HWND hdlg);
// The open dialogs, innermost last.
const std::vector<Dialog*>& OpenDialogList();
// The open dialog whose window is `widget`, or null.
Dialog* DialogOfWidget(const QWidget* widget);

// A notice: its one push button is the default one, its way out.
bool IsNotice(const Dialog& dialog);

// The control `id` of the dialog, or null.
DialogControl* FindControl(Dialog& dialog, int id);
// The control of an open dialog behind `hwnd` (GetDlgItem's handle), or null.
DialogControl* ControlOfHandle(HWND hwnd);

// Sends the dialog procedure WM_COMMAND for control `id`.
void NotifyCommand(Dialog& dialog, uint16_t id, uint16_t code);

// The innermost visible dialog that `owner` owns, directly or through other
// dialogs, or null when it has none open. For SetActiveWindow.
QWidget* InnermostOwnedDialog(HWND owner);

// Raises every open dialog that `owner` owns, directly or through other
// dialogs, above it, and activates the innermost; returns that one's
// window, or null when `owner` has none open. For SetActiveWindow.
QWidget* BringOwnedDialogsForward(HWND owner);

}  // namespace win16
