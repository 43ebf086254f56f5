// The program's queue: order, filters, posts from other threads, the quit
// request, nested loops, and Qt's own events while waiting.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "test_window.h"
#include "win16/application.h"
#include "win16/user/loop/message_loop.h"
#include "win16/user/loop/message_queue.h"
#include "win16/user/window/posted_queue.h"

namespace {

// Most tests post numbered messages to a window made by TestWindows, then either take them back
// one by one with GetMessage or let RunLoop dispatch them to the window's procedure. In the second
// case the evidence is windows.received, which Only narrows to a range of message numbers. The
// three constants are consecutive, so the range kFirst to kCloseNested holds just the tests' own
// messages and leaves out WM_CLOSE and WM_DESTROY. Messages are taken and dispatched on the test's
// own thread, while helper threads post and are joined before the test returns.
constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kOpenNested = WM_USER + 2;
constexpr UINT kCloseNested = WM_USER + 3;

// Runs the program's loop until WM_QUIT; returns the quit code.
int RunLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // GetMessage gives zero for WM_QUIT but still fills in msg, so wParam is the value passed to
  // PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

TEST(MessageQueueTest, PostedMessagesArriveInOrderWithTheirArguments) {
  TestWindows windows;
  HWND a = windows.Create();
  HWND b = windows.Create();
  ASSERT_TRUE(PostMessage(a, kFirst, 1, 10));
  ASSERT_TRUE(PostMessage(b, kFirst, 2, 20));
  // The negative lParam must come back as -30, so its sign has to survive the queue.
  ASSERT_TRUE(PostMessage(a, kFirst + 1, 3, -30));
  // A post to no window shares the one queue and keeps its place in the order, but no window's
  // count includes it.
  ASSERT_TRUE(PostMessage(nullptr, kFirst + 2, 4, 40));
  EXPECT_EQ(win16::PendingMessageCount(a, kFirst), 1);
  EXPECT_EQ(win16::PendingMessageCount(b, kFirst), 1);
  // kFirst + 2 is pending, though not for window a: the count matches the window as well as the
  // message.
  EXPECT_EQ(win16::PendingMessageCount(a, kFirst + 2), 0);

  const struct {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } expected[] = {{a, kFirst, 1, 10},
                  {b, kFirst, 2, 20},
                  {a, kFirst + 1, 3, -30},
                  {nullptr, kFirst + 2, 4, 40}};
  for (const auto& e : expected) {
    MSG msg{};
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, e.hwnd);
    EXPECT_EQ(msg.message, e.message);
    EXPECT_EQ(msg.wParam, e.wParam);
    EXPECT_EQ(msg.lParam, e.lParam);
  }
  EXPECT_EQ(win16::PendingMessageCount(a, kFirst), 0);
}

TEST(MessageQueueTest, DispatchHandsTheMessageToItsWindowsProcedure) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  windows.behaviour = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
    return msg == kFirst ? wParam + 1 : 0;
  };
  PostMessage(hwnd, kFirst, 41, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  // Only key messages are translated, so a private message gives false.
  EXPECT_FALSE(TranslateMessage(&msg));
  // The procedure's result, 41 + 1, comes back through DispatchMessage.
  EXPECT_EQ(DispatchMessage(&msg), 42);
}

TEST(MessageQueueTest, FiltersTakeOnlyWhatTheyAdmitAndKeepTheRestInOrder) {
  TestWindows windows;
  HWND a = windows.Create();
  HWND b = windows.Create();
  PostMessage(a, kFirst, 1, 0);
  PostMessage(b, kFirst, 2, 0);
  PostMessage(a, kFirst + 5, 3, 0);
  PostMessage(b, kFirst + 5, 4, 0);

  MSG msg;
  // The window filter reaches past the older message 1, which belongs to a. A message range of 0,
  // 0 admits every message.
  ASSERT_TRUE(GetMessage(&msg, b, 0, 0));
  EXPECT_EQ(msg.wParam, 2);
  // Equal bounds admit a single message number. Both 3 and 4 match, and the older one is taken,
  // which leaves 1 and 4 in their first order.
  ASSERT_TRUE(GetMessage(&msg, nullptr, kFirst + 5, kFirst + 5));
  EXPECT_EQ(msg.wParam, 3);
  for (WPARAM rest : {1, 4}) {
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, rest);
  }
}

