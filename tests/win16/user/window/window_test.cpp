// Window classes, window lifetime and sent messages.
#include <gtest/gtest.h>

#include "test_window.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"
#include "x_server_reports.h"

namespace {

// Numbers from WM_USER up are free for programs, so DefWindowProc gives these no meaning and only
// a test's behaviour answers them.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

// The record is filled in step by step, so each refusal has one cause: first no procedure, then a
// null record, then a name already taken, then an empty name.
TEST(RegisterClassTest, RefusesIncompleteAndDuplicateClasses) {
  WNDCLASS wc{};
  wc.lpszClassName = "NoProcedure";
  EXPECT_FALSE(RegisterClass(&wc));
  EXPECT_FALSE(RegisterClass(nullptr));

  TestWindows windows;  // registers TestWindows::kClassName
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "testwindowCLASS";  // class names ignore case
  EXPECT_FALSE(RegisterClass(&wc));
  wc.lpszClassName = "";
  EXPECT_FALSE(RegisterClass(&wc));
}

// Takes one class through its whole life: registered, in use, removed, gone, registered again.
// Removal is refused while a window of the class exists and works once that window is destroyed; a
// second removal finds nothing.
TEST(UnregisterClassTest, RemovesAClassOnlyOnceItsWindowsAreGone) {
  TestWindows windows;  // the application and its loop
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Transient";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND hwnd =
      CreateWindow("Transient", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(UnregisterClass("Transient", nullptr)) << "a window of the class is alive";
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass("TRANSIENT", nullptr));  // class names ignore case
  EXPECT_FALSE(UnregisterClass("Transient", nullptr));
  // With the class gone, its name is unknown to CreateWindow, which fails as for a name that was
  // never registered.
  EXPECT_EQ(
      CreateWindow("Transient", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_TRUE(RegisterClass(&wc)) << "the name is free again";
  EXPECT_TRUE(UnregisterClass("Transient", nullptr));
  EXPECT_FALSE(UnregisterClass(nullptr, nullptr));
  EXPECT_TRUE(IsWindow(windows.Create())) << "other classes are untouched";
}

TEST(CreateWindowTest, SendsCreateInsideTheCallToALiveWindow) {
  TestWindows windows;
  BOOL alive_during_create = FALSE;
  windows.behaviour = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // This runs before CreateWindow has returned, so the handle must already be valid while the
    // caller does not have it yet.
    if (msg == WM_CREATE) alive_during_create = IsWindow(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  HWND hwnd = windows.Create();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_FALSE(windows.received.empty());
  EXPECT_EQ(windows.received.front().message, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(windows.received.front().hwnd, hwnd);
  EXPECT_TRUE(alive_during_create);
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST(CreateWindowTest, FailsForAnUnknownClass) {
  EXPECT_EQ(
      CreateWindow("NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
}

// The refusal must undo the creation: the caller gets null, and the window receives WM_DESTROY
// right after WM_CREATE, with nothing in between.
TEST(CreateWindowTest, CreateAnsweringMinusOneDestroysTheWindow) {
  TestWindows windows;
  windows.behaviour = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return msg == WM_CREATE ? -1 : DefWindowProc(hwnd, msg, wParam, lParam);
  };
  EXPECT_EQ(windows.Create(), nullptr);
  ASSERT_EQ(windows.received.size(), 2u);
  EXPECT_EQ(windows.received[1].message, static_cast<UINT>(WM_DESTROY));
  // Create returned null, so the handle can be had only from the recorded message.
  EXPECT_FALSE(IsWindow(windows.received[1].hwnd));
}

// A second window stays alive throughout, to show that only the given handle is affected. Calls
// with the dead handle must fail quietly: destroying and posting return FALSE, sending returns 0,
// and the count of received messages stays at 1.
TEST(DestroyWindowTest, SendsDestroyOnceAndInvalidatesTheHandle) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  HWND other = windows.Create();
  ASSERT_NE(hwnd, other);
  windows.received.clear();

  EXPECT_TRUE(DestroyWindow(hwnd));
  ASSERT_EQ(windows.received.size(), 1u);
  EXPECT_EQ(windows.received[0].message, static_cast<UINT>(WM_DESTROY));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(IsWindow(other));
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_FALSE(PostMessage(hwnd, kPing, 0, 0));
  EXPECT_EQ(SendMessage(hwnd, kPing, 0, 0), 0);
  EXPECT_EQ(windows.received.size(), 1u);
  EXPECT_FALSE(IsWindow(nullptr));
}

TEST(DestroyWindowTest, DestroyingItselfInsideDestroyHappensOnce) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  windows.behaviour = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_DESTROY) {
      // The inner call is refused because the destruction is already under way, while the outer
      // one still reports success. Without that refusal the two would call each other without end.
      EXPECT_FALSE(DestroyWindow(hwnd));
    }
    return 0;
  };
  windows.received.clear();
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(Only(windows.received, WM_DESTROY, WM_DESTROY).size(), 1u);
}

// There is no message loop here, so the answer can come only from a direct call of the procedure.
// Both parameters show in the result: 7 * 1000 + 42 = 7042.
TEST(SendMessageTest, CallsTheProcedureAtOnceAndReturnsItsResult) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  windows.behaviour = [](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return msg == kPing ? static_cast<LRESULT>(wParam) * 1000 + lParam : 0;
  };
  EXPECT_EQ(SendMessage(hwnd, kPing, 7, 42), 7042);
}

TEST(SendMessageTest, NestsWhenAProcedureSendsWhileHandling) {
  TestWindows windows;
  HWND a = windows.Create();
  HWND b = windows.Create();
  // a's kPing sends kPong to b, which sends kPong to a; each adds its own
  // wParam to what comes back, so the result shows every level ran.
  windows.behaviour = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == kPing) return 1 + SendMessage(b, kPong, 2, 0);
    if (msg == kPong && hwnd == b) return wParam * 10 + SendMessage(a, kPong, 3, 0);
    if (msg == kPong && hwnd == a) return wParam * 100;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  windows.received.clear();
  // The innermost call gives 3 * 100 = 300, b adds 2 * 10 = 20 to that, and a adds 1, which makes
  // 321. A level that did not run would leave its part out.
  EXPECT_EQ(SendMessage(a, kPing, 0, 0), 1 + 20 + 300);
  // The last number in each record is the depth: 0 for the message the test sends, 1 for the one
  // sent to b, 2 for the one that comes back to a.
  const std::vector<Received> expected = {
      {a, kPing, 0, 0, 0}, {b, kPong, 2, 0, 1}, {a, kPong, 3, 0, 2}};
  EXPECT_EQ(windows.received, expected);
}

TEST(SendMessageTest, AWindowMayDestroyItselfWhileHandlingAMessage) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  windows.behaviour = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg != kPing) return DefWindowProc(hwnd, msg, wParam, lParam);
    DestroyWindow(hwnd);
    // Still running inside the destroyed window's procedure: nothing may
    // have been freed under us (the sanitizer build checks).
    return IsWindow(hwnd) ? 1 : 2;
  };
  // 2 means that the handle was already invalid while the procedure was still running, and that
  // its result still reached the sender.
  EXPECT_EQ(SendMessage(hwnd, kPing, 0, 0), 2);
  EXPECT_FALSE(IsWindow(hwnd));
}

