// A service holding the GUI thread (a cue played to its end): the windows
// stay alive on the screen, no window procedure runs, and what the desktop
// asked meanwhile reaches the window afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <thread>

#include "support/win16/user_test.h"
#include "test_window.h"
#include "win16/user/window/screen_update.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"
#include "x_server_reports.h"

namespace {

using namespace std::chrono_literals;

// Repaints every part of every shown window, as the desktop has a window it
// uncovers repainted.
void UncoverEverything() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // repaint() paints before it returns, where update() would wait for the event loop, so the
    // caller can look at the result straight away.
    for (QWidget* part : window->findChildren<QWidget*>()) part->repaint();
  }
}

// The timer fires 50 ms into a hold of 300 ms, so its lambda can run in time only if Qt's events
// are still served during the hold. It notes what was repainted and which messages had arrived by
// then; the checks come after the hold.
TEST(HeldThread, AnUncoveredWindowIsShownFromItsSurfaceAndPaintsItselfAfterwards) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  // Showing the window has already erased and painted it; those messages must go, or the checks at
  // the end would pass without a new paint.
  windows.received.clear();
  PostMessage(hwnd, WM_USER, 0, 0);  // waits, as the program's samples do

  bool uncovered = false;
  RECT repainted{};
  std::vector<Received> during;
  QTimer::singleShot(50ms, [&] {
    UncoverEverything();
    uncovered = true;
    // Taken inside the timer because the window's own painting, later in Pump, could replace it.
    repainted = win16::test::LastRepaint(hwnd);
    during = windows.received;
  });
  const std::thread::id gui = std::this_thread::get_id();
  std::thread::id worked_on;
  win16::HoldThreadWhile([&] {
    worked_on = std::this_thread::get_id();
    std::this_thread::sleep_for(300ms);
  });
  // The work must run on another thread, which leaves the GUI thread free to keep the windows on
  // the screen.
  EXPECT_NE(worked_on, gui);

  ASSERT_TRUE(uncovered) << "the desktop's request waited for the end of the hold";
  // The whole client area: the outer 194 x 174 less border, caption and menu bar leaves 192 x 134.
  EXPECT_EQ(repainted.right - repainted.left, 192) << "not shown again from the surface";
  EXPECT_EQ(repainted.bottom - repainted.top, 134);
  EXPECT_TRUE(during.empty()) << "a message reached the window while the thread was held";

  // The window's own painting, and the posted message, come afterwards.
  Pump();
  const std::vector<UINT> after = MessagesOf(windows.received);
  EXPECT_NE(std::find(after.begin(), after.end(), static_cast<UINT>(WM_ERASEBKGND)), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), static_cast<UINT>(WM_PAINT)), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), static_cast<UINT>(WM_USER)), after.end());
}

// The close is asked for 50 ms into the hold and must leave the window alive at that moment. The
// later checks stand before Pump, so the close has to be carried out by the time HoldThreadWhile
// returns.
TEST(HeldThread, AClosingAskedForMeanwhileComesAfterwards) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  windows.received.clear();
  bool alive_after_close = false;
  QTimer::singleShot(50ms, [&] {
    win16::test::CloseFromSystemMenu(hwnd);
    alive_after_close = IsWindow(hwnd) != FALSE;
  });
  win16::HoldThreadWhile([] { std::this_thread::sleep_for(200ms); });
  EXPECT_TRUE(alive_after_close) << "closed while the thread was held";
  EXPECT_FALSE(IsWindow(hwnd)) << "the close asked for meanwhile was lost";
  EXPECT_EQ(MessagesOf(windows.received), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  Pump();
}

// The frame is reported destroyed during the hold, but WM_DESTROY may reach the procedure only
// when the thread is no longer held. As in the close test, this must have happened before Pump is
// called.
TEST(HeldThread, AWindowDestroyedByAnotherClientMeanwhileGoesAfterwards) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  windows.received.clear();
  bool destroyed_while_held = false;
  windows.behaviour = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The flag also stays false if WM_DESTROY never comes, so the check of the message list below
    // is needed to give it meaning.
    if (msg == WM_DESTROY) destroyed_while_held = win16::ThreadHeld();
    return DefWindowProc(h, msg, wParam, lParam);
  };
  bool reported = false;
  QTimer::singleShot(50ms, [&] {
    ReportDestroyed(win16::LiveWindow(hwnd)->frame);
    reported = true;
  });
  win16::HoldThreadWhile([] { std::this_thread::sleep_for(200ms); });
  // If the timer had not run, the remaining checks would say nothing about a destruction during
  // the hold.
  ASSERT_TRUE(reported);
  EXPECT_FALSE(IsWindow(hwnd)) << "the destruction seen meanwhile was lost";
  EXPECT_FALSE(destroyed_while_held);
  EXPECT_EQ(MessagesOf(windows.received), std::vector<UINT>{WM_DESTROY});
  Pump();
}

// The inner call is made from the thread that does the outer work and must run its function on
// that same thread. Had the inner function not run at all, its id would still be the default one,
// which equals no running thread's, and the check would fail.
TEST(HeldThread, WorkInsideAHoldRunsInPlace) {
  TestWindows windows;
  windows.CreateShownMain();
  std::thread::id outer;
  std::thread::id inner;
  win16::HoldThreadWhile([&] {
    outer = std::this_thread::get_id();
    win16::HoldThreadWhile([&] { inner = std::this_thread::get_id(); });
  });
  EXPECT_EQ(inner, outer);
}

}  // namespace
