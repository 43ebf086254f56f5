/*
 * Describes temperature files so that each is read only while it still belongs to the same device.
 * An input carries its file together with the owner text, and for hwmon the label, found beside it
 * when it was described. CpuSensorRead compares these with the files again before it takes a
 * temperature. When that fails, CpuSensorFindAgain uses the same texts to look for the device
 * under another hwmon or zone number.
 */
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_input.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_sysfs.h"

namespace win16 {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInputSuffix = "_input";
constexpr std::string_view kZoneTemperature = "temp";

// Accepts temp3_input, but not temp_input or temp3_max. No ending of "temp" begins "_input", so a
// name that passes the first test has at least ten characters and the length below cannot wrap.
// The cast is needed because isdigit is undefined for negative char values.
bool IsHwmonInputName(std::string_view name) {
  constexpr std::string_view kPrefix = "temp";
  if (!name.starts_with(kPrefix) || !name.ends_with(kInputSuffix)) return false;
  std::string_view number =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kInputSuffix.size());
  return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// temp3_input -> temp3
std::string InputStem(const fs::path& file) {
  std::string name = file.filename().string();
  return name.substr(0, name.size() - kInputSuffix.size());
}

// An empty path means there is nothing to check, and passes. A file that cannot be read gives no
// line, which differs from every expected text, even an empty one, so a device that has gone fails
// here.
bool StillSays(const fs::path& file, const std::string& expected) {
  return file.empty() || CpuSensorReadLine(file) == expected;
}

// A temperature file with nothing beside it saying whose it is.
CpuSensorInput CpuSensorLoneInput(const fs::path& file) {
  CpuSensorInput input;
  input.file = file;
  input.description = "temperature file";
  return input;
}

std::optional<CpuSensorInput> CpuSensorFindHwmonAgain(const fs::path& sysfs_root,
                                                      const CpuSensorInput& lost) {
  for (const fs::path& chip_dir : CpuSensorList(sysfs_root / "class" / "hwmon", "hwmon")) {
    if (CpuSensorReadLine(chip_dir / "name") != lost.owner) continue;
    // Without a label, only the file name tells the chip's inputs apart, so temp2_input is sought
    // as temp2_input again. One that now has a label is not the input that was lost.
    if (lost.label_file.empty()) {
      CpuSensorInput input =
          CpuSensorHwmonInput(chip_dir, lost.owner, chip_dir / lost.file.filename());
      if (input.label_file.empty() && CpuSensorRead(input)) return input;
      continue;
    }
    // A labelled input is known by its label alone, so it is found even if it moved from
    // temp1_input to temp3_input.
    for (CpuSensorInput& input : CpuSensorHwmonInputs(chip_dir, lost.owner)) {
      if (input.label == lost.label && CpuSensorRead(input)) return std::move(input);
    }
  }
  return std::nullopt;
}

std::optional<CpuSensorInput> CpuSensorFindZoneAgain(const fs::path& sysfs_root,
                                                     const CpuSensorInput& lost) {
  for (const fs::path& zone_dir : CpuSensorList(sysfs_root / "class" / "thermal", "thermal_zone")) {
    // Where several zones share a type, the first one that gives a temperature is taken.
    if (CpuSensorReadLine(zone_dir / "type") != lost.owner) continue;
    CpuSensorInput input = CpuSensorZoneInput(zone_dir, lost.owner);
    if (CpuSensorRead(input)) return input;
  }
  return std::nullopt;
}

}  // namespace

// The file's name must end in _input, as InputStem cuts that many characters off unchecked.
// Without a label the description falls back on the stem: chip k10temp with temp1_input gives
// "k10temp temp1".
CpuSensorInput CpuSensorHwmonInput(const fs::path& chip_dir, const std::string& chip,
                                   const fs::path& file) {
  CpuSensorInput input;
  input.file = file;
  input.owner_file = chip_dir / "name";
  input.owner = chip;
  const std::string stem = InputStem(file);
  fs::path label_file = chip_dir / (stem + "_label");
  std::error_code error;
  if (fs::exists(label_file, error)) {
    input.label_file = label_file;
    // An unreadable label matches no label, and the input never reads.
    input.label = CpuSensorReadLine(label_file).value_or(std::string());
  }
  input.description = chip + " " + (input.label.empty() ? stem : input.label);
  return input;
}

