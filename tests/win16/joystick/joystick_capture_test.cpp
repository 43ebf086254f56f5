// The capture's poll loop against a recording poster: what it posts, how it
// keeps the backlog short, and how it stops.
#include "win16/mmsystem/joystick/joystick_capture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <mutex>

#include "support/temp_dir.h"
#include "win16/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/joystick.h"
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

// Keeps what was posted; a message counts as pending until Take() removes it,
// as the window would by getting it from the queue.
class RecordingPoster : public win16::JoyMessagePoster {
 public:
  int PendingCount(HWND hwnd, UINT msg) override {
    std::lock_guard lock(mutex_);
    int pending = 0;
    for (size_t i = taken_; i < posted_.size(); ++i) {
      if (posted_[i].hwnd == hwnd && posted_[i].msg == msg) ++pending;
    }
    return pending;
  }
  void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard lock(mutex_);
    posted_.push_back({hwnd, msg, wParam, lParam});
  }
  std::vector<Posted> Take() {
    std::lock_guard lock(mutex_);
    std::vector<Posted> fresh(posted_.begin() + static_cast<long>(taken_), posted_.end());
    taken_ = posted_.size();
    return fresh;
  }
  size_t TotalPosted() {
    std::lock_guard lock(mutex_);
    return posted_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<Posted> posted_;
  size_t taken_ = 0;
};

// Always at the same place, polled by the capture's own thread.
class SteadyDriver : public win16::JoystickDriver {
 public:
  bool Open(std::string*) override { return true; }
  std::optional<JoyPosition> Poll() override {
    ++polls;
    return JoyPosition{1000, 2000, 0};
  }
  std::atomic<int> polls{0};
};

class ScriptedCapture : public testing::Test {
 protected:
  void SetUp() override { win16::ScriptedJoystickUninstall(); }
  void TearDown() override { win16::ScriptedJoystickUninstall(); }

  std::unique_ptr<JoystickCapture> Capture(bool changed_only = false) {
    auto driver = win16::ScriptedJoystickCreate();
    std::string why;
    EXPECT_TRUE(driver->Open(&why)) << why;
    auto capture = std::make_unique<JoystickCapture>(std::move(driver), poster_, TestWindow(),
                                                     win16::kShortestJoyPeriod, changed_only);
    capture->Start();
    return capture;
  }

  RecordingPoster poster_;
};

TEST_F(ScriptedCapture, PostsTheLatestPositionAtEveryPollChangedOrNot) {
  auto capture = Capture();
  win16::ScriptedJoystickQueue(0x1234, 0xFEDC);
  win16::ScriptedJoystickQueue(0x0040, 0x8000);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(capture->PollOnce());
    std::vector<Posted> posted = poster_.Take();  // the window keeps up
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
}

TEST_F(ScriptedCapture, PostsNothingBeforeThereIsAPosition) {
  auto capture = Capture();
  EXPECT_FALSE(capture->PollOnce());
  EXPECT_EQ(poster_.TotalPosted(), 0u);
}

TEST_F(ScriptedCapture, KeepsOnlyAFewMessagesPending) {
  auto capture = Capture();
  win16::ScriptedJoystickQueue(100);
  // The window is busy (a long sound): nothing is taken from the queue.
  for (int i = 0; i < 20; ++i) capture->PollOnce();
  EXPECT_EQ(poster_.TotalPosted(), static_cast<size_t>(win16::kMaxPendingJoyMoves));
  // It catches up; the next poll posts again, with the latest position.
  ASSERT_EQ(poster_.Take().size(), static_cast<size_t>(win16::kMaxPendingJoyMoves));
  win16::ScriptedJoystickQueue(200);
  EXPECT_TRUE(capture->PollOnce());
  std::vector<Posted> posted = poster_.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(LOWORD(posted[0].lParam), 200);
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

TEST_F(ScriptedCapture, StartsNoThreadForATestDrivenDriver) {
  auto capture = Capture();
  win16::ScriptedJoystickQueue(100);
  std::this_thread::sleep_for(5 * win16::kShortestJoyPeriod);
  EXPECT_EQ(poster_.TotalPosted(), 0u);
}

TEST(JoystickCapture, PollsOnItsOwnThreadAndKeepsTheBacklogShort) {
  RecordingPoster poster;
  auto driver = std::make_unique<SteadyDriver>();
  SteadyDriver* steady = driver.get();
  JoystickCapture capture(std::move(driver), poster, TestWindow(), 10ms, false);
  capture.Start();
  auto deadline = std::chrono::steady_clock::now() + joytest::kPatience;
  while (steady->polls < 10 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GE(steady->polls, 10);
  // Nobody takes the messages: the poll thread stops at the limit.
  EXPECT_EQ(poster.TotalPosted(), static_cast<size_t>(win16::kMaxPendingJoyMoves));
  std::vector<Posted> posted = poster.Take();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted[0].lParam, MAKELPARAM(1000, 2000));
}

TEST(JoystickCapture, StopsPromptlyWhateverThePeriod) {
  RecordingPoster poster;
  auto driver = std::make_unique<SteadyDriver>();
  SteadyDriver* steady = driver.get();
  auto capture =
      std::make_unique<JoystickCapture>(std::move(driver), poster, TestWindow(), 1h, false);
  capture->Start();
  while (steady->polls == 0) std::this_thread::sleep_for(1ms);
  auto before = std::chrono::steady_clock::now();
  capture.reset();
  // The thread sleeps a whole hour between polls; release must wake it.
  EXPECT_LT(std::chrono::steady_clock::now() - before, joytest::kPatience);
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
  auto driver = win16::LinuxJsCreate(fifo);
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  RecordingPoster poster;
  double cpu_before = ProcessCpuSeconds();
  {
    JoystickCapture capture(std::move(driver), poster, TestWindow(), win16::kShortestJoyPeriod,
                            false);
    capture.Start();
    std::this_thread::sleep_for(1s);
  }
  EXPECT_LT(ProcessCpuSeconds() - cpu_before, 0.3) << "spinning while the writer is away";
  EXPECT_EQ(poster.TotalPosted(), 0u);
}

}  // namespace
