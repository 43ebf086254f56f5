// joySetCapture and joyReleaseCapture through the program's own queue.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/joystick.h"
#include "win16/mmsystem/joystick/joystick_capture.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/user/loop/message_queue.h"
#include "win16/user/user.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT kQueueEnd = WM_USER + 77;
constexpr UINT kDeadlineTimer = 1;
constexpr const char* kClassName = "JoystickServiceTest";

LRESULT CALLBACK JoystickTestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class JoystickService : public testing::Test {
 protected:
  void SetUp() override {
    win16::ScriptedJoystickReset();
    setenv("THERMEON_JOYSTICK", "scripted", 1);
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = JoystickTestProc;
      wc.lpszClassName = kClassName;
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    hwnd_ =
        CreateWindow(kClassName, "joystick", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
  }

  void TearDown() override {
    joyReleaseCapture(JOYSTICKID1);
    DestroyWindow(hwnd_);
    TakeMoves();
    win16::ScriptedJoystickReset();
    unsetenv("THERMEON_JOYSTICK");
  }

  // Everything now in the queue, keeping the joystick's messages.
  std::vector<MSG> TakeMoves() {
    PostMessage(nullptr, kQueueEnd, 0, 0);
    std::vector<MSG> moves;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != kQueueEnd) {
      if (msg.message == MM_JOY1MOVE) moves.push_back(msg);
    }
    return moves;
  }

  // Waits in the loop for the next MM_JOY1MOVE; false if a few seconds pass.
  bool WaitForMove(MSG* move) {
    SetTimer(hwnd_, kDeadlineTimer, 5000, nullptr);
    bool arrived = false;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      if (msg.message == MM_JOY1MOVE) {
        *move = msg;
        arrived = true;
        break;
      }
      if (msg.message == WM_TIMER && msg.wParam == kDeadlineTimer) break;
    }
    KillTimer(hwnd_, kDeadlineTimer);
    return arrived;
  }

  int Pending() { return win16::PendingMessageCount(hwnd_, MM_JOY1MOVE); }

  // `polls` poll periods in which the thread runs its Qt events, where the
  // polls come from, but takes no message: a window held up by a long sound.
  static void Busy(int polls) {
    QEventLoop loop;
    QTimer::singleShot(polls * win16::kShortestJoyPeriod + win16::kShortestJoyPeriod / 2, &loop,
                       &QEventLoop::quit);
    loop.exec();
  }

  HWND hwnd_ = nullptr;
};

TEST_F(JoystickService, PostsEveryPollToTheWindow) {
  win16::ScriptedJoystickQueue(0x1234, 0x5678);
  ASSERT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  EXPECT_TRUE(win16::ScriptedJoystickCaptured());
  // Each move taken as it comes: the position never changes, and every
  // poll posts it all the same.
  for (int i = 0; i < 3; ++i) {
    MSG move;
    ASSERT_TRUE(WaitForMove(&move)) << "poll " << i;
    EXPECT_EQ(move.hwnd, hwnd_);
    EXPECT_EQ(move.lParam, MAKELPARAM(0x1234, 0x5678));
  }
}

// The window is held (a long sound) while the sensor moves: one move waits,
// rewritten at every poll, so the one handled next carries the newest
// position and nothing older follows it.
TEST_F(JoystickService, AHeldWindowFindsOneMoveCarryingTheNewestPosition) {
  win16::ScriptedJoystickQueue(100);
  ASSERT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  Busy(3);
  EXPECT_EQ(Pending(), 1);
  win16::ScriptedJoystickQueue(300);
  win16::ScriptedJoystickQueue(400);
  Busy(3);
  EXPECT_EQ(Pending(), 1);
  std::vector<MSG> moves = TakeMoves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(LOWORD(moves[0].lParam), 400);

  // Taken one by one, each poll posts anew.
  MSG move;
  ASSERT_TRUE(WaitForMove(&move));
  EXPECT_EQ(LOWORD(move.lParam), 400);
}

// A driver of its own making: polls posting while the window is too busy to
// take its messages, then released.
TEST_F(JoystickService, PostsUntilReleased) {
  setenv("THERMEON_JOYSTICK", "sim", 1);
  ASSERT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  MSG move;
  ASSERT_TRUE(WaitForMove(&move)) << "no MM_JOY1MOVE within seconds";
  EXPECT_EQ(move.hwnd, hwnd_);
  EXPECT_EQ(HIWORD(move.lParam), 0x8000);

  // Busy for many poll periods: the queue holds a few moves, not dozens.
  Busy(10);
  EXPECT_EQ(Pending(), win16::kMaxPendingJoyMoves);

  EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), static_cast<UINT>(JOYERR_NOERROR));
  TakeMoves();
  Busy(4);
  EXPECT_EQ(Pending(), 0) << "a move posted after release";
}

