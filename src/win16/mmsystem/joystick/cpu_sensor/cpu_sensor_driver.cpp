// A reader thread keeps the latest position; polls only pick it up. A
// reading that fails withdraws the position, and the sensor is then looked
// for again, less and less often down to one search every few seconds,
// until it comes back: a chip whose driver is reloaded, or that returns
// from a suspend under another hwmon number.
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_driver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"
#include "win16/mmsystem/joystick/thermistor_port.h"

namespace win16 {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The sensor is read this often, on a thread of its own: a slow sensor
// never holds up a poll, and a temperature needs no more.
constexpr std::chrono::milliseconds kCpuSensorReadInterval = 250ms;

// Once the sensor has gone it is searched for at once, then after each of
// these waits, the last repeating for as long as it stays away: a reloaded
// driver is found within a second, and an absent one costs one look at the
// sysfs folders every two seconds.
constexpr std::chrono::milliseconds kCpuSensorSearchWaits[] = {500ms, 1000ms, 2000ms};

// Finds the sensor again once it has gone; nullopt while it is away.
using CpuSensorFinder = std::function<std::optional<CpuSensorChoice>()>;

std::optional<JoyPosition> CpuSensorPosition(std::optional<double> celsius) {
  if (!celsius) return std::nullopt;
  JoyPosition position;
  position.x = ThermistorPositionForCelsius(*celsius);
  return position;
}

void CpuSensorSay(const std::string& line) { std::fprintf(stderr, "thermeon: %s\n", line.c_str()); }

std::string CpuSensorSearchedFor(const fs::path& sysfs_root) {
  return "no CPU temperature sensor found under " + sysfs_root.string() +
         " (looked for hwmon coretemp, k10temp, zenpower, k8temp, via_cputemp, the processor's "
         "and SoC's thermal zones, and the ACPI zone)";
}

class CpuSensorDriver final : public JoystickDriver {
 public:
  CpuSensorDriver(std::function<std::optional<CpuSensorChoice>(std::string*)> open,
                  std::function<CpuSensorFinder(const CpuSensorChoice&)> finder,
                  std::function<std::string(const CpuSensorChoice&)> announcement)
      : open_(std::move(open)),
        make_finder_(std::move(finder)),
        announcement_(std::move(announcement)) {}

  ~CpuSensorDriver() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool Open(std::string* why) override {
    std::optional<CpuSensorChoice> choice = open_(why);
    if (!choice) return false;
    choice_ = std::move(*choice);
    widest_ = choice_.inputs.size();
    find_again_ = make_finder_(choice_);
    CpuSensorSay(announcement_(choice_));
    latest_ = CpuSensorPosition(CpuSensorReadHottest(choice_));
    thread_ = std::thread([this] { ReadLoop(); });
    return true;
  }

  std::optional<JoyPosition> Poll() override {
    std::lock_guard lock(mutex_);
    return latest_;
  }

 private:
  // Off the lock: sysfs reads can be slow, and the poll must not wait.
  std::optional<double> ReadOrSearch() {
    if (!lost_) {
      std::optional<double> celsius = CpuSensorReadHottest(choice_);
      if (!celsius) {
        lost_ = true;
        searches_ = 0;
      } else if (choice_.inputs.size() < widest_ && Clock::now() >= next_widening_) {
        // A package went while the others stayed: it is counted again once
        // it is back.
        next_widening_ = Clock::now() + kCpuSensorSearchWaits[std::size(kCpuSensorSearchWaits) - 1];
        std::optional<CpuSensorChoice> found = find_again_();
        if (!found || found->inputs.size() <= choice_.inputs.size()) return celsius;
        Adopt(std::move(*found));
        return CpuSensorReadHottest(choice_);
      } else {
        return celsius;
      }
    }
    ++searches_;
    std::optional<CpuSensorChoice> found = find_again_();
    if (!found) return std::nullopt;
    Adopt(std::move(*found));
    lost_ = false;
    return CpuSensorReadHottest(choice_);
  }

