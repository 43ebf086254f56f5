// Each poll reads the sensor itself, so a new temperature reaches the
// readout within a period and a poll wakes one thread once. A sensor that
// has once taken longer than a few milliseconds is read from then on by a
// worker, one poll ahead, so it never holds the GUI thread again.
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_driver.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "win16/hot.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_facts.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_reader.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_worker.h"
#include "win16/mmsystem/joystick/thermistor_port.h"

namespace win16 {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that takes longer than this to read sends the sensor to the
// worker. A read of a sysfs file takes microseconds; a sensor behind ACPI
// or a slow bus takes tens of milliseconds, which the window would show.
constexpr std::chrono::milliseconds kCpuSensorSlowReading = 5ms;

// The times the calling thread has waited for something so far. A slow
// sensor makes the read wait; a GUI thread that was only preempted in the
// middle of a read, on a busy machine, has waited for nothing, and its
// sensor stays in the poll.
long CpuSensorWaitsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

std::optional<JoyPosition> CpuSensorPosition(std::optional<double> celsius) {
  if (!celsius) return std::nullopt;
  JoyPosition position;
  position.x = ThermistorPositionForCelsius(*celsius);
  return position;
}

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

  bool Open(std::string* why) override {
    std::optional<CpuSensorChoice> choice = open_(why);
    if (!choice) return false;
    const std::string announcement = announcement_(*choice);
    const std::string where = CpuSensorWhere(*choice);
    facts_ = CpuSensorFacts(*choice);
    CpuSensorFinder find_again = make_finder_(*choice);
    reader_ = std::make_unique<CpuSensorReader>(std::move(*choice), std::move(find_again));
    if (!reader_->Open()) {
      *why = "cannot open " + where;
      return false;
    }
    std::fprintf(stderr, "thermeon: %s\n", announcement.c_str());
    return true;
  }

  WIN16_HOT std::optional<JoyPosition> Poll() override {
    if (worker_) return CpuSensorPosition(worker_->Take());
    const long waits_before = CpuSensorWaitsSoFar();
    std::optional<double> celsius = reader_->Read();
    if (reader_->SlowestRead() > kCpuSensorSlowReading && CpuSensorWaitsSoFar() > waits_before) {
      worker_ = std::make_unique<CpuSensorWorker>(std::move(reader_), celsius);
    }
    return CpuSensorPosition(celsius);
  }

  JoystickFacts Facts() const override { return facts_; }

 private:
  std::function<std::optional<CpuSensorChoice>(std::string*)> open_;
  std::function<CpuSensorFinder(const CpuSensorChoice&)> make_finder_;
  std::function<std::string(const CpuSensorChoice&)> announcement_;
  JoystickFacts facts_;                      // as found at Open
  std::unique_ptr<CpuSensorReader> reader_;  // the poll's own, until it is the worker's
  std::unique_ptr<CpuSensorWorker> worker_;  // once the sensor has read slowly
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
