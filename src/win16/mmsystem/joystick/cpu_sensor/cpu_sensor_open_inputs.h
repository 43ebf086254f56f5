// A chosen sensor's input files, kept open and read again in place: a
// reading is one read a file, and on a machine with hundreds of cores a
// reading reads a bounded number of them. Whose the files are is not looked
// at again here: a device that goes makes its open files fail to read, and
// the search that follows checks names and labels afresh.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"

namespace win16 {

// Besides the input last found hottest, a reading reads this share of the
// others, in turn: every input is read again within this many readings (six
// seconds at the shortest poll period), and a one-chip machine reads one file.
inline constexpr size_t kCpuSensorReadingsPerRound = 24;

class CpuSensorOpenInputs {
 public:
  CpuSensorOpenInputs() = default;
  ~CpuSensorOpenInputs();
  CpuSensorOpenInputs(CpuSensorOpenInputs&& other) noexcept;
  CpuSensorOpenInputs& operator=(CpuSensorOpenInputs&& other) noexcept;

  // Opens every input of `choice`, closing what was open before; false,
  // with nothing open, when one of them will not open.
  bool Open(const CpuSensorChoice& choice);

  // The hottest temperature the inputs hold, from the one last found
  // hottest read now and the others as last read, a few of them now. Reads
  // them all at the first reading. Nullopt when a read fails: a package
  // whose sensor went may be the hot one.
  std::optional<double> ReadHottest();

  // The longest a single file took to read in the last reading: a sensor
  // behind a slow bus shows here, and a thread preempted over a loop of
  // fast reads does not.
  std::chrono::steady_clock::duration slowest_read() const { return slowest_read_; }

  // The number of files opened.
  size_t size() const { return inputs_.size(); }

 private:
  struct OpenInput {
    int fd = -1;
    double celsius = 0;  // as last read
  };

  void Close();
  bool ReadInput(size_t index);

  std::vector<OpenInput> inputs_;
  size_t hottest_ = 0;  // the input that held the hottest reading
  size_t next_ = 0;     // where the next reading's turn starts
  bool read_all_ = false;
  std::chrono::steady_clock::duration slowest_read_{};
};

}  // namespace win16