TEST(MessageQueueTest, AFullQueueRefusesFurtherPosts) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  for (std::size_t i = 0; i < win16::PostedQueue::kCapacity; ++i) {
    ASSERT_TRUE(PostMessage(hwnd, kFirst, static_cast<WPARAM>(i), 0)) << i;
  }
  EXPECT_FALSE(PostMessage(hwnd, kFirst, 0, 0));
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 0);
  // A different message number is used here so that the count of kFirst below stays at one less
  // than the capacity.
  EXPECT_TRUE(PostMessage(hwnd, kFirst + 1, 0, 0));  // room again
  EXPECT_EQ(win16::PendingMessageCount(hwnd, kFirst),
            static_cast<int>(win16::PostedQueue::kCapacity) - 1);
}

TEST(MessageQueueTest, QuitComesAfterThePostedMessagesWithItsCode) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  // The quit request is made before the posts, yet both must still be dispatched before the loop
  // sees it.
  PostQuitMessage(3);
  PostMessage(hwnd, kFirst, 1, 0);
  PostMessage(hwnd, kFirst, 2, 0);
  EXPECT_EQ(RunLoop(), 3);
  EXPECT_EQ(Only(windows.received, kFirst, kFirst).size(), 2u);
}

TEST(MessageQueueTest, DestroyPostingQuitEndsTheLoop) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  // WM_CLOSE reaches DefWindowProc, which destroys the window; that sends WM_DESTROY here, and the
  // quit request ends the loop. Without the call to DefWindowProc the loop would never end.
  windows.behaviour = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  PostMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(MessageQueueTest, APostFromAnotherThreadWakesABlockedGetMessage) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  std::atomic<bool> posted = false;
  std::thread poster([&] {
    for (int i = 0; i < 5; ++i) {
      // Long enough that GetMessage is asleep before most posts.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      PostMessage(hwnd, kFirst, static_cast<WPARAM>(i), 0);
    }
    posted = true;
  });
  MSG msg;
  for (WPARAM i = 0; i < 5; ++i) {
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, kFirst);
    EXPECT_EQ(msg.wParam, i);
  }
  poster.join();
  EXPECT_TRUE(posted);
}

// CPU time of the whole process so far.
std::chrono::microseconds ProcessCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // User and system time are added up, so a wait that spins through system calls is caught too.
  return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TEST(MessageQueueTest, WaitingForAPostSleepsInsteadOfSpinning) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  std::thread poster([hwnd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PostMessage(hwnd, kFirst, 0, 0);
  });
  // The poster sleeps through the measured span, so nearly all CPU time counted here is that of
  // the wait itself.
  const auto before = ProcessCpuTime();
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  const auto used = ProcessCpuTime() - before;
  poster.join();
  // A spinning wait would burn the whole 300 ms; a sleeping one nearly none.
  EXPECT_LT(used, std::chrono::milliseconds(100));
}

TEST(MessageQueueTest, ManyThreadsPostingLoseNothing) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // wParam names the posting thread and lParam numbers its posts. The 800 posts may fill the
    // queue, so a refused one is tried again until the reader has made room.
    posters.emplace_back([=] {
      for (int i = 0; i < kEach; ++i) {
        while (!PostMessage(hwnd, kFirst, static_cast<WPARAM>(t), i)) std::this_thread::yield();
      }
    });
  }
  // Starting at -1 makes 0 the first lParam expected of each thread; after 200 posts each entry
  // must stand at 199.
  std::vector<LPARAM> last(kThreads, -1);
  MSG msg;
  for (int n = 0; n < kThreads * kEach; ++n) {
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    // Each thread's own posts stay in the order it made them.
    EXPECT_EQ(msg.lParam, last[msg.wParam] + 1);
    last[msg.wParam] = msg.lParam;
  }
  for (auto& p : posters) p.join();
  EXPECT_EQ(last, std::vector<LPARAM>(kThreads, kEach - 1));
}

TEST(MessageQueueTest, QtEventsRunWhileGetMessageWaits) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  // Only Qt's event loop can deliver this post.
  QTimer::singleShot(20, [hwnd] { PostMessage(hwnd, kFirst, 9, 0); });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 9);
}

