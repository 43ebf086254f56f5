// A window and the dialogs it owns are minimised and restored together,
// whichever of them the desktop minimises or restores: a modal dialog never
// stays on the desktop over the minimised owner it disables, nor goes away
// from an owner that waits on it. Driven here as a window manager that
// minimises only the window it was asked to would, on its frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "support/win16/dialog_test_widgets.h"
#include "test_window.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace {

using dialog_test::Recorder;
using dialog_test::RunDialog;
using dialog_test::WhenShown;
using win16::test::DialogFacts;

struct State {
  bool owner_minimized = false;
  bool owner_visible = false;
  bool dialog_minimized = false;
  bool dialog_active = false;  // shown, and the desktop's active window
  bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& s) {
  return out << "{owner " << (s.owner_visible ? "" : "hidden ")
             << (s.owner_minimized ? "minimised" : "normal") << ", dialog "
             << (s.dialog_minimized ? "minimised" : "normal") << (s.dialog_active ? " active" : "")
             << '}';
}

struct Step {
  bool on_dialog;  // else on the owner's frame
  bool minimize;   // else restore
};

// Runs dialog `number` owned by `owner` and does each step to the frame it
// names, as the desktop would; the state once things have settled, after
// every step.
std::vector<State> StatesAfter(int number, HWND owner, const std::vector<Step>& steps) {
  QWidget* frame = win16::LiveWindow(owner)->frame;
  std::vector<State> states;
  WhenShown shown([&](const DialogFacts& facts) {
    QWidget* dialog = win16::test::DialogWindow(facts.hdlg);
    for (const Step& step : steps) {
      QWidget* target = step.on_dialog ? dialog : frame;
      if (step.minimize) {
        target->showMinimized();
      } else {
        target->showNormal();
      }
      // The desktop's own word on each state change comes back as events.
      QTest::qWait(0);
      QCoreApplication::processEvents();
      states.push_back({frame->isMinimized(), frame->isVisible(), dialog->isMinimized(),
                        !dialog->isMinimized() && dialog->isActiveWindow()});
    }
    EndDialog(facts.hdlg, 0);
  });
  Recorder recorder;
  RunDialog(number, owner);
  return states;
}

TEST(DialogMinimizeTest, AWindowAndItsModalDialogAreMinimisedAndRestoredTogether) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  const std::vector<State> states = StatesAfter(114, main,
                                                {
                                                    {false, true},   // the owner minimised
                                                    {false, false},  // the owner restored
                                                    {true, true},    // the dialog minimised
                                                    {true, false},   // the dialog restored
                                                    {true, true},    // the dialog minimised again
                                                    {false, false},  // the owner restored
                                                });
  const State both_away{true, true, true, false};
  const State both_back{false, true, false, true};
  EXPECT_EQ(states,
            (std::vector<State>{both_away, both_back, both_away, both_back, both_away, both_back}));
  EXPECT_FALSE(win16::LiveWindow(main)->frame->isMinimized());
}

TEST(DialogMinimizeTest, ANoticeOfAWindowNotYetShownNeverShowsIt) {
  TestWindows windows;
  HWND main = windows.CreateMain();  // as during its creation: hidden
  const std::vector<State> states = StatesAfter(125, main,
                                                {
                                                    {true, true},   // the notice minimised
                                                    {true, false},  // the notice restored
                                                });
  EXPECT_EQ(states, (std::vector<State>{{false, false, true, false}, {false, false, false, true}}));
}

}  // namespace
