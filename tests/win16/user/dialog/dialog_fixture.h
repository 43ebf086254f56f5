// Helpers for the dialog manager's tests: the module of test dialogs, a
// recording dialog procedure, and a scoped hook that acts inside a dialog.
#pragma once

#include <functional>
#include <vector>

#include "support/win16/dialog_test.h"
#include "win16/windows.h"

namespace dialog_test {

// The module with the dialogs of dialog_test.rc.
HINSTANCE Instance();

struct DialogMessage {
  HWND hdlg;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The procedure of every dialog a test opens. By default it answers
// WM_INITDIALOG with TRUE and ends the dialog on IDOK and IDCANCEL with
// that id; `behaviour`, when set, runs instead.
class Recorder {
 public:
  Recorder();
  ~Recorder();

  static BOOL CALLBACK Proc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
  static BOOL Default(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);

  // The WM_COMMANDs received, as (id, notification code).
  std::vector<std::pair<WPARAM, WORD>> Commands() const;

  std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> behaviour;
  std::vector<DialogMessage> received;

  static Recorder* current;
};

// Runs `act` inside each dialog's loop once it is shown, for the life of
// the object.
class WhenShown {
 public:
  explicit WhenShown(std::function<void(const win16::test::DialogFacts&)> act);
  ~WhenShown();
};

// Runs a dialog of the test module owned by `owner` and returns its result.
int RunDialog(int number, HWND owner);
int RunDialog(const char* name, HWND owner);

// Keys to the dialog's focused control (where the desktop sends them).
void Key(HWND hdlg, int key, int modifiers = 0);
void Type(HWND hdlg, const char* text);
// A left click on the control where a user would click it.
void Click(HWND hdlg, int id);

// The id of the control that has the focus; 0 for none.
int FocusedId(HWND hdlg);

// The base units the original platform takes from "MS Sans Serif" 8 here,
// which a dialog unit is a quarter (across) and an eighth (down) of: the
// desktop's sans-serif at 11 pixels (8 points at 96 dots per inch), its
// alphabet's average width rounded to a whole pixel, and its height.
struct BaseUnits {
  int x;
  int y;
};
BaseUnits ExpectedBaseUnits();

}  // namespace dialog_test
