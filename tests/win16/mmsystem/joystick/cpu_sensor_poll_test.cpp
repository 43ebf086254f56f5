// How the CPU sensor is read at each poll: in the poll itself, one read a
// file, a bounded number of files on a big machine, and a slow sensor off
// the polling thread.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_driver.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_open_inputs.h"
#include "win16/mmsystem/joystick/cpu_sensor_test_support.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"

namespace {

namespace fs = std::filesystem;
using joytest::PollUntilCelsius;
using joytest::PollUntilSilent;
using joytest::ShowsCelsius;
using joytest::SysfsFixture;

// The read system calls the calling thread has made so far, itself
// reading its count with one more.
long ReadsSoFar() {
  int fd = open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[512];
  ssize_t n = read(fd, text, sizeof text);
  close(fd);
  if (n <= 0) return -1;
  std::string_view io(text, static_cast<size_t>(n));
  constexpr std::string_view kKey = "syscr: ";
  size_t at = io.find(kKey);
  if (at == std::string_view::npos) return -1;
  long count = -1;
  std::from_chars(io.data() + at + kKey.size(), io.data() + io.size(), count);
  return count;
}

// Reads the calling thread makes in `what`, less the one ReadsSoFar makes.
long ReadsIn(const std::function<void()>& what) {
  long before = ReadsSoFar();
  what();
  long after = ReadsSoFar();
  return after - before - 1;
}

size_t ThreadsOfThisProcess() {
  size_t threads = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}

std::unique_ptr<win16::JoystickDriver> Opened(const fs::path& root) {
  auto driver = win16::CpuSensorCreate(root);
  std::string why;
  EXPECT_TRUE(driver->Open(&why)) << why;
  return driver;
}

TEST(CpuSensorPoll, ReadsTheSensorInThePollOnItsOwnThread) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path chip = fixture.Chip(0, "k10temp");
  fixture.Input(chip, 1, "Tctl", "45000");
  const size_t threads = ThreadsOfThisProcess();
  auto driver = Opened(dir.path());
  EXPECT_TRUE(ShowsCelsius(driver->Poll(), 45));
  for (const char* celsius : {"71000\n", "38500\n", "52000\n"}) {
    SysfsFixture::WriteFile(chip / "temp1_input", celsius);
    EXPECT_TRUE(ShowsCelsius(driver->Poll(), std::stod(celsius) / 1000))
        << "the very next poll reads " << celsius;
  }
  EXPECT_EQ(ThreadsOfThisProcess(), threads) << "a thread of its own";
}

// Names and labels are not read again while the files read; each input is
// one read, in place, with no open.
TEST(CpuSensorPoll, AReadingIsOneReadAFile) {
  struct Case {
    const char* name;
    std::function<void(SysfsFixture&)> build;
    long reads_a_poll;
  };
  const Case cases[] = {
      {"one package",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "coretemp");
         f.Input(chip, 1, "Package id 0", "45000");
         f.Input(chip, 2, "Core 0", "44000");
       },
       1},
      {"two packages",
       [](SysfsFixture& f) {
         f.Input(f.Chip(0, "coretemp"), 1, "Package id 0", "45000");
         f.Input(f.Chip(1, "coretemp"), 1, "Package id 1", "46000");
       },
       2},
      {"a thermal zone", [](SysfsFixture& f) { f.Zone(0, "x86_pkg_temp", "45000"); }, 1},
  };
  constexpr int kPolls = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SysfsFixture fixture(dir.path());
    c.build(fixture);
    auto driver = Opened(dir.path());
    ASSERT_TRUE(driver->Poll());
    long reads = ReadsIn([&] {
      for (int i = 0; i < kPolls; ++i) EXPECT_TRUE(driver->Poll());
    });
    EXPECT_EQ(reads, kPolls * c.reads_a_poll);
  }
}

