// The capture's polls against a recording poster: what it posts, when it
// polls, and that it stops.
#include "win16/mmsystem/joystick/joystick_capture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QEventLoop>
#include <QTimer>

#include "support/temp_dir.h"
#include "win16/application.h"
#include "win16/mmsystem/joystick/joystick.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/linux_js/linux_js_driver.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"

namespace {

using namespace std::chrono_literals;
using win16::JoyPosition;
using win16::JoystickCapture;

HWND TestWindow() { return reinterpret_cast<HWND>(0x1234); }

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Keeps every post the capture makes, with the cap it asked for.
class RecordingPoster : public win16::JoyMessagePoster {
 public:
  void PostLatest(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int cap) override {
    posted_.push_back({hwnd, msg, wParam, lParam});
    caps_.push_back(cap);
  }
  std::vector<Posted> Take() {
    std::vector<Posted> fresh(posted_.begin() + static_cast<long>(taken_), posted_.end());
    taken_ = posted_.size();
    return fresh;
  }
  size_t TotalPosted() const { return posted_.size(); }
  const std::vector<int>& caps() const { return caps_; }

 private:
  std::vector<Posted> posted_;
  std::vector<int> caps_;
  size_t taken_ = 0;
};

// Always at the same place.
class SteadyDriver : public win16::JoystickDriver {
 public:
  bool Open(std::string*) override { return true; }
  std::optional<JoyPosition> Poll() override {
    ++polls;
    return JoyPosition{1000, 2000, 0};
  }
  win16::JoystickFacts Facts() const override { return {"a steady test source", true, {}, {}}; }
  int polls = 0;
};

// Runs the Qt events of this thread, where the capture's timer lives, for
// `time`.
void RunEventsFor(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

class ScriptedCapture : public testing::Test {
 protected:
  void SetUp() override { win16::ScriptedJoystickReset(); }
  void TearDown() override { win16::ScriptedJoystickReset(); }

  // A capture whose polls the test makes itself with PollOnce.
  std::unique_ptr<JoystickCapture> Capture(bool changed_only = false) {
    auto driver = win16::ScriptedJoystickCreate();
    std::string why;
    EXPECT_TRUE(driver->Open(&why)) << why;
    return std::make_unique<JoystickCapture>(std::move(driver), poster_, TestWindow(),
                                             win16::kShortestJoyPeriod, changed_only);
  }

  RecordingPoster poster_;
};

TEST_F(ScriptedCapture, PostsTheLatestPositionAtEveryPollChangedOrNot) {
  auto capture = Capture();
  win16::ScriptedJoystickQueue(0x1234, 0xFEDC);
  win16::ScriptedJoystickQueue(0x0040, 0x8000);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(capture->PollOnce());
    std::vector<Posted> posted = poster_.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].hwnd, TestWindow());
    EXPECT_EQ(posted[0].msg, static_cast<UINT>(MM_JOY1MOVE));
    if (i == 0) {
      EXPECT_EQ(LOWORD(posted[0].lParam), 0x1234);
      EXPECT_EQ(HIWORD(posted[0].lParam), 0xFEDC);
    } else {
      EXPECT_EQ(LOWORD(posted[0].lParam), 0x0040) << "poll " << i;
      EXPECT_EQ(HIWORD(posted[0].lParam), 0x8000) << "poll " << i;
    }
  }
  // Every post keeps the backlog to the few the window may find waiting.
  for (int cap : poster_.caps()) EXPECT_EQ(cap, win16::kMaxPendingJoyMoves);
}

TEST_F(ScriptedCapture, PostsNothingWhileThereIsNoPosition) {
  auto capture = Capture();
  EXPECT_FALSE(capture->PollOnce());
  win16::ScriptedJoystickQueue(100);
  EXPECT_TRUE(capture->PollOnce());
  win16::ScriptedJoystickFallSilent();
  EXPECT_FALSE(capture->PollOnce());
  EXPECT_FALSE(capture->PollOnce());
  EXPECT_EQ(poster_.TotalPosted(), 1u);
}

TEST_F(ScriptedCapture, ChangedOnlyPostsChanges) {
  auto capture = Capture(/*changed_only=*/true);
  for (WORD x : {100, 100, 100, 300, 300, 100}) win16::ScriptedJoystickQueue(x);
  std::vector<WORD> seen;
  for (int i = 0; i < 8; ++i) {
    capture->PollOnce();
    for (const Posted& p : poster_.Take()) seen.push_back(LOWORD(p.lParam));
  }
  EXPECT_EQ(seen, (std::vector<WORD>{100, 300, 100}));
}

TEST(JoystickCapture, PollsAtItsPeriodOnTheLoopOfItsThreadUntilDestroyed) {
  win16::EnsureApplication();
  RecordingPoster poster;
  auto driver = std::make_unique<SteadyDriver>();
  SteadyDriver* steady = driver.get();
  auto capture =
      std::make_unique<JoystickCapture>(std::move(driver), poster, TestWindow(), 20ms, false);
  EXPECT_EQ(steady->polls, 0) << "no poll before Start";
  ASSERT_TRUE(capture->Start());
  RunEventsFor(300ms);
  // Fifteen periods: allow for a loaded machine, but not for a second timer.
  EXPECT_GE(steady->polls, 5);
  EXPECT_LE(steady->polls, 16);
  EXPECT_EQ(poster.TotalPosted(), static_cast<size_t>(steady->polls));
  ASSERT_FALSE(poster.Take().empty());

  capture.reset();
  const size_t posted = poster.TotalPosted();
  RunEventsFor(100ms);
  EXPECT_EQ(poster.TotalPosted(), posted) << "a poll after the capture ended";
}

double ProcessCpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A FIFO with no writer reads as end of file at once, every time: a loop
// that took that for data would spin a core.
TEST(JoystickCapture, AnAbsentWriterCostsNoSpinningAndNoReadings) {
  TempDir dir;
  std::filesystem::path fifo = dir.path() / "js0";
  joytest::MakeFifo(fifo);
  win16::EnsureApplication();
  auto driver = win16::LinuxJsCreate(fifo);
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  RecordingPoster poster;
  double cpu_before = ProcessCpuSeconds();
  {
    JoystickCapture capture(std::move(driver), poster, TestWindow(), win16::kShortestJoyPeriod,
                            false);
    ASSERT_TRUE(capture.Start());
    RunEventsFor(1s);
  }
  EXPECT_LT(ProcessCpuSeconds() - cpu_before, 0.3) << "spinning while the writer is away";
  EXPECT_EQ(poster.TotalPosted(), 0u);
}

}  // namespace
