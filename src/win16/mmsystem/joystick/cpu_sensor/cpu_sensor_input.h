// One temperature input in sysfs, and what makes it that input: the chip's
// name or the zone's type and the input's label. hwmon and zone numbers are
// handed out afresh when a driver is reloaded or a machine resumes, so a path
// alone may come to name another device; the input is only read while its
// chip and label are still the ones it was found with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace win16 {

struct CpuSensorInput {
  std::filesystem::path file;        // the temperature, in millidegrees Celsius
  std::string description;           // for the user: "coretemp Package id 0"
  std::filesystem::path owner_file;  // the chip's `name` or the zone's `type`; empty: none
  std::string owner;                 // what it held when the input was found
  std::filesystem::path label_file;  // the input's label; empty: it has none
  std::string label;                 // what it held when the input was found

  bool operator==(const CpuSensorInput&) const = default;
};

// The input `file` of the hwmon chip in `chip_dir` (temp<n>_input), named
// and labelled as the chip says now.
CpuSensorInput CpuSensorHwmonInput(const std::filesystem::path& chip_dir, const std::string& chip,
                                   const std::filesystem::path& file);

// Every temp<n>_input of the chip in `chip_dir` named `chip`, in number
// order, whether or not it reads.
std::vector<CpuSensorInput> CpuSensorHwmonInputs(const std::filesystem::path& chip_dir,
                                                 const std::string& chip);

// The temperature of the thermal zone in `zone_dir` of type `type`.
CpuSensorInput CpuSensorZoneInput(const std::filesystem::path& zone_dir, const std::string& type);

// Degrees Celsius the input holds, or nullopt when it cannot be read, holds
// no number, or its chip or label are no longer what they were.
std::optional<double> CpuSensorRead(const CpuSensorInput& input);

// The input a user named by path: an hwmon temp<n>_input or a thermal
// zone's temp that holds a temperature now. Otherwise nullopt, and *why
// says in one line what is wrong with the path.
std::optional<CpuSensorInput> CpuSensorIdentify(const std::filesystem::path& file,
                                                std::string* why);

// True when the file's name is that of a sysfs temperature file.
bool CpuSensorIsTemperatureFileName(const std::filesystem::path& file);

// The same input after its device left and came back, perhaps under
// another number: the input itself while it still reads, else the first
// chip under `sysfs_root`/class/hwmon with its name and an input with its
// label (or, unlabelled, its file name), or the first zone of its type.
std::optional<CpuSensorInput> CpuSensorFindAgain(const std::filesystem::path& sysfs_root,
                                                 const CpuSensorInput& input);

}  // namespace win16