// Neither window has a behaviour, so DefWindowProc does the work. The system menu's command does
// not destroy the window directly but sends WM_CLOSE first, which gives a procedure the chance to
// refuse.
TEST(DefWindowProcTest, CloseAndTheSystemMenusCloseDestroyTheWindow) {
  TestWindows windows;
  HWND by_close = windows.Create();
  HWND by_menu = windows.Create();
  EXPECT_EQ(SendMessage(by_close, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(by_close));
  windows.received.clear();
  SendMessage(by_menu, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(by_menu));
  std::vector<UINT> seen;
  for (const Received& r : windows.received) seen.push_back(r.message);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

// Another X client destroyed the window on the desktop: the record goes
// through WM_DESTROY as for DestroyWindow, and what Qt is told about the
// native window it still thinks it has stays out of its log. The same
// event sent by a client, which anyone may send, is no one's word.
TEST(DestroyWindowTest, AWindowAnotherClientDestroyedGoesThroughWmDestroy) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  HWND other = windows.CreateShownMain();
  QWidget* frame = win16::LiveWindow(hwnd)->frame;
  // Read while the window is alive, because it is needed after the frame's window is gone.
  // internalWinId() does not create a native window if there is none but returns 0, hence the
  // check below.
  const WId native = frame->internalWinId();
  ASSERT_NE(native, 0u);
  windows.received.clear();

  // The event marked as sent by a client comes first and must change nothing: the window lives on,
  // and an error about it is still passed on.
  ReportDestroyed(frame, /*sent_by_a_client=*/true);
  Pump();
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_FALSE(ReportBadWindow(native)) << "an error about a live window was kept quiet";

  // Now the genuine report: the window must go through WM_DESTROY once, and Qt must still see the
  // event, which is what FALSE stands for here.
  EXPECT_FALSE(ReportDestroyed(frame)) << "Qt was kept from the event";
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(MessagesOf(windows.received), std::vector<UINT>{WM_DESTROY});
  // Now that the window is gone, an error naming it is kept out of the log. The next check shows
  // that this holds for that one id and not for the window still alive.
  EXPECT_TRUE(ReportBadWindow(native));
  EXPECT_FALSE(ReportBadWindow(win16::LiveWindow(other)->frame->internalWinId()));
  EXPECT_TRUE(IsWindow(other));
}

}  // namespace
