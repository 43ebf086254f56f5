// The joystick device driver against a real FIFO, as the kernel's device
// would be read: a writer that sends events, cuts records, leaves and
// comes back.
#include "win16/mmsystem/joystick/linux_js/linux_js_driver.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"

namespace {

using joytest::Axis;
using joytest::FifoWriter;
using joytest::Join;
using joytest::PollUntil;
using win16::JoyPosition;
using win16::JoystickDriver;

bool HasX(const std::optional<JoyPosition>& position, WORD x) {
  return position && position->x == x;
}

class LinuxJsFifo : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.path() / "js0";
    joytest::MakeFifo(path_);
    driver_ = win16::LinuxJsCreate(path_);
    std::string why;
    ASSERT_TRUE(driver_->Open(&why)) << why;
    ASSERT_TRUE(writer_.TryOpen());
  }

  // Waits for the driver to open the FIFO again and connects the writer.
  void Reconnect() {
    auto deadline = std::chrono::steady_clock::now() + joytest::kPatience;
    while (!writer_.TryOpen() && std::chrono::steady_clock::now() < deadline) {
      EXPECT_EQ(driver_->Poll(), std::nullopt) << "a reading while the writer was away";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(writer_.TryOpen()) << "the driver never reopened the FIFO";
  }

  TempDir dir_;
  std::filesystem::path path_;
  std::unique_ptr<JoystickDriver> driver_;
  FifoWriter writer_{dir_.path() / "js0"};
};

TEST_F(LinuxJsFifo, ReportsTheLatestPositionAtEveryPoll) {
  EXPECT_EQ(driver_->Poll(), std::nullopt);  // connected, nothing said yet
  writer_.Write(Join({Axis(0, -32768), Axis(1, 32767), Axis(0, 1000)}));
  EXPECT_EQ(PollUntil(*driver_, [](auto& p) { return p.has_value(); }),
            (JoyPosition{33768, 65535, 0}));
  // Nothing new: every poll still reports where the stick is.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(driver_->Poll(), (JoyPosition{33768, 65535, 0}));
  writer_.Write(Axis(0, -1000));
  EXPECT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return HasX(p, 31768); }), 31768));
}

// A writer that stops inside a record: the cut record never shows up, half
// read or shifted, however often we poll, and its rest is dropped with it;
// the next whole record is read.
TEST_F(LinuxJsFifo, AStopInsideARecordKeepsTheLastReading) {
  writer_.Write(Axis(0, 500));
  ASSERT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return p.has_value(); }), 33268));
  std::vector<uint8_t> cut = Axis(0, 700);
  writer_.Write({cut.begin(), cut.begin() + 3});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(HasX(driver_->Poll(), 33268));
  writer_.Write({cut.begin() + 3, cut.end()});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(HasX(driver_->Poll(), 33268));
  writer_.Write(Axis(0, 900));
  EXPECT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return HasX(p, 33668); }), 33668));
}

TEST_F(LinuxJsFifo, GoesQuietWhileTheWriterIsAwayAndReadsItWhenItReturns) {
  writer_.Write(Axis(0, 2000));
  ASSERT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return p.has_value(); }), 34768));

  writer_.Close();
  // The old position is not kept up as if it were still being measured.
  EXPECT_EQ(PollUntil(*driver_, [](auto& p) { return !p.has_value(); }), std::nullopt);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(driver_->Poll(), std::nullopt);

  ASSERT_NO_FATAL_FAILURE(Reconnect());
  // Back, but nothing said yet: still no position.
  EXPECT_EQ(driver_->Poll(), std::nullopt);
  writer_.Write(Axis(0, -2000));
  EXPECT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return p.has_value(); }), 30768));
}

// Unplugged, the device's node goes; plugged in again, a new one comes.
TEST_F(LinuxJsFifo, ADeviceUnpluggedAndPluggedInAgainIsReadAgain) {
  writer_.Write(Axis(0, 2000));
  ASSERT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return p.has_value(); }), 34768));

  writer_.Close();
  std::filesystem::remove(path_);
  EXPECT_EQ(PollUntil(*driver_, [](auto& p) { return !p.has_value(); }), std::nullopt);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(driver_->Poll(), std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }

  joytest::MakeFifo(path_);
  ASSERT_NO_FATAL_FAILURE(Reconnect());
  writer_.Write(Axis(0, -2000));
  EXPECT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return p.has_value(); }), 30768));
}