// A handler that runs a nested loop (as a modal dialog does) until
// kCloseNested arrives, recording what it was dispatched in between.
struct NestedLoopWindow {
  TestWindows windows;
  // Uses windows in its initializer, so it must stay declared after it.
  HWND hwnd = windows.Create();
  // RunModalLoop watches this very variable, so setting it from the handler ends the inner loop.
  bool nested_done = false;
  bool nested_result = true;

  NestedLoopWindow() {
    windows.behaviour = [this](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (msg == kOpenNested) {
        // Cleared first, or a second kOpenNested would start with the flag still set from the last
        // one.
        nested_done = false;
        // Does not return until the inner loop ends. Meanwhile that loop dispatches into this same
        // procedure, which is how kCloseNested gets to set the flag.
        nested_result = win16::RunModalLoop(nested_done);
      } else if (msg == kCloseNested) {
        nested_done = true;
      } else if (msg == WM_DESTROY) {
        PostQuitMessage(5);
      }
      return DefWindowProc(h, msg, wParam, lParam);
    };
  }
};

TEST(NestedLoopTest, PumpsTheSameQueueInTheSameOrder) {
  NestedLoopWindow w;
  PostMessage(w.hwnd, kFirst, 1, 0);
  PostMessage(w.hwnd, kOpenNested, 0, 0);
  PostMessage(w.hwnd, kFirst, 2, 0);
  PostMessage(w.hwnd, kFirst, 3, 0);
  PostMessage(w.hwnd, kCloseNested, 0, 0);
  PostMessage(w.hwnd, kFirst, 4, 0);
  PostMessage(w.hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(RunLoop(), 5);
  EXPECT_TRUE(w.nested_result);

  const HWND h = w.hwnd;
  // The last field is the depth of dispatch. It is 1 for 2, 3 and kCloseNested, which arrive while
  // the kOpenNested handler is still running, and 0 again for 4.
  const std::vector<Received> expected = {
      {h, kFirst, 1, 0, 0}, {h, kOpenNested, 0, 0, 0},  {h, kFirst, 2, 0, 1},
      {h, kFirst, 3, 0, 1}, {h, kCloseNested, 0, 0, 1}, {h, kFirst, 4, 0, 0},
  };
  EXPECT_EQ(Only(w.windows.received, kFirst, kCloseNested), expected);
}

TEST(NestedLoopTest, WakesForPostsFromAnotherThread) {
  NestedLoopWindow w;
  PostMessage(w.hwnd, kOpenNested, 0, 0);
  std::thread poster([&] {
    // The pauses give the inner loop time to fall asleep, so each batch of posts has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostMessage(w.hwnd, kFirst, 1, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostMessage(w.hwnd, kCloseNested, 0, 0);
    PostMessage(w.hwnd, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(RunLoop(), 5);
  poster.join();
  const std::vector<Received> expected = {
      {w.hwnd, kOpenNested, 0, 0, 0}, {w.hwnd, kFirst, 1, 0, 1}, {w.hwnd, kCloseNested, 0, 0, 1}};
  EXPECT_EQ(Only(w.windows.received, kFirst, kCloseNested), expected);
}

TEST(NestedLoopTest, EndsWhenAQtEventSetsItsFlag) {
  win16::EnsureApplication();  // Qt timers need the application
  bool done = false;
  // No message is posted at all, so the loop must look at its flag after Qt's events too, not just
  // after a message.
  QTimer::singleShot(20, [&] { done = true; });
  EXPECT_TRUE(win16::RunModalLoop(done));
  EXPECT_TRUE(done);
}

TEST(NestedLoopTest, QuitInsideEndsTheNestedLoopAndThenTheOuterOne) {
  NestedLoopWindow w;
  PostMessage(w.hwnd, kOpenNested, 0, 0);
  PostMessage(w.hwnd, kFirst, 1, 0);
  // Destroying the window inside the nested loop posts quit code 5.
  PostMessage(w.hwnd, WM_CLOSE, 0, 0);
  PostMessage(w.hwnd, kFirst, 2, 0);  // to a window that is gone by then
  // The inner loop meets the quit request first and returns false, but must leave it for the outer
  // loop, which still gets code 5.
  EXPECT_EQ(RunLoop(), 5);
  EXPECT_FALSE(w.nested_result);
  EXPECT_FALSE(w.nested_done);
  // Only the post made before WM_CLOSE is delivered; the one after it finds no window.
  EXPECT_EQ(Only(w.windows.received, kFirst, kFirst).size(), 1u);
}

}  // namespace