TEST_F(JoystickService, FailsWithoutASensor) {
  TempDir dir;
  joytest::SysfsFixture::WriteFile(dir.path() / "plain", "not a joystick");
  const struct {
    std::string requested;
    const char* message;
  } cases[] = {
      {"none", "none"},
      {(dir.path() / "missing").string(), "No such file or directory"},
      {(dir.path() / "plain").string(), "is not a joystick device"},
      {"/dev/null", "is not a joystick device"},
  };
  for (const auto& c : cases) {
    setenv("THERMEON_JOYSTICK", c.requested.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_NE(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR))
        << c.requested;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.message), std::string::npos) << c.requested << ": " << said;
  }
  setenv("THERMEON_JOYSTICK", "scripted", 1);
  win16::ScriptedJoystickFailCapture(true);
  testing::internal::CaptureStderr();
  EXPECT_NE(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  testing::internal::GetCapturedStderr();
}

TEST_F(JoystickService, ReleaseIsIdempotentAndCaptureCanFollow) {
  EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), static_cast<UINT>(JOYERR_NOERROR));
  ASSERT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  EXPECT_TRUE(win16::ScriptedJoystickCaptured());
  EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), static_cast<UINT>(JOYERR_NOERROR));
  EXPECT_FALSE(win16::ScriptedJoystickCaptured()) << "the driver is closed at release";
  EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), static_cast<UINT>(JOYERR_NOERROR));
  EXPECT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
}

TEST_F(JoystickService, RefusesBadRequests) {
  EXPECT_EQ(joySetCapture(hwnd_, JOYSTICKID1 + 1, 0, FALSE), static_cast<UINT>(JOYERR_PARMS));
  EXPECT_EQ(joySetCapture(nullptr, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_PARMS));
  EXPECT_EQ(joyReleaseCapture(JOYSTICKID1 + 1), static_cast<UINT>(JOYERR_PARMS));
  ASSERT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  EXPECT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOCANDO));
}

// Polls run in the GUI thread's waits; a capture asked for on another
// thread would never be polled, so it is refused and leaves none behind.
TEST_F(JoystickService, RefusesACaptureOffTheGuiThread) {
  UINT elsewhere = JOYERR_NOERROR;
  std::thread([&] { elsewhere = joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE); }).join();
  EXPECT_EQ(elsewhere, static_cast<UINT>(JOYERR_NOCANDO));
  EXPECT_FALSE(win16::ScriptedJoystickCaptured()) << "the refused capture's driver stays open";
  EXPECT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
}

}  // namespace

namespace {

TEST_F(JoystickService, DevCapsDescribeTheCapturedJoystick) {
  JOYCAPS caps;
  EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps), static_cast<UINT>(JOYERR_UNPLUGGED))
      << "nothing captured, nothing to describe";
  win16::ScriptedJoystickDescribe({"coretemp Package id 0, /sys/x", false, 80.0, 99.5});
  testing::internal::CaptureStderr();
  ASSERT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(joyGetDevCaps(JOYSTICKID1 + 1, &caps, sizeof caps), static_cast<UINT>(JOYERR_PARMS));
  EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps - 1), static_cast<UINT>(JOYERR_PARMS));
  EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, nullptr, sizeof caps), static_cast<UINT>(JOYERR_PARMS));
  ASSERT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps), static_cast<UINT>(JOYERR_NOERROR));
  EXPECT_STREQ(caps.szPname, "coretemp Package id 0, /sys/x");
  EXPECT_EQ(caps.wCaps, static_cast<UINT>(JOYCAPS_TEMPMAX | JOYCAPS_TEMPCRITICAL));
  EXPECT_EQ(caps.lTempMax, 80000);
  EXPECT_EQ(caps.lTempCritical, 99500);

  // A port interface, with words too long for the record: cut, still ended.
  joyReleaseCapture(JOYSTICKID1);
  win16::ScriptedJoystickDescribe({std::string(400, 'w'), true, std::nullopt, std::nullopt});
  testing::internal::CaptureStderr();
  ASSERT_EQ(joySetCapture(hwnd_, JOYSTICKID1, 0, FALSE), static_cast<UINT>(JOYERR_NOERROR));
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps), static_cast<UINT>(JOYERR_NOERROR));
  EXPECT_EQ(std::string(caps.szPname), std::string(MAXPNAMELEN - 1, 'w'));
  EXPECT_EQ(caps.wCaps, static_cast<UINT>(JOYCAPS_PORTINTERFACE));
  joyReleaseCapture(JOYSTICKID1);
  EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps), static_cast<UINT>(JOYERR_UNPLUGGED));
}

}  // namespace