// The first writer leaves after part of a record while a second is
// connected, so the FIFO never ends: every count of bytes left behind, the
// reader polling between the two writers or not, the second writer sending
// its events all at once or one a poll. Every reading is one a writer sent,
// never one read out of step, and the second writer is read in step from
// its next write after a poll. (The fixture's own writer stays connected
// and silent throughout.)
TEST_F(LinuxJsFifo, FindsItsStepAgainWhenAWriterLeavesMidRecord) {
  const int16_t sent[] = {-800, -736, 512, 600, 300};
  auto was_sent = [&](const std::optional<JoyPosition>& p) {
    if (HasX(p, 32768 + 9000)) return true;
    for (int16_t x : sent)
      if (HasX(p, static_cast<WORD>(32768 + x))) return true;
    return false;
  };
  for (size_t left = 1; left < joytest::kRecordBytes; ++left) {
    for (bool polled_between : {false, true}) {
      for (bool one_a_poll : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << left << " bytes left" << (polled_between ? ", polled" : "")
                     << (one_a_poll ? ", one a poll" : ""));
        FifoWriter first(path_);
        FifoWriter second(path_);
        ASSERT_TRUE(first.TryOpen());
        ASSERT_TRUE(second.TryOpen());
        first.Write(Axis(0, 9000));
        ASSERT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return HasX(p, 41768); }), 41768));
        std::vector<uint8_t> torn = Axis(0, 4321);
        first.Write({torn.begin(), torn.begin() + left});
        if (polled_between) {
          EXPECT_TRUE(HasX(driver_->Poll(), 41768));
        }
        first.Close();
        uint32_t ms = 0x0123A000;
        for (int16_t x : sent) {
          second.Write(joytest::Event(x, JS_EVENT_AXIS, 0, ms += 250));
          if (one_a_poll) {
            EXPECT_TRUE(was_sent(driver_->Poll()));
          }
        }
        EXPECT_TRUE(was_sent(driver_->Poll()));
        // In step from the next write on.
        second.Write(joytest::Event(-4000, JS_EVENT_AXIS, 0, ms += 250));
        const auto position = PollUntil(*driver_, [&](auto& p) {
          EXPECT_TRUE(was_sent(p) || HasX(p, 28768)) << "read out of step: " << (p ? p->x : -1);
          return HasX(p, 28768);
        });
        EXPECT_TRUE(HasX(position, 28768));
      }
    }
  }
}

TEST_F(LinuxJsFifo, ReportsWhatAWriterSentJustBeforeLeavingOnce) {
  writer_.Write(Axis(0, 300));
  writer_.Close();
  EXPECT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return p.has_value(); }), 33068));
  EXPECT_EQ(driver_->Poll(), std::nullopt);
}

// A writer that queued far more than one read's worth (an enlarged pipe, a
// flooding device): one poll reports the last position sent, not one from
// the start of the backlog.
TEST_F(LinuxJsFifo, OnePollTakesTheNewestPositionHoweverMuchIsQueued) {
  const int capacity = writer_.Enlarge(1 << 20);
  ASSERT_GT(capacity, 256 * 1024) << "the pipe could not be enlarged";
  const size_t records = static_cast<size_t>(capacity) / joytest::kRecordBytes;
  std::vector<uint8_t> backlog;
  backlog.reserve(records * joytest::kRecordBytes);
  for (size_t i = 0; i + 1 < records; ++i) {
    std::vector<uint8_t> record = Axis(0, static_cast<int16_t>(i % 20000));
    backlog.insert(backlog.end(), record.begin(), record.end());
  }
  std::vector<uint8_t> last = Axis(0, -12345);
  backlog.insert(backlog.end(), last.begin(), last.end());
  writer_.Write(backlog);
  EXPECT_TRUE(HasX(driver_->Poll(), 32768 - 12345));
  EXPECT_TRUE(HasX(driver_->Poll(), 32768 - 12345)) << "and it stays";
}

TEST_F(LinuxJsFifo, SurvivesGarbage) {
  std::vector<uint8_t> garbage(4096);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  writer_.Write(garbage);
  writer_.Write(Axis(0, 0));
  // Garbage shifts nothing out of step: records are 8 bytes and 4096 is a
  // whole number of them.
  EXPECT_TRUE(HasX(PollUntil(*driver_, [](auto& p) { return HasX(p, 32768); }), 32768));
}

struct RefusedCase {
  const char* name;
  std::function<std::filesystem::path(const std::filesystem::path&)> make;
  const char* reason;
};

TEST(LinuxJsDevice, RefusesWhatIsNoJoystick) {
  const RefusedCase cases[] = {
      {"regular file",
       [](const std::filesystem::path& dir) {
         joytest::SysfsFixture::WriteFile(dir / "js0", "not a joystick");
         return dir / "js0";
       },
       "is not a joystick device (it is a regular file)"},
      {"directory", [](const std::filesystem::path& dir) { return dir; },
       "is not a joystick device (it is a directory)"},
      {"/dev/null", [](const std::filesystem::path&) { return std::filesystem::path("/dev/null"); },
       "is not a joystick device (it is a character device of another kind)"},
      {"missing", [](const std::filesystem::path& dir) { return dir / "js9"; },
       "No such file or directory"},
  };
  for (const RefusedCase& c : cases) {
    TempDir dir;
    std::filesystem::path path = c.make(dir.path());
    std::string why;
    EXPECT_FALSE(win16::LinuxJsCreate(path)->Open(&why)) << c.name;
    EXPECT_NE(why.find(path.string()), std::string::npos) << c.name << ": " << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

}  // namespace