// 64 chips of eight cores each, and no package sensor: a poll reads the
// hottest core and a few others in turn, and every core within a round.
TEST(CpuSensorPoll, ABigMachineReadsABoundedNumberOfFilesAPoll) {
  constexpr int kChips = 64;
  constexpr int kCoresAChip = 8;
  constexpr size_t kCores = kChips * kCoresAChip;
  TempDir dir;
  SysfsFixture fixture(dir.path());
  std::vector<fs::path> chips;
  for (int chip = 0; chip < kChips; ++chip) {
    chips.push_back(fixture.Chip(chip, "coretemp"));
    for (int core = 0; core < kCoresAChip; ++core) {
      SysfsFixture::Input(chips.back(), core + 2, "Core " + std::to_string(core), "40000");
    }
  }
  auto driver = Opened(dir.path());
  EXPECT_EQ(ReadsIn([&] { EXPECT_TRUE(ShowsCelsius(driver->Poll(), 40)); }), long{kCores})
      << "the first poll reads every core";

  // The last chip's last core gets hot: seen within a round.
  const fs::path hot = chips.back() / ("temp" + std::to_string(kCoresAChip + 1) + "_input");
  SysfsFixture::WriteFile(hot, "81000\n");
  const long bound = 1 + static_cast<long>((kCores - 1 + win16::kCpuSensorReadingsPerRound - 1) /
                                           win16::kCpuSensorReadingsPerRound);
  bool seen = false;
  for (size_t poll = 0; poll < win16::kCpuSensorReadingsPerRound && !seen; ++poll) {
    long reads = ReadsIn([&] { seen = ShowsCelsius(driver->Poll(), 81); });
    EXPECT_LE(reads, bound) << "poll " << poll;
  }
  EXPECT_TRUE(seen) << "the hot core was not read within a round";

  // From then on it is read at every poll.
  for (const char* celsius : {"83000\n", "79000\n"}) {
    SysfsFixture::WriteFile(hot, celsius);
    EXPECT_TRUE(ShowsCelsius(driver->Poll(), std::stod(celsius) / 1000)) << celsius;
  }
}

// A FIFO in the sensor's place, whose writer answers when the test says.
class SlowSensor {
 public:
  explicit SlowSensor(const fs::path& fifo) {
    joytest::MakeFifo(fifo);
    // Read and write: the FIFO always has a writer, so a read waits for a
    // line instead of ending.
    fd_ = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  }
  ~SlowSensor() { close(fd_); }

  void Answer(const std::string& millidegrees) {
    std::string line = millidegrees + "\n";
    ASSERT_EQ(write(fd_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }

 private:
  int fd_ = -1;
};

TEST(CpuSensorPoll, ASlowSensorIsReadAheadAndNeverHoldsThePollAgain) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path chip = fixture.Chip(0, "k10temp");
  SysfsFixture::WriteFile(chip / "temp1_label", "Tctl\n");
  SlowSensor sensor(chip / "temp1_input");
  sensor.Answer("45000");  // for the search, which takes only what is there
  auto driver = Opened(dir.path());

  // The first poll waits for its read, which takes long enough to send the
  // sensor to a worker.
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sensor.Answer("50000");
  });
  EXPECT_TRUE(ShowsCelsius(driver->Poll(), 50));
  late.join();

  // Nothing answers now: polls go on, with the last reading. Should a poll
  // wait for the sensor after all, the test answers from its patience on
  // rather than hang, and says so.
  std::atomic<bool> answered_late = false;
  std::mutex mutex;
  std::condition_variable polled;
  bool done = false;
  std::thread rescue([&] {
    std::unique_lock lock(mutex);
    if (polled.wait_for(lock, joytest::kPatience, [&] { return done; })) return;
    answered_late = true;
    while (!polled.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; })) {
      sensor.Answer("50000");
    }
  });
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ShowsCelsius(driver->Poll(), 50)) << "poll " << i;
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  polled.notify_one();
  rescue.join();
  ASSERT_FALSE(answered_late) << "a poll waited for the sensor";

  sensor.Answer("55000");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 55), 55)) << "the worker's reading";
  // A sensor that stops answering turns the readout dim, and back when it
  // answers again.
  EXPECT_EQ(PollUntilSilent(*driver), std::nullopt);
  sensor.Answer("57000");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 57), 57));
  driver.reset();  // with the worker waiting on the sensor: closing does not wait for it
}

}  // namespace
