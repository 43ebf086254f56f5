// The order of preference, best first; the first kind the machine has is
// read, and within it every chip or zone counts (one per package on most
// machines with several), the hottest winning:
//   1. A processor's own hwmon driver:
//      coretemp (Intel): every "Package id N", else every "Core N" (older
//        models have no package sensor);
//      k10temp (AMD): "Tdie" where the kernel gives it (models whose Tctl
//        carries a fan-control offset), else "Tctl", else the unlabelled
//        temp1 of models before Zen;
//      zenpower (AMD, out of tree): "Tdie", else "Tctl";
//      k8temp (Athlon 64, Opteron) and via_cputemp (VIA, a chip per core):
//        every input.
//   2. The processor's or the SoC's thermal zones: x86_pkg_temp, and every
//      type whose first word is cpu, soc, bigcore or littlecore, numbered or
//      not (cpu-thermal, cpu0-thermal, soc-thermal, bigcore0-thermal,
//      soc_dts0); with the hwmon chips the thermal core makes of such zones
//      (cpu_thermal, cpu0_thermal, soc_thermal), read in their place.
//   3. The ACPI zone acpitz, which mostly follows the mainboard.
// Nothing else: graphics cards, disks, network cards, memory, batteries and
// chipsets have sensors of their own, and none of them is the processor.
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string_view>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_sysfs.h"

