// Runs the monitor in the test's own process on the offscreen platform, the
// way WinMain would, with the scripted joystick and the recording sound
// driver standing in for the hardware.
#pragma once

#include <QImage>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/win16/dialog_test.h"
#include "support/win16/menu_test.h"
#include "support/win16/user_test.h"
#include "win16/windows.h"

class QMenu;

class ProgramHost {
 public:
  // Puts the monitor state back to its start values and takes the scripted
  // joystick (unless `joystick` names another one for THERMEON_JOYSTICK) and
  // the recording sound driver.
  explicit ProgramHost(const std::string& joystick = "scripted");
  // Destroys the window if the test left it, and releases the cues.
  ~ProgramHost();
  ProgramHost(const ProgramHost&) = delete;
  ProgramHost& operator=(const ProgramHost&) = delete;

  // The program's instance, its resources registered and its class too.
  static HINSTANCE Instance();

  // InitInstance; the main window is then shown and monitoring.
  bool Start();
  HWND Window() const { return hwnd_; }

  // Has the scripted joystick report X position `x` and runs the program
  // until a sample carrying it has been handled; false if none came.
  bool Sample(WORD x);
  // Handles every message posted so far, and Qt's events with them.
  void Drain();
  // Runs the program's loop for `time`, as WinMain's would.
  void RunFor(std::chrono::milliseconds time);
  // Runs the program's loop until `done` holds (checked after every
  // message) or `patience` has passed; gives the last check.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds patience = std::chrono::seconds(5));
  // Runs `act` inside each dialog's loop once it is shown, until replaced.
  // Without one, the welcome notice is answered with Enter and any other
  // dialog with Escape (then Enter, for a notice that ignores Escape).
  void OnDialog(std::function<void(const win16::test::DialogFacts&)> act);
  // Chooses a menu command with the keyboard: Alt and the popup's mnemonic,
  // then the item's mnemonic (Qt key codes), as the desktop delivers keys.
  // Whatever the command opens runs inside; false when no popup opened.
  bool MenuKeys(int popup_key, int item_key);
  // Opens a popup with Alt and its mnemonic, and gives its items as they
  // show while it is open; then closes it. Empty when none opened.
  std::vector<win16::test::MenuItemFacts> PopupItems(int popup_key);
  // Has the whole window redrawn, as when the desktop uncovers it.
  void Uncover();
  // Destroys the window and runs the queue until the quit message; gives
  // its exit code.
  int Stop();

  // The window's client area as it is on the screen now.
  QImage Surface() const;

 private:
  // The popup that Alt and `popup_key` open, or null.
  QMenu* OpenPopup(int popup_key);
  // The loop, showing each message to `seen` once it has been handled.
  bool Pump(const std::function<void(const MSG&)>& seen, const std::function<bool()>& done,
            std::chrono::milliseconds patience);

  HWND hwnd_ = nullptr;
  bool stopped_ = true;
  std::string previous_joystick_;
  bool had_joystick_ = false;
  std::function<void(const win16::test::DialogFacts&)> act_;
};

// The joystick X position that carries a port reading: the middle of that
// reading's band of 64 positions.
inline WORD PositionFor(int reading) { return static_cast<WORD>(reading * 64 + 32); }

// Answers every message box that opens by pressing its default button,
// after calling `seen` with what it showed. Cleared by ProgramHost's
// destructor.
void AnswerNotices(std::function<void(const win16::test::MessageBoxFacts&)> seen);
