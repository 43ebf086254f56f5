// SetTimer and KillTimer: WM_TIMER to the window, or the timer procedure.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "test_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kTimerId = 7;

TEST(TimerTest, SendsTimerMessagesToTheWindowUntilKilled) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  ASSERT_NE(SetTimer(hwnd, kTimerId, 20, nullptr), 0u);
  MSG msg;
  const auto start = Clock::now();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, kTimerId);
    DispatchMessage(&msg);
  }
  // Three ticks of 20 ms cannot come sooner than that (Qt may fire a
  // coarse timer a little early, hence the slack).
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(Only(windows.received, WM_TIMER, WM_TIMER).size(), 3u);

  EXPECT_TRUE(KillTimer(hwnd, kTimerId));
  EXPECT_FALSE(KillTimer(hwnd, kTimerId));
  // Nothing more arrives: a post after several periods comes first.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  PostMessage(hwnd, WM_USER, 0, 0);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
}

TEST(TimerTest, ABusyThreadFindsOneTimerMessageNotABacklog) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  SetTimer(hwnd, kTimerId, 20, nullptr);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));   // the first tick
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // ten periods
  ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));   // due long ago
  // Had the missed ticks piled up, the next three would come at once.
  const auto start = Clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  KillTimer(hwnd, kTimerId);
}

TEST(TimerTest, PostedMessagesComeBeforeADueTimer) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  SetTimer(hwnd, kTimerId, 10, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  PostMessage(hwnd, WM_USER, 1, 0);
  PostMessage(hwnd, WM_USER, 2, 0);
  MSG msg;
  for (WPARAM i : {1, 2}) {
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.wParam, i);
  }
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  KillTimer(hwnd, kTimerId);
}

HWND proc_hwnd = nullptr;
UINT proc_id = 0;
int proc_calls = 0;

void CALLBACK CountingTimerProc(HWND hwnd, UINT msg, UINT id, DWORD) {
  EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
  proc_hwnd = hwnd;
  proc_id = id;
  ++proc_calls;
}

TEST(TimerTest, ATimerProcedureIsCalledInsteadOfTheWindow) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  proc_calls = 0;
  SetTimer(hwnd, kTimerId, 10, CountingTimerProc);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  DispatchMessage(&msg);
  EXPECT_EQ(proc_calls, 1);
  EXPECT_EQ(proc_hwnd, hwnd);
  EXPECT_EQ(proc_id, kTimerId);
  EXPECT_TRUE(Only(windows.received, WM_TIMER, WM_TIMER).empty());
  KillTimer(hwnd, kTimerId);
}

TEST(TimerTest, TimersWithoutAWindowGetTheirOwnIds) {
  proc_calls = 0;
  UINT first = SetTimer(nullptr, 0, 10, CountingTimerProc);
  UINT second = SetTimer(nullptr, 0, 10, CountingTimerProc);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, nullptr);
  DispatchMessage(&msg);
  EXPECT_EQ(proc_calls, 1);
  EXPECT_TRUE(KillTimer(nullptr, first));
  EXPECT_TRUE(KillTimer(nullptr, second));
}

// A program puts off a timeout by setting its timer again at every event,
// as the monitor does with its silence timer at every sample.
TEST(TimerTest, SettingAgainPutsTheTimeoutOff) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  constexpr UINT kTimeout = 1;
  constexpr UINT kTick = 2;
  SetTimer(hwnd, kTimeout, 150, nullptr);
  SetTimer(hwnd, kTick, 30, nullptr);
  MSG msg;
  int ticks = 0;
  Clock::time_point last_set = Clock::now();
  while (ticks < 15) {  // about 450 ms, three times the timeout
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    ASSERT_NE(msg.wParam, kTimeout) << "timed out although set again every 30 ms";
    if (msg.message == WM_TIMER && msg.wParam == kTick) {
      ++ticks;
      SetTimer(hwnd, kTimeout, 150, nullptr);
      last_set = Clock::now();
    }
  }
  KillTimer(hwnd, kTick);
  ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));
  EXPECT_EQ(msg.wParam, kTimeout);
  EXPECT_GE(Clock::now() - last_set, std::chrono::milliseconds(150));
  EXPECT_TRUE(KillTimer(hwnd, kTimeout));
}

TEST(TimerTest, SettingAgainReplacesTheTimerAndDestroyKillsIt) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  EXPECT_EQ(SetTimer(hwnd, kTimerId, 10000, nullptr), kTimerId);
  EXPECT_EQ(SetTimer(hwnd, kTimerId, 10, nullptr), kTimerId);  // now fast
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  DestroyWindow(hwnd);
  EXPECT_FALSE(KillTimer(hwnd, kTimerId));
  EXPECT_EQ(SetTimer(hwnd, kTimerId, 10, nullptr), 0u);
}

}  // namespace
