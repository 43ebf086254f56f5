// A reader thread keeps the latest position; polls only pick it up. A read
// that fails or holds no number withdraws the position until one succeeds.
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_driver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"
#include "win16/mmsystem/joystick/thermistor_port.h"

namespace win16 {

namespace {

// The sensor is read this often, on a thread of its own: a slow sensor
// never holds up a poll, and a temperature needs no more.
constexpr std::chrono::milliseconds kCpuSensorReadInterval{250};

std::optional<JoyPosition> CpuSensorPosition(const std::filesystem::path& file) {
  std::optional<double> celsius = CpuSensorReadCelsius(file);
  if (!celsius) return std::nullopt;
  JoyPosition position;
  position.x = ThermistorPositionForCelsius(*celsius);
  return position;
}

class CpuSensorDriver final : public JoystickDriver {
 public:
  explicit CpuSensorDriver(std::filesystem::path sysfs_root) : sysfs_root_(std::move(sysfs_root)) {}

  ~CpuSensorDriver() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool Open(std::string* why) override {
    std::optional<CpuSensorInput> input = CpuSensorFind(sysfs_root_);
    if (!input) {
      *why = "no CPU temperature sensor found under " + sysfs_root_.string() +
             " (looked for hwmon k10temp, coretemp, zenpower, cpu_thermal and CPU thermal zones)";
      return false;
    }
    file_ = input->file;
    latest_ = CpuSensorPosition(file_);
    thread_ = std::thread([this] { ReadLoop(); });
    return true;
  }

  std::optional<JoyPosition> Poll() override {
    std::lock_guard lock(mutex_);
    return latest_;
  }

 private:
  void ReadLoop() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kCpuSensorReadInterval, [this] { return stopping_; })) {
      lock.unlock();
      std::optional<JoyPosition> position = CpuSensorPosition(file_);
      lock.lock();
      latest_ = position;
    }
  }

  std::filesystem::path sysfs_root_;
  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::optional<JoyPosition> latest_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<JoystickDriver> CpuSensorCreate(const std::filesystem::path& sysfs_root) {
  return std::make_unique<CpuSensorDriver>(sysfs_root);
}

}  // namespace win16
