// What tests may ask USER about dialog boxes, without Qt: the open dialogs
// and their controls as the user sees them, and a hook to act inside a
// dialog's modal loop. Drive the dialogs with real key and mouse events
// (Qt Test) on the widgets dialog_test_widgets.h names. Not for the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win16/user/dialog/dialog_control_kind.h"
#include "win16/user/user.h"

namespace win16::test {

using DialogControlKind = ControlKind;

struct DialogControlFacts {
  DialogControlKind kind = DialogControlKind::kStaticLeft;
  int id = 0;            // -1 in a script is 65535
  std::string text;      // as shown: no mnemonic marks; an edit's contents
  char mnemonic = 0;     // lower case; 0 for none
  RECT rect{};           // in the dialog's client area, logical pixels
  bool checked = false;  // check boxes and radio buttons
  bool focused = false;  // has the keyboard focus (the dialog's focus control)
  std::string selected;  // an edit's selected text
  bool enabled = false;  // its own state, whatever its dialog's
  bool visible = false;
  bool tab_stop = false;       // WS_TABSTOP
  bool group = false;          // WS_GROUP
  bool shows_default = false;  // a push button drawn as the default one
  // What screen readers call it.
  std::string accessible_name;
};

struct DialogFacts {
  HWND hdlg = nullptr;
  HWND owner = nullptr;
  std::string template_name;  // "#101" for a numbered template, else its name
  std::string caption;
  // The client area in logical pixels: on the screen, and from the upper-left
  // corner of the owner's client area (the screen's when there is no owner).
  RECT screen{};
  RECT from_owner{};
  // One dialog unit, in logical pixels: `base_x` / 4 across, `base_y` / 8 down.
  int base_x = 0;
  int base_y = 0;
  std::string font_family;
  int font_pixel_size = 0;
  bool visible = false;
  bool active = false;   // the desktop's active window
  bool enabled = false;  // false while a dialog it owns is open
  bool ended = false;    // EndDialog called; it goes once its loop gets control back
  bool system_menu = false;
  bool close_box = false;
  std::vector<DialogControlFacts> controls;  // template order

  // The control with this id; null if none.
  const DialogControlFacts* Control(int id) const;
};

// The dialogs open now, the innermost last.
std::vector<DialogFacts> OpenDialogs();
// Facts of one open dialog; an empty record (hdlg null) if it is not open.
DialogFacts DescribeDialog(HWND hdlg);

// Called inside each dialog's modal loop once the dialog is on the screen,
// so a test can look at it and work it; null to stop.
void OnDialogShown(std::function<void(const DialogFacts&)> hook);

// Whether a window or an open dialog takes input (a dialog's owner does not
// while the dialog is open). False for a handle that is neither.
bool IsEnabledForInput(HWND hwnd);

// Asks to close the dialog from the desktop (its frame's close request), as
// a window manager's close command does; false if it is not open.
bool CloseDialogFromDesktop(HWND hdlg);

}  // namespace win16::test
