#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_worker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_reader.h"

namespace win16 {

namespace {

using Clock = std::chrono::steady_clock;

// A reading under way longer than this is given up on until it returns:
// the slowest sensors that work answer within a second.
constexpr std::chrono::seconds kCpuSensorUnanswered{2};

}  // namespace

struct CpuSensorWorker::Shared {
  std::unique_ptr<CpuSensorReader> reader;  // the thread's alone

  std::mutex mutex;  // guards what follows
  std::condition_variable wake;
  bool asked = false;
  bool reading = false;
  bool stopping = false;
  Clock::time_point asked_at{};
  std::optional<double> latest;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || asked; });
      if (stopping) return;
      asked = false;
      reading = true;
      lock.unlock();
      std::optional<double> celsius = reader->Read();
      lock.lock();
      reading = false;
      latest = celsius;
    }
  }
};

CpuSensorWorker::CpuSensorWorker(std::unique_ptr<CpuSensorReader> reader,
                                 std::optional<double> latest)
    : shared_(std::make_shared<Shared>()) {
  shared_->reader = std::move(reader);
  shared_->latest = latest;
  // The thread holds the shared state too, in case it is left to finish a
  // read after the worker has gone.
  thread_ = std::thread([shared = shared_] { shared->Run(); });
}

CpuSensorWorker::~CpuSensorWorker() {
  bool reading;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    reading = shared_->reading;
  }
  shared_->wake.notify_one();
  if (reading) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

std::optional<double> CpuSensorWorker::Take() {
  std::lock_guard lock(shared_->mutex);
  const Clock::time_point now = Clock::now();
  if (!shared_->asked && !shared_->reading) {
    shared_->asked = true;
    shared_->asked_at = now;
    shared_->wake.notify_one();
  } else if (now - shared_->asked_at > kCpuSensorUnanswered) {
    return std::nullopt;
  }
  return shared_->latest;
}

}  // namespace win16
