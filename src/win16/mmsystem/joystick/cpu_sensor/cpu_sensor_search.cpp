// The order of preference, best first:
//   hwmon k10temp (AMD): "Tdie" where the kernel gives it (models whose Tctl
//     carries a fan-control offset), else "Tctl";
//   hwmon coretemp (Intel): "Package id 0";
//   hwmon zenpower (AMD, out-of-tree): "Tdie", else "Tctl";
//   hwmon cpu_thermal (ARM boards): its only input;
//   thermal zones by type: x86_pkg_temp, cpu-thermal, and acpitz last, as
//     the ACPI zone often tracks the board rather than the processor.
// Among several chips of one kind the first in directory-name order wins.
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

namespace win16 {

namespace {

namespace fs = std::filesystem;

// Sysfs attributes are one short line; anything longer is not one of ours.
constexpr size_t kCpuSensorMaxFileSize = 128;

struct CpuSensorHwmonChoice {
  std::string_view chip;
  std::array<std::string_view, 2> labels;  // best first; none: temp1_input
};

constexpr CpuSensorHwmonChoice kCpuSensorHwmonOrder[] = {
    {"k10temp", {"Tdie", "Tctl"}},
    {"coretemp", {"Package id 0"}},
    {"zenpower", {"Tdie", "Tctl"}},
    {"cpu_thermal", {}},
};

constexpr std::string_view kCpuSensorZoneOrder[] = {"x86_pkg_temp", "cpu-thermal", "acpitz"};

// The file's text without surrounding white space, or nullopt if unreadable.
// Non-blocking, so an odd file in a test tree cannot hang the search.
std::optional<std::string> CpuSensorReadLine(const fs::path& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  char buffer[kCpuSensorMaxFileSize + 1];
  ssize_t n;
  do {
    n = read(fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  close(fd);
  if (n < 0 || static_cast<size_t>(n) > kCpuSensorMaxFileSize) return std::nullopt;
  std::string_view text(buffer, static_cast<size_t>(n));
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::string();
  size_t last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

// Entries of `dir` whose names start with `prefix`, in name order.
std::vector<fs::path> CpuSensorEntries(const fs::path& dir, std::string_view prefix) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<CpuSensorInput> CpuSensorUsable(fs::path file, std::string description) {
  if (!CpuSensorReadCelsius(file)) return std::nullopt;
  return CpuSensorInput{std::move(file), std::move(description)};
}

std::optional<CpuSensorInput> CpuSensorFindInChip(const fs::path& chip_dir,
                                                  const CpuSensorHwmonChoice& choice) {
  if (choice.labels[0].empty()) {
    return CpuSensorUsable(chip_dir / "temp1_input", std::string(choice.chip));
  }
  std::vector<fs::path> label_files = CpuSensorEntries(chip_dir, "temp");
  for (std::string_view wanted : choice.labels) {
    if (wanted.empty()) break;
    for (const fs::path& label_file : label_files) {
      constexpr std::string_view kLabelSuffix = "_label";
      std::string name = label_file.filename().string();
      if (!name.ends_with(kLabelSuffix) || CpuSensorReadLine(label_file) != wanted) continue;
      std::string input = name.substr(0, name.size() - kLabelSuffix.size()) + "_input";
      auto found =
          CpuSensorUsable(chip_dir / input, std::string(choice.chip) + " " + std::string(wanted));
      if (found) return found;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CpuSensorInput> CpuSensorFind(const fs::path& sysfs_root) {
  std::vector<fs::path> chips = CpuSensorEntries(sysfs_root / "class" / "hwmon", "hwmon");
  for (const CpuSensorHwmonChoice& choice : kCpuSensorHwmonOrder) {
    for (const fs::path& chip_dir : chips) {
      if (CpuSensorReadLine(chip_dir / "name") != choice.chip) continue;
      if (auto found = CpuSensorFindInChip(chip_dir, choice)) return found;
    }
  }
  std::vector<fs::path> zones = CpuSensorEntries(sysfs_root / "class" / "thermal", "thermal_zone");
  for (std::string_view type : kCpuSensorZoneOrder) {
    for (const fs::path& zone_dir : zones) {
      if (CpuSensorReadLine(zone_dir / "type") != type) continue;
      if (auto found = CpuSensorUsable(zone_dir / "temp", "thermal zone " + std::string(type))) {
        return found;
      }
    }
  }
  return std::nullopt;
}

std::optional<double> CpuSensorReadCelsius(const fs::path& file) {
  std::optional<std::string> text = CpuSensorReadLine(file);
  if (!text || text->empty()) return std::nullopt;
  int64_t millidegrees = 0;
  const char* end = text->data() + text->size();
  auto [stop, error] = std::from_chars(text->data(), end, millidegrees);
  if (error != std::errc() || stop != end) return std::nullopt;
  return static_cast<double>(millidegrees) / 1000;
}

}  // namespace win16
