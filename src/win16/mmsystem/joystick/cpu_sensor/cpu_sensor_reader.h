// Reads a chosen sensor, reading after reading, and when it has gone looks
// for it again, less and less often down to one search every few seconds,
// until it comes back: a chip whose driver is reloaded, or that returns from
// a suspend under another hwmon number. Runs wherever it is called: the
// poll itself, or the worker of a sensor that reads slowly.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_open_inputs.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"

namespace win16 {

// Finds the sensor again once it has gone; nullopt while it is away.
using CpuSensorFinder = std::function<std::optional<CpuSensorChoice>()>;

class CpuSensorReader {
 public:
  CpuSensorReader(CpuSensorChoice choice, CpuSensorFinder find_again);

  // Opens the choice's files; false when they will not open.
  bool Open();

  // Degrees Celsius now, or nullopt while the sensor cannot be read. A
  // failed read is followed by a search at once, which checks the chips'
  // names and the inputs' labels again; while the sensor stays away, later
  // calls search only when the next search is due.
  std::optional<double> Read();

  // The longest a single file took to read in the last Read.
  std::chrono::steady_clock::duration SlowestRead() const { return files_.slowest_read(); }

 private:
  std::optional<double> Lose(std::chrono::steady_clock::time_point now);
  std::optional<double> Search(std::chrono::steady_clock::time_point now);
  bool Adopt(CpuSensorChoice found);

  CpuSensorChoice choice_;
  CpuSensorFinder find_again_;
  CpuSensorOpenInputs files_;
  bool lost_ = false;                                      // searching
  size_t searches_ = 0;                                    // since the sensor went
  size_t widest_ = 0;                                      // the most inputs it has had
  std::chrono::steady_clock::time_point next_search_{};    // while lost
  std::chrono::steady_clock::time_point next_widening_{};  // for inputs that went
};

}  // namespace win16
