// Reads a sensor too slow for the poll (an ACPI zone can take a tenth of a
// second, a broken one never answers) on a thread of its own, one reading
// ahead: each poll takes the reading the last one asked for and asks for the
// next, so the GUI thread never waits on the sensor.
#pragma once

#include <memory>
#include <optional>
#include <thread>

namespace win16 {

class CpuSensorReader;

class CpuSensorWorker {
 public:
  // Takes the reader over; `latest` is the reading it gave last.
  CpuSensorWorker(std::unique_ptr<CpuSensorReader> reader, std::optional<double> latest);
  // Joins the thread, unless it is still waiting on the sensor: it is then
  // left to end on its own once the read returns, so closing never hangs on
  // a sensor that does not answer.
  ~CpuSensorWorker();
  CpuSensorWorker(const CpuSensorWorker&) = delete;
  CpuSensorWorker& operator=(const CpuSensorWorker&) = delete;

  // The reading last finished, and the next one asked for unless one is
  // under way. Nullopt while a reading has been under way too long: the
  // sensor no longer answers, and an old reading is not shown as new.
  std::optional<double> Take();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace win16