std::vector<CpuSensorInput> CpuSensorHwmonInputs(const fs::path& chip_dir,
                                                 const std::string& chip) {
  std::vector<CpuSensorInput> inputs;
  for (const fs::path& file : CpuSensorList(chip_dir, "temp")) {
    // Limits and labels such as temp1_max and temp1_label share the prefix, so the whole name is
    // checked.
    if (IsHwmonInputName(file.filename().string())) {
      inputs.push_back(CpuSensorHwmonInput(chip_dir, chip, file));
    }
  }
  return inputs;
}

CpuSensorInput CpuSensorZoneInput(const fs::path& zone_dir, const std::string& type) {
  CpuSensorInput input;
  input.file = zone_dir / kZoneTemperature;
  input.description = "thermal zone " + type;
  input.owner_file = zone_dir / "type";
  input.owner = type;
  return input;
}

// The owner and label are checked on each read, since the kernel may give a freed hwmon or zone
// number to another device, whose temperature would otherwise pass for this one's.
std::optional<double> CpuSensorRead(const CpuSensorInput& input) {
  if (!StillSays(input.owner_file, input.owner) || !StillSays(input.label_file, input.label)) {
    return std::nullopt;
  }
  return CpuSensorReadCelsius(input.file);
}

bool CpuSensorIsTemperatureFileName(const fs::path& file) {
  std::string name = file.filename().string();
  return name == kZoneTemperature || IsHwmonInputName(name);
}

std::optional<CpuSensorInput> CpuSensorIdentify(const fs::path& file, std::string* why) {
  const std::string path = file.string();
  if (!CpuSensorIsTemperatureFileName(file)) {
    *why =
        path + " is not a sysfs temperature file (an hwmon temp<n>_input or a thermal zone's temp)";
    return std::nullopt;
  }
  std::error_code error;
  fs::file_status status = fs::status(file, error);
  if (error) {
    *why = "cannot read temperature file " + path + ": " + error.message();
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    *why = path + " is not a sysfs temperature file (it is not a regular file)";
    return std::nullopt;
  }
  const fs::path dir = file.parent_path();
  const bool zone = file.filename() == kZoneTemperature;
  std::optional<std::string> owner = CpuSensorReadLine(dir / (zone ? "type" : "name"));
  CpuSensorInput input;
  // With no owner file recorded, a lone input skips the identity checks in CpuSensorRead, and
  // CpuSensorFindAgain can only retry its own path.
  if (!owner || owner->empty()) {
    input = CpuSensorLoneInput(file);
  } else {
    input = zone ? CpuSensorZoneInput(dir, *owner) : CpuSensorHwmonInput(dir, *owner, file);
  }
  // One trial read, through the same checks that later reads make, so an input returned from here
  // has given a temperature at least once.
  if (!CpuSensorRead(input)) {
    *why = path + " holds no temperature (a whole number of millidegrees Celsius)";
    return std::nullopt;
  }
  return input;
}

std::optional<CpuSensorInput> CpuSensorFindAgain(const fs::path& sysfs_root,
                                                 const CpuSensorInput& input) {
  // The old path comes first, as the device may have come back under its old number.
  if (CpuSensorRead(input)) return input;
  if (input.owner_file.empty()) return std::nullopt;  // nothing to know it by elsewhere
  if (input.file.filename() == kZoneTemperature) return CpuSensorFindZoneAgain(sysfs_root, input);
  return CpuSensorFindHwmonAgain(sysfs_root, input);
}

}  // namespace win16
