/*
 * Gathers what a program is told about a chosen sensor: words naming its inputs, and limits read
 * from sysfs. An input's file name decides whether its limits come from files beside an hwmon
 * input or from a thermal zone's trip points. Both sources leave an unknown limit empty, and Lower
 * folds the known ones together, first within a zone and then across the inputs.
 */
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_facts.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_sysfs.h"

namespace win16 {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInputSuffix = "_input";
constexpr int kMaxTripPoints = 32;  // zones have a handful; the list is not read past this

// A 0 let through would win in Lower and hide the real limits.
std::optional<double> CpuSensorLimitIn(const fs::path& file) {
  std::optional<double> celsius = CpuSensorReadCelsius(file);
  if (!celsius || *celsius <= 0) return std::nullopt;
  return celsius;
}

// Empty means no limit is known, so a fold can start from empty: empty and 100 give 100, and 100
// and 90 give 90.
std::optional<double> Lower(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

CpuSensorLimits CpuSensorHwmonLimits(const fs::path& input_file) {
  const std::string name = input_file.filename().string();
  // temp1_input becomes temp1. The caller has checked that the name is longer than the suffix, so
  // the subtraction cannot wrap.
  const std::string stem = name.substr(0, name.size() - kInputSuffix.size());
  const fs::path chip_dir = input_file.parent_path();
  CpuSensorLimits limits;
  limits.max = CpuSensorLimitIn(chip_dir / (stem + "_max"));
  limits.critical = CpuSensorLimitIn(chip_dir / (stem + "_crit"));
  if (!limits.critical) limits.critical = CpuSensorLimitIn(chip_dir / (stem + "_emergency"));
  return limits;
}

CpuSensorLimits CpuSensorZoneLimits(const fs::path& zone_dir) {
  CpuSensorLimits limits;
  std::optional<double> hot;
  for (int n = 0; n < kMaxTripPoints; ++n) {
    const std::string trip = "trip_point_" + std::to_string(n);
    std::optional<std::string> type = CpuSensorReadLine(zone_dir / (trip + "_type"));
    // The first number without a readable type ends the list, even if higher numbers exist.
    if (!type) break;
    std::optional<double> celsius = CpuSensorLimitIn(zone_dir / (trip + "_temp"));
    if (*type == "passive") limits.max = Lower(limits.max, celsius);
    if (*type == "hot") hot = Lower(hot, celsius);
    if (*type == "critical") limits.critical = Lower(limits.critical, celsius);
  }
  // Decided only after the loop, since a critical point may follow a hot one.
  if (!limits.critical) limits.critical = hot;
  return limits;
}

}  // namespace

CpuSensorLimits CpuSensorReadLimits(const CpuSensorInput& input) {
  const std::string name = input.file.filename().string();
  if (name.size() > kInputSuffix.size() && name.ends_with(kInputSuffix)) {
    return CpuSensorHwmonLimits(input.file);
  }
  if (name == "temp") return CpuSensorZoneLimits(input.file.parent_path());
  return {};
}

JoystickFacts CpuSensorFacts(const CpuSensorChoice& choice) {
  JoystickFacts facts;
  facts.words = choice.inputs.size() > 1 ? "the hottest of " : "";
  for (size_t i = 0; i < choice.inputs.size(); ++i) {
    if (i > 0) facts.words += "; ";
    facts.words += choice.inputs[i].description + ", " + choice.inputs[i].file.string();
    const CpuSensorLimits limits = CpuSensorReadLimits(choice.inputs[i]);
    facts.max_celsius = Lower(facts.max_celsius, limits.max);
    facts.critical_celsius = Lower(facts.critical_celsius, limits.critical);
  }
  return facts;
}

}  // namespace win16
