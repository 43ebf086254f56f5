/*
 * Keeps one open descriptor per input of a chosen sensor and works out the highest temperature
 * among them. Open fills the list and asks for a full first reading; after that ReadHottest reads
 * the last hottest input and a rotating share of the others, then compares the stored values of
 * all. A single failed read gives up the whole reading but leaves the descriptors open.
 */
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_open_inputs.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "win16/hot.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_sysfs.h"

namespace win16 {

CpuSensorOpenInputs::~CpuSensorOpenInputs() { Close(); }

CpuSensorOpenInputs::CpuSensorOpenInputs(CpuSensorOpenInputs&& other) noexcept {
  *this = std::move(other);
}

CpuSensorOpenInputs& CpuSensorOpenInputs::operator=(CpuSensorOpenInputs&& other) noexcept {
  if (this != &other) {
    Close();
    // Emptying the other list leaves each descriptor with one owner, so the moved-from object's
    // destructor closes nothing.
    inputs_ = std::exchange(other.inputs_, {});
    hottest_ = other.hottest_;
    next_ = other.next_;
    read_all_ = other.read_all_;
  }
  return *this;
}

void CpuSensorOpenInputs::Close() {
  for (OpenInput& input : inputs_) close(input.fd);
  inputs_.clear();
}

bool CpuSensorOpenInputs::Open(const CpuSensorChoice& choice) {
  Close();
  inputs_.reserve(choice.inputs.size());
  for (const CpuSensorInput& input : choice.inputs) {
    int fd = CpuSensorOpenForReading(input.file);
    if (fd < 0) {
      Close();
      return false;
    }
    inputs_.push_back({fd, 0});
  }
  hottest_ = 0;
  next_ = 0;
  read_all_ = true;
  return !inputs_.empty();
}

WIN16_HOT bool CpuSensorOpenInputs::ReadInput(size_t index) {
  const auto start = std::chrono::steady_clock::now();
  std::optional<double> celsius = CpuSensorReadCelsiusFrom(inputs_[index].fd);
  slowest_read_ = std::max(slowest_read_, std::chrono::steady_clock::now() - start);
  if (!celsius) return false;
  inputs_[index].celsius = *celsius;
  return true;
}

WIN16_HOT std::optional<double> CpuSensorOpenInputs::ReadHottest() {
  const size_t count = inputs_.size();
  slowest_read_ = {};
  if (count == 0) return std::nullopt;
  if (read_all_) {
    for (size_t i = 0; i < count; ++i) {
      if (!ReadInput(i)) return std::nullopt;
    }
    // Cleared only once every input has been read, so a failure part way makes the next call read
    // them all again.
    read_all_ = false;
  } else {
    if (!ReadInput(hottest_)) return std::nullopt;
    // The others' turn: all of them within a round of readings.
    const size_t others = count - 1;
    // Rounded up: 24 others give a turn of 1, 25 give 2, and none gives 0.
    const size_t turn = (others + kCpuSensorReadingsPerRound - 1) / kCpuSensorReadingsPerRound;
    for (size_t done = 0; done < turn; ++done) {
      if (next_ == hottest_) next_ = (next_ + 1) % count;
      if (!ReadInput(next_)) return std::nullopt;
      next_ = (next_ + 1) % count;
    }
  }
  size_t hottest = 0;
  for (size_t i = 1; i < count; ++i) {
    if (inputs_[i].celsius > inputs_[hottest].celsius) hottest = i;
  }
  hottest_ = hottest;
  return inputs_[hottest].celsius;
}

}  // namespace win16