namespace win16 {

namespace {

namespace fs = std::filesystem;

// Inputs read together at most, each a file kept open: the cores of the
// biggest machines that have no package sensor, well inside the usual
// limit of 1024 open files.
constexpr size_t kCpuSensorMaxInputs = 512;

enum class CpuSensorPick {
  kNone,         // end of the list
  kLabel,        // the inputs labelled `text`
  kLabelPrefix,  // the inputs whose label starts with `text`
  kUnlabelled,   // the input `text` (temp1), when it has no label
  kEvery,        // every input
};

struct CpuSensorInputRule {
  CpuSensorPick pick = CpuSensorPick::kNone;
  std::string_view text;
};

struct CpuSensorChipRule {
  std::string_view chip;
  std::array<CpuSensorInputRule, 3> inputs;  // the first that finds inputs that read wins
};

constexpr CpuSensorChipRule kCpuSensorProcessorChips[] = {
    {"coretemp",
     {{{CpuSensorPick::kLabelPrefix, "Package id "}, {CpuSensorPick::kLabelPrefix, "Core "}}}},
    {"k10temp",
     {{{CpuSensorPick::kLabel, "Tdie"},
       {CpuSensorPick::kLabel, "Tctl"},
       {CpuSensorPick::kUnlabelled, "temp1"}}}},
    {"zenpower", {{{CpuSensorPick::kLabel, "Tdie"}, {CpuSensorPick::kLabel, "Tctl"}}}},
    {"k8temp", {{{CpuSensorPick::kEvery, {}}}}},
    {"via_cputemp", {{{CpuSensorPick::kEvery, {}}}}},
};

constexpr CpuSensorInputRule kCpuSensorEveryInput[] = {{CpuSensorPick::kEvery, {}}};

constexpr std::string_view kCpuSensorProcessorWords[] = {"cpu", "soc", "bigcore", "littlecore"};

// A chip folder and its name, or a zone folder and its type.
struct CpuSensorNamed {
  fs::path dir;
  std::string name;
};

std::vector<CpuSensorNamed> CpuSensorNamedEntries(const fs::path& dir, std::string_view prefix,
                                                  const char* name_file) {
  std::vector<CpuSensorNamed> found;
  for (const fs::path& entry : CpuSensorList(dir, prefix)) {
    // An entry whose name cannot be read cannot be known, so is passed over.
    std::optional<std::string> name = CpuSensorReadLine(entry / name_file);
    if (name && !name->empty()) found.push_back({entry, std::move(*name)});
  }
  return found;
}

bool CpuSensorMatches(const CpuSensorInput& input, const CpuSensorInputRule& rule) {
  const bool labelled = !input.label_file.empty();
  switch (rule.pick) {
    case CpuSensorPick::kLabel:
      return labelled && input.label == rule.text;
    case CpuSensorPick::kLabelPrefix:
      return labelled && input.label.starts_with(rule.text);
    case CpuSensorPick::kUnlabelled:
      return !labelled && input.file.filename() == std::string(rule.text) + "_input";
    case CpuSensorPick::kEvery:
      return true;
    case CpuSensorPick::kNone:
      return false;
  }
  return false;
}

std::vector<CpuSensorInput> CpuSensorPickInputs(const CpuSensorNamed& chip,
                                                std::span<const CpuSensorInputRule> rules) {
  const std::vector<CpuSensorInput> inputs = CpuSensorHwmonInputs(chip.dir, chip.name);
  for (const CpuSensorInputRule& rule : rules) {
    if (rule.pick == CpuSensorPick::kNone) break;
    std::vector<CpuSensorInput> picked;
    for (const CpuSensorInput& input : inputs) {
      if (CpuSensorMatches(input, rule) && CpuSensorRead(input)) picked.push_back(input);
    }
    if (!picked.empty()) return picked;
  }
  return {};
}

void CpuSensorAppend(std::vector<CpuSensorInput>& to, std::vector<CpuSensorInput> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::vector<CpuSensorInput> CpuSensorProcessorChipInputs(std::span<const CpuSensorNamed> chips) {
  std::vector<CpuSensorInput> found;
  for (const CpuSensorNamed& chip : chips) {
    for (const CpuSensorChipRule& rule : kCpuSensorProcessorChips) {
      if (chip.name == rule.chip) CpuSensorAppend(found, CpuSensorPickInputs(chip, rule.inputs));
    }
  }
  return found;
}

bool CpuSensorNamesProcessor(std::string_view type) {
  if (type == "x86_pkg_temp") return true;
  std::string word(type.substr(0, type.find_first_of("-_ ")));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  while (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back()))) word.pop_back();
  return std::find(std::begin(kCpuSensorProcessorWords), std::end(kCpuSensorProcessorWords),
                   word) != std::end(kCpuSensorProcessorWords);
}

bool CpuSensorNamesBoard(std::string_view type) { return type == "acpitz"; }

// The name the thermal core gives the hwmon chip that shows zones of `type`.
std::string CpuSensorHwmonNameOfZone(std::string_view type) {
  std::string name(type);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

// Zones whose type `takes`, and the hwmon chips made of them; a zone whose
// chip is read is not read again.
std::vector<CpuSensorInput> CpuSensorZoneInputs(std::span<const CpuSensorNamed> chips,
                                                std::span<const CpuSensorNamed> zones,
                                                bool (*takes)(std::string_view)) {
  std::vector<CpuSensorInput> found;
  std::vector<std::string> chips_read;
  for (const CpuSensorNamed& chip : chips) {
    if (!takes(chip.name)) continue;
    std::vector<CpuSensorInput> picked = CpuSensorPickInputs(chip, kCpuSensorEveryInput);
    if (picked.empty()) continue;
    CpuSensorAppend(found, std::move(picked));
    chips_read.push_back(chip.name);
  }
  for (const CpuSensorNamed& zone : zones) {
    if (!takes(zone.name)) continue;
    if (std::find(chips_read.begin(), chips_read.end(), CpuSensorHwmonNameOfZone(zone.name)) !=
        chips_read.end()) {
      continue;
    }
    CpuSensorInput input = CpuSensorZoneInput(zone.dir, zone.name);
    if (CpuSensorRead(input)) found.push_back(std::move(input));
  }
  return found;
}

constexpr CpuSensorKind kCpuSensorKinds[] = {CpuSensorKind::kProcessorChip,
                                             CpuSensorKind::kProcessorZone, CpuSensorKind::kBoard};

std::vector<CpuSensorInput> CpuSensorInputsOfKind(CpuSensorKind kind,
                                                  std::span<const CpuSensorNamed> chips,
                                                  std::span<const CpuSensorNamed> zones) {
  switch (kind) {
    case CpuSensorKind::kProcessorChip:
      return CpuSensorProcessorChipInputs(chips);
    case CpuSensorKind::kProcessorZone:
      return CpuSensorZoneInputs(chips, zones, CpuSensorNamesProcessor);
    case CpuSensorKind::kBoard:
      return CpuSensorZoneInputs(chips, zones, CpuSensorNamesBoard);
  }
  return {};
}

}  // namespace

std::optional<CpuSensorChoice> CpuSensorFind(const fs::path& sysfs_root) {
  const std::vector<CpuSensorNamed> chips =
      CpuSensorNamedEntries(sysfs_root / "class" / "hwmon", "hwmon", "name");
  const std::vector<CpuSensorNamed> zones =
      CpuSensorNamedEntries(sysfs_root / "class" / "thermal", "thermal_zone", "type");
  for (CpuSensorKind kind : kCpuSensorKinds) {
    std::vector<CpuSensorInput> inputs = CpuSensorInputsOfKind(kind, chips, zones);
    if (inputs.empty()) continue;
    if (inputs.size() > kCpuSensorMaxInputs) inputs.resize(kCpuSensorMaxInputs);
    return CpuSensorChoice{kind, std::move(inputs)};
  }
  return std::nullopt;
}

std::string CpuSensorWhere(const CpuSensorChoice& choice) {
  std::string where = choice.inputs.size() > 1 ? "the hottest of " : "";
  for (size_t i = 0; i < choice.inputs.size(); ++i) {
    if (i > 0) where += ", ";
    where += choice.inputs[i].description + " (" + choice.inputs[i].file.string() + ")";
  }
  return where;
}

}  // namespace win16
