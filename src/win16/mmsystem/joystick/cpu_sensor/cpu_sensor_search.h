// Finds the machine's processor temperature in sysfs: hwmon chips by their
// `name` and inputs by their labels, thermal zones by their `type`, never by
// number (numbers change between boots). Reads; never writes or waits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_input.h"

namespace win16 {

// What a choice measures, best first.
enum class CpuSensorKind {
  kProcessorChip,  // a processor's own hwmon driver: coretemp, k10temp, ...
  kProcessorZone,  // a thermal zone of the processor or the SoC, or its hwmon
  kBoard,          // the ACPI zone, which mostly follows the mainboard
};

// The sensor to read: the hottest of its inputs counts, at every reading,
// so the package or core running hottest is the one shown.
struct CpuSensorChoice {
  CpuSensorKind kind = CpuSensorKind::kProcessorChip;
  std::vector<CpuSensorInput> inputs;  // in number order

  bool operator==(const CpuSensorChoice&) const = default;
};

// The best sensor under `sysfs_root` (normally /sys) whose inputs read as
// temperatures right now, or nullopt when there is none.
std::optional<CpuSensorChoice> CpuSensorFind(const std::filesystem::path& sysfs_root);

// Which inputs the choice reads and where, in one line for the user:
// "coretemp Package id 0 (/sys/class/hwmon/hwmon3/temp1_input)".
std::string CpuSensorWhere(const CpuSensorChoice& choice);

}  // namespace win16