  void Adopt(CpuSensorChoice found) {
    // The user was told where to look; a sensor back elsewhere is news.
    if (found.inputs != choice_.inputs) CpuSensorSay("now reading " + CpuSensorWhere(found));
    choice_ = std::move(found);
    widest_ = std::max(widest_, choice_.inputs.size());
  }

  std::chrono::milliseconds NextWait() const {
    if (!lost_) return kCpuSensorReadInterval;
    size_t last = std::size(kCpuSensorSearchWaits) - 1;
    return kCpuSensorSearchWaits[std::min(searches_ - 1, last)];
  }

  void ReadLoop() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds wait = kCpuSensorReadInterval;
    while (!wake_.wait_for(lock, wait, [this] { return stopping_; })) {
      lock.unlock();
      std::optional<JoyPosition> position = CpuSensorPosition(ReadOrSearch());
      wait = NextWait();
      lock.lock();
      latest_ = position;
    }
  }

  std::function<std::optional<CpuSensorChoice>(std::string*)> open_;
  std::function<CpuSensorFinder(const CpuSensorChoice&)> make_finder_;
  std::function<std::string(const CpuSensorChoice&)> announcement_;

  // The reader thread's own, once it runs.
  CpuSensorChoice choice_;
  CpuSensorFinder find_again_;
  bool lost_ = false;                  // the last reading failed; searching
  size_t searches_ = 0;                // searches since the sensor went
  size_t widest_ = 0;                  // the most inputs the sensor has had
  Clock::time_point next_widening_{};  // when to look for inputs that went

  std::mutex mutex_;  // guards what follows
  std::condition_variable wake_;
  bool stopping_ = false;
  std::optional<JoyPosition> latest_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<JoystickDriver> CpuSensorCreate(const fs::path& sysfs_root) {
  auto open = [sysfs_root](std::string* why) {
    std::optional<CpuSensorChoice> choice = CpuSensorFind(sysfs_root);
    if (!choice) *why = CpuSensorSearchedFor(sysfs_root);
    return choice;
  };
  // A sensor that went is only replaced by one as good: while a reloaded
  // processor driver is away, the board's zone must not take its place.
  auto finder = [sysfs_root](const CpuSensorChoice& first) -> CpuSensorFinder {
    return [sysfs_root, kind = first.kind]() -> std::optional<CpuSensorChoice> {
      std::optional<CpuSensorChoice> found = CpuSensorFind(sysfs_root);
      if (!found || found->kind > kind) return std::nullopt;
      return found;
    };
  };
  auto announcement = [](const CpuSensorChoice& choice) {
    if (choice.kind == CpuSensorKind::kBoard) {
      return "no processor temperature sensor found; reading the mainboard's ACPI zone " +
             CpuSensorWhere(choice) + " instead, which runs cooler than the processor";
    }
    return "reading the processor's temperature from " + CpuSensorWhere(choice);
  };
  return std::make_unique<CpuSensorDriver>(open, finder, announcement);
}

std::unique_ptr<JoystickDriver> CpuSensorCreateForFile(const fs::path& sysfs_root,
                                                       const fs::path& file) {
  auto open = [file](std::string* why) -> std::optional<CpuSensorChoice> {
    std::optional<CpuSensorInput> input = CpuSensorIdentify(file, why);
    if (!input) return std::nullopt;
    return CpuSensorChoice{CpuSensorKind::kProcessorChip, {std::move(*input)}};
  };
  auto finder = [sysfs_root](const CpuSensorChoice& first) -> CpuSensorFinder {
    return [sysfs_root, named = first.inputs.front(),
            kind = first.kind]() -> std::optional<CpuSensorChoice> {
      std::optional<CpuSensorInput> found = CpuSensorFindAgain(sysfs_root, named);
      if (!found) return std::nullopt;
      return CpuSensorChoice{kind, {std::move(*found)}};
    };
  };
  auto announcement = [](const CpuSensorChoice& choice) {
    return "reading " + CpuSensorWhere(choice) + ", as THERMEON_JOYSTICK says";
  };
  return std::make_unique<CpuSensorDriver>(open, finder, announcement);
}

}  // namespace win16
