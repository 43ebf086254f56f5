// The CPU sensor's search and reading against fixture sysfs trees laid out
// as the kernel's hwmon and thermal drivers lay them out.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_driver.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_input.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_open_inputs.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_sysfs.h"
#include "win16/mmsystem/joystick/cpu_sensor_test_support.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"

namespace {

namespace fs = std::filesystem;
using joytest::PollUntilCelsius;
using joytest::PollUntilSilent;
using joytest::ShowsCelsius;
using joytest::SysfsFixture;
using win16::CpuSensorKind;

// One made-up machine and the choice the search must make on it. ExpectChoice builds the tree,
// runs the search and compares the rest of the row with what came back, so a new machine needs
// only a new row and no new code.
struct Machine {
  const char* name;
  // Fills an empty tree. Chip and zone numbers are picked by hand here, so a builder must not use
  // one twice.
  std::function<void(SysfsFixture&)> build;
  CpuSensorKind kind;
  // Compared as a whole list, so the order counts as well as the members: files stand by chip,
  // zone and input number, with hwmon2 ahead of hwmon10.
  std::vector<const char*> inputs;  // read, relative to the root; none: no sensor
  // In whole degrees and fractions, while the builders write millidegrees: 61250 in a file is
  // 61.25 here. Not looked at when the input list is empty.
  double celsius;                   // the hottest of them
};

// The graphics card, disk, network card, memory, battery and chipset
// sensors a machine may have besides its processor's.
void AddOtherSensors(SysfsFixture& f, int first_chip, int first_zone) {
  // These take nine chip numbers from first_chip on and six zone numbers from first_zone on. A
  // caller passes the first numbers its own machine leaves free: with 4 and 2 the decoys become
  // hwmon4 to hwmon12 and thermal_zone2 to thermal_zone7.
  const char* chips[] = {"amdgpu",  "nouveau", "nvme", "drivetemp",     "iwlwifi_1",
                         "spd5118", "jc42",    "BAT0", "pch_cannonlake"};
  // At 99 degrees a decoy is hotter than any processor in the table, so one that slipped into the
  // choice would also spoil the hottest reading, not just the list of files.
  for (const char* chip : chips) SysfsFixture::Input(f.Chip(first_chip++, chip), 1, "", "99000");
  // The zones read 98, one less than the chips, so a wrong temperature in a failure tells which of
  // the two kinds was let in.
  const char* zones[] = {"gpu-thermal", "ddr-thermal", "battery",
                         "pch_skylake", "iwlwifi_1",   "INT3400 Thermal"};
  for (const char* zone : zones) f.Zone(first_zone++, zone, "98000");
}

// Rows do not depend on one another, as each gets a folder of its own. Many hold a bystander that
// is hotter, or has a lower number, than the right sensor, so that neither taking the first found
// nor taking the hottest of everything would pass.
const Machine kMachines[] = {
    {"Intel desktop: coretemp's package, not a core, nor anything else",
     [](SysfsFixture& f) {
       fs::path chip = f.Chip(3, "coretemp");
       f.Input(chip, 1, "Package id 0", "52000");
       f.Input(chip, 2, "Core 0", "50000");
       // Hotter than the package on purpose: the hottest of all the chip's inputs would be 55, but
       // the package alone gives the expected 52.
       f.Input(chip, 3, "Core 1", "55000");
       f.Input(f.Chip(0, "acpitz"), 1, "", "27800");
       f.Zone(0, "acpitz", "27800");
       // The same package seen through the thermal driver, at the same 52 degrees. Only the
       // expected kind and file show that the hwmon chip goes before the zone.
       f.Zone(1, "x86_pkg_temp", "52000");
       AddOtherSensors(f, 4, 2);
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon3/temp1_input"},
     52},
    {"Intel Core 2: no package sensor, the hottest core",
     [](SysfsFixture& f) {
       // Inputs begin at temp2 and nothing is labelled as a package, so both cores are taken and
       // the hotter, 46, is the reading.
       fs::path chip = f.Chip(1, "coretemp");
       f.Input(chip, 2, "Core 0", "41000");
       f.Input(chip, 3, "Core 1", "46000");
       f.Zone(0, "acpitz", "30000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon1/temp2_input", "class/hwmon/hwmon1/temp3_input"},
     46},
    {"Intel Core 2 on an older kernel: a coretemp chip per core",
     [](SysfsFixture& f) {
       // With one core on each chip, stopping at the first coretemp chip would give 44; the cores
       // of both chips have to be gathered to reach 47.
       f.Input(f.Chip(0, "coretemp"), 1, "Core 0", "44000");
       f.Input(f.Chip(1, "coretemp"), 1, "Core 1", "47000");
       f.Input(f.Chip(2, "acpitz"), 1, "", "40000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon0/temp1_input", "class/hwmon/hwmon1/temp1_input"},
     47},
    {"two-socket Xeon: both packages, hwmon10 after hwmon2, the hotter wins",
     [](SysfsFixture& f) {
       fs::path first = f.Chip(2, "coretemp");
       f.Input(first, 1, "Package id 0", "61000");
       // The hottest value in this tree, yet unused: each socket has its package sensor, and the
       // answer is the larger of 61 and 58.
       f.Input(first, 2, "Core 0", "63000");
       // As text "hwmon10" sorts ahead of "hwmon2", so the expected list holds only if the numbers
       // are compared as numbers.
       fs::path second = f.Chip(10, "coretemp");
       f.Input(second, 1, "Package id 1", "58000");
       f.Input(second, 12, "Core 10", "59000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon2/temp1_input", "class/hwmon/hwmon10/temp1_input"},
     61},
    {"many-core Intel without its package sensor: temp10 after temp9",
     [](SysfsFixture& f) {
       fs::path chip = f.Chip(0, "coretemp");
       // Core n goes to temp(n+2) at 40+n degrees, so the files run from temp2 to temp11 and the
       // last, core 9, is the hottest at 49.
       for (int core = 0; core < 10; ++core) {
         f.Input(chip, core + 2, "Core " + std::to_string(core),
                 std::to_string(40000 + 1000 * core));
       }
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon0/temp2_input", "class/hwmon/hwmon0/temp3_input",
      "class/hwmon/hwmon0/temp4_input", "class/hwmon/hwmon0/temp5_input",
      "class/hwmon/hwmon0/temp6_input", "class/hwmon/hwmon0/temp7_input",
      "class/hwmon/hwmon0/temp8_input", "class/hwmon/hwmon0/temp9_input",
      "class/hwmon/hwmon0/temp10_input", "class/hwmon/hwmon0/temp11_input"},
     49},
    {"Intel without coretemp loaded: the package's thermal zone",
     [](SysfsFixture& f) {
       f.Zone(0, "acpitz", "27800");
       f.Zone(1, "x86_pkg_temp", "51000");
       // The machine has no hwmon chip of its own, so the decoy chips start at 0, while its two
       // zones push the decoy zones to 2. A hwmon chip is preferred to a zone only when it is a
       // processor's.
       AddOtherSensors(f, 0, 2);
     },
     CpuSensorKind::kProcessorZone,
     {"class/thermal/thermal_zone1/temp"},
     51},
    {"AMD Zen: Tdie, as Tctl carries a fan-control offset",
     [](SysfsFixture& f) {
       // A graphics chip with a lower number, labelled inputs and higher readings than the
       // processor's 50: the chip's name has to rule it out.
       fs::path gpu = f.Chip(1, "amdgpu");
       f.Input(gpu, 1, "edge", "60000");
       f.Input(gpu, 2, "junction", "65000");
       fs::path chip = f.Chip(2, "k10temp");
       // Here the offset is 27 degrees. Reading both inputs and keeping the hotter would show 77
       // in place of 50, so Tdie has to replace Tctl and not join it.
       f.Input(chip, 1, "Tctl", "77000");
       f.Input(chip, 2, "Tdie", "50000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon2/temp2_input"},
     50},
    {"AMD Zen 3: Tctl, not the CCDs",
     [](SysfsFixture& f) {
       fs::path chip = f.Chip(3, "k10temp");
       f.Input(chip, 1, "Tctl", "61250");
       f.Input(chip, 3, "Tccd1", "58000");
       // Hotter than Tctl, so a search that took the CCD inputs along would read 63 and not 61.25.
       f.Input(chip, 4, "Tccd2", "63000");
       AddOtherSensors(f, 4, 0);
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon3/temp1_input"},
     61.25},
    {"AMD before Zen: k10temp's unlabelled temp1, not the board or the card",
     [](SysfsFixture& f) {
       f.Input(f.Chip(0, "radeon"), 1, "", "62000");
       // An input without a label is accepted for this chip. PassesOverWhatDoesNotRead has the
       // other half of the rule: a temp1 labelled Tccd1 is not.
       f.Input(f.Chip(1, "k10temp"), 1, "", "45500");
       f.Zone(0, "acpitz", "30000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon1/temp1_input"},
     45.5},
    {"two-socket Opteron: a k10temp chip per node",
     [](SysfsFixture& f) {
       // Neither node has a label to tell it apart, so both files are wanted, and the second
       // node's 52 wins.
       f.Input(f.Chip(0, "k10temp"), 1, "", "48000");
       f.Input(f.Chip(1, "k10temp"), 1, "", "52000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon0/temp1_input", "class/hwmon/hwmon1/temp1_input"},
     52},
    {"Athlon 64 X2: every k8temp input, the hottest",
     [](SysfsFixture& f) {
       fs::path chip = f.Chip(0, "k8temp");
       f.Input(chip, 1, "", "41000");
       // There is no temp2, so the search must not stop counting at the first number that is
       // missing.
       f.Input(chip, 3, "", "44000");
       f.Zone(0, "acpitz", "36000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon0/temp1_input", "class/hwmon/hwmon0/temp3_input"},
     44},
    {"zenpower in k10temp's place: Tdie",
     [](SysfsFixture& f) {
       fs::path chip = f.Chip(1, "zenpower");
       f.Input(chip, 1, "Tdie", "52000");
       // Tctl and Tdie read the same 52 degrees, so the temperature cannot show which was picked;
       // the list of files does.
       f.Input(chip, 2, "Tctl", "52000");
       f.Input(chip, 3, "Tccd1", "49000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon1/temp1_input"},
     52},
    {"zenpower without Tdie: Tctl",
     [](SysfsFixture& f) { f.Input(f.Chip(0, "zenpower"), 1, "Tctl", "57000"); },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon0/temp1_input"},
     57},
    {"VIA Nano: a via_cputemp chip per core",
     [](SysfsFixture& f) {
       // Like the older coretemp layout: one chip for each core, both read, the hotter giving 40.
       f.Input(f.Chip(0, "via_cputemp"), 1, "Core 0", "38000");
       f.Input(f.Chip(1, "via_cputemp"), 1, "Core 1", "40000");
     },
     CpuSensorKind::kProcessorChip,
     {"class/hwmon/hwmon0/temp1_input", "class/hwmon/hwmon1/temp1_input"},
     40},
    {"Raspberry Pi: the cpu_thermal chip, not its zone over again",
     [](SysfsFixture& f) {
       // The file lies under hwmon, yet the expected kind is the zone's: the kind follows what the
       // sensor is, not the folder it was found in. Chip and zone agree on 48.312, so reading both
       // would show only in the file list.
       f.Input(f.Chip(0, "cpu_thermal"), 1, "", "48312");
       f.Zone(0, "cpu-thermal", "48312");
     },
     CpuSensorKind::kProcessorZone,
     {"class/hwmon/hwmon0/temp1_input"},
     48.312},
    {"i.MX 8M: the cpu_thermal and soc_thermal chips",
     [](SysfsFixture& f) {
       f.Input(f.Chip(0, "cpu_thermal"), 1, "", "40000");
       // Both chips belong to the processor and both are read, giving 41; their two zones carry
       // the same values and are left out as doubles.
       f.Input(f.Chip(1, "soc_thermal"), 1, "", "41000");
       f.Zone(0, "cpu-thermal", "40000");
       f.Zone(1, "soc-thermal", "41000");
     },
     CpuSensorKind::kProcessorZone,
     {"class/hwmon/hwmon0/temp1_input", "class/hwmon/hwmon1/temp1_input"},
     41},
    {"Allwinner board: cpu0_thermal's chip, not the GPU's zone",
     [](SysfsFixture& f) {
       f.Input(f.Chip(0, "cpu0_thermal"), 1, "", "42000");
       f.Zone(0, "cpu0-thermal", "42000");
       // The warmest reading here. With the processor's chip found, no zone is read at all, this
       // one included.
       f.Zone(1, "gpu-thermal", "45000");
     },
     CpuSensorKind::kProcessorZone,
     {"class/hwmon/hwmon0/temp1_input"},
     42},
    {"RK3588 board: the SoC's and the clusters' zones, never the GPU's or the NPU's",
     [](SysfsFixture& f) {
       f.Zone(0, "soc-thermal", "45000");
       f.Zone(1, "bigcore0-thermal", "47500");
       f.Zone(2, "bigcore1-thermal", "47000");
       f.Zone(3, "littlecore-thermal", "46000");
       // Cooler than the zones that are read, so taking it by mistake would leave the temperature
       // at 47.5. The list of files, which ends at thermal_zone3, is what catches it.
       f.Zone(4, "center-thermal", "44000");
       f.Zone(5, "gpu-thermal", "52000");
       f.Zone(6, "npu-thermal", "50000");
     },
     CpuSensorKind::kProcessorZone,
     {"class/thermal/thermal_zone0/temp", "class/thermal/thermal_zone1/temp",
      "class/thermal/thermal_zone2/temp", "class/thermal/thermal_zone3/temp"},
     47.5},
    {"phone SoC with eleven zones: cpu0-thermal and cpu1-thermal, thermal_zone10 after 9",
     [](SysfsFixture& f) {
       // Nine types fill zones 0 to 8, which leaves 9 and 10 to the processor. Their 60 degrees
       // would win over 43 if a single one were taken.
       const char* others[] = {"pm8150-thermal", "gpuss-0-thermal", "modem-thermal",
                               "camera-thermal", "battery",         "video-thermal",
                               "npu-thermal",    "ddr-thermal",     "gpu-thermal"};
       int zone = 0;
       for (const char* type : others) f.Zone(zone++, type, "60000");
       f.Zone(9, "cpu0-thermal", "41000");
       f.Zone(10, "cpu1-thermal", "43000");
     },
     CpuSensorKind::kProcessorZone,
     {"class/thermal/thermal_zone9/temp", "class/thermal/thermal_zone10/temp"},
     43},
    {"Atom SoC: its soc_dts zones",
     [](SysfsFixture& f) {
       f.Zone(0, "acpitz", "30000");
       // The zone type carries a number of its own, so soc_dts0 and soc_dts1 both have to match;
       // the ACPI zone ahead of them is passed over.
       f.Zone(1, "soc_dts0", "46000");
       f.Zone(2, "soc_dts1", "45000");
     },
     CpuSensorKind::kProcessorZone,
     {"class/thermal/thermal_zone1/temp", "class/thermal/thermal_zone2/temp"},
     46},
    {"laptop with no processor driver: the ACPI zone's chip, the board's",
     [](SysfsFixture& f) {
       // The last resort: with no processor sensor the ACPI one is chosen, and its kind, kBoard,
       // marks it as the lesser choice. As with the processor's sensors, the chip goes before the
       // zone with the same value.
       f.Input(f.Chip(0, "acpitz"), 1, "", "46000");
       f.Zone(0, "acpitz", "46000");
       AddOtherSensors(f, 1, 1);
     },
     CpuSensorKind::kBoard,
     {"class/hwmon/hwmon0/temp1_input"},
     46},
    {"two ACPI zones and nothing else: the warmer",
     [](SysfsFixture& f) {
       // Nothing tells the two zones apart, so both are kept and the warmer, 29.8, counts.
       f.Zone(0, "acpitz", "27800");
       f.Zone(1, "acpitz", "29800");
     },
     CpuSensorKind::kBoard,
     {"class/thermal/thermal_zone0/temp", "class/thermal/thermal_zone1/temp"},
     29.8},
    {"graphics, disks, network, memory, battery and chipset only: no sensor",
     [](SysfsFixture& f) { AddOtherSensors(f, 0, 0); },
     CpuSensorKind::kBoard,
     {},
     0},
    {"no sysfs at all", [](SysfsFixture&) {}, CpuSensorKind::kBoard, {}, 0},
};

// Text for failure messages. It takes the optional whole, so a message can be built whether or not
// the search found something.
std::string Listed(const std::optional<win16::CpuSensorChoice>& choice) {
  return choice ? win16::CpuSensorWhere(*choice) : "nothing";
}

// Checks one row in three steps: the kind, the files in order, then a real reading through
// CpuSensorOpenInputs. A failed ASSERT leaves only this function, so the caller's loop goes on to
// the next machine, and the trace names the one that failed.
void ExpectChoice(const Machine& machine) {
  SCOPED_TRACE(machine.name);
  TempDir dir;
  SysfsFixture fixture(dir.path());
  machine.build(fixture);
  std::optional<win16::CpuSensorChoice> found = win16::CpuSensorFind(dir.path());
  // A row without inputs expects no choice at all. Its kind and temperature are mere fillers, so
  // the check ends before they are compared.
  if (machine.inputs.empty()) {
    EXPECT_FALSE(found) << "chose " << Listed(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(found->kind, machine.kind) << Listed(found);
  std::vector<fs::path> files;
  for (const win16::CpuSensorInput& input : found->inputs) files.push_back(input.file);
  std::vector<fs::path> expected;
  // Rows name files relative to the root, as the temporary folder's name is known only now.
  for (const char* input : machine.inputs) expected.push_back(dir.path() / input);
  EXPECT_EQ(files, expected) << Listed(found);
  win16::CpuSensorOpenInputs opened;
  ASSERT_TRUE(opened.Open(*found)) << Listed(found);
  // An exact comparison with no tolerance. It suits values such as 48.312, as 48312 divided by
  // 1000.0 rounds to the same double as the literal; multiplying by 0.001 need not.
  EXPECT_EQ(opened.ReadHottest(), machine.celsius) << Listed(found);
}

TEST(CpuSensorSearch, FindsTheProcessorOnEveryMachine) {
  for (const Machine& machine : kMachines) ExpectChoice(machine);
}

// The same kind of rows as kMachines, each with a sensor that would be chosen if it could be read
// or recognised. The expected choice is what the search must settle for in its place.
TEST(CpuSensorSearch, PassesOverWhatDoesNotRead) {
  const Machine cases[] = {
      {"an unreadable Tdie falls back to Tctl",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "k10temp");
         f.Input(chip, 1, "Tctl", "70000");
         f.Input(chip, 2, "Tdie", "50000");
         // Tdie would win over Tctl if it could be read. Trying the file is thus part of the
         // choice, and the reading becomes 70, not 50.
         SysfsFixture::MakeUnreadable(chip / "temp2_input");
       },
       CpuSensorKind::kProcessorChip,
       {"class/hwmon/hwmon0/temp1_input"},
       70},
      {"a package holding text leaves the cores",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "coretemp");
         // The label matches but the value is no number, so the package does not count as found
         // and the search goes down to the cores of the same chip.
         f.Input(chip, 1, "Package id 0", "N/A");
         f.Input(chip, 2, "Core 0", "43000");
       },
       CpuSensorKind::kProcessorChip,
       {"class/hwmon/hwmon0/temp2_input"},
       43},
      {"an input holding text is no sensor",
       [](SysfsFixture& f) {
         // The chip's only input fails, so the fallback leaves hwmon altogether and the kind
         // changes to the zone's.
         f.Input(f.Chip(0, "coretemp"), 1, "Package id 0", "N/A");
         f.Zone(0, "x86_pkg_temp", "43000");
       },
       CpuSensorKind::kProcessorZone,
       {"class/thermal/thermal_zone0/temp"},
       43},
      {"an unreadable label matches nothing",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "coretemp");
         f.Input(chip, 1, "Package id 0", "45000");
         // The input itself still reads 45. Without its label it cannot be told for a package or a
         // core, so it is not used, and the board's 30 is the answer.
         SysfsFixture::MakeUnreadable(chip / "temp1_label");
         f.Zone(0, "acpitz", "30000");
       },
       CpuSensorKind::kBoard,
       {"class/thermal/thermal_zone0/temp"},
       30},
      {"an unreadable name skips the chip",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "k10temp");
         f.Input(chip, 1, "Tctl", "70000");
         // Only this chip is lost: the search has to carry on to hwmon1 and not end at the first
         // failure.
         SysfsFixture::MakeUnreadable(chip / "name");
         f.Input(f.Chip(1, "coretemp"), 1, "Package id 0", "45000");
       },
       CpuSensorKind::kProcessorChip,
       {"class/hwmon/hwmon1/temp1_input"},
       45},
      {"a package whose sensor does not read is left out",
       [](SysfsFixture& f) {
         // An empty file holds no number. It drops out alone, and the other package is still
         // chosen as a package.
         f.Input(f.Chip(0, "coretemp"), 1, "Package id 0", "");
         f.Input(f.Chip(1, "coretemp"), 1, "Package id 1", "47000");
       },
       CpuSensorKind::kProcessorChip,
       {"class/hwmon/hwmon1/temp1_input"},
       47},
      {"a labelled temp1 of k10temp is no pre-Zen temp1",
       [](SysfsFixture& f) {
         // k10temp's temp1 is accepted when it has no label. One labelled as something else must
         // not pass for it, so the search falls back to the board.
         f.Input(f.Chip(0, "k10temp"), 1, "Tccd1", "47000");
         f.Zone(0, "acpitz", "30000");
       },
       CpuSensorKind::kBoard,
       {"class/thermal/thermal_zone0/temp"},
       30},
  };
  for (const Machine& c : cases) ExpectChoice(c);
}

// The whole text has to be one integer, with blanks allowed around it: -5250 gives -5.25, while
// 45.5, "4 5" and 45000abc give nothing rather than the part that would parse. A number too large
// for an integer gives nothing too, not a clamped value.
TEST(CpuSensorSearch, ReadsOnlyWholeMillidegrees) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"45000\n", 45.0},
      {"-5250", -5.25},
      {"  12345 \n", 12.345},
      {"0", 0.0},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"abc", std::nullopt},
      {"45000abc", std::nullopt},
      {"45.5", std::nullopt},
      {"4 5", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"+45000", std::nullopt},
  };
  TempDir dir;
  // One file is written over for each case, so a value left from the case before would show as a
  // wrong result.
  for (const auto& [text, expected] : cases) {
    SysfsFixture::WriteFile(dir.path() / "temp", text);
    EXPECT_EQ(win16::CpuSensorReadCelsius(dir.path() / "temp"), expected) << '"' << text << '"';
  }
  // A missing file gives the same empty result as a bad one, so a caller has one failure to
  // handle.
  EXPECT_EQ(win16::CpuSensorReadCelsius(dir.path() / "missing"), std::nullopt);
  // Far longer than a sensor's line, and digits throughout: it must not come out as a number,
  // whole or cut short.
  SysfsFixture::WriteFile(dir.path() / "long", std::string(500, '1'));
  EXPECT_EQ(win16::CpuSensorReadCelsius(dir.path() / "long"), std::nullopt);
}

// The order that makes hwmon10 follow hwmon9. Runs of digits compare by value wherever they stand
// in the name, as in cpu9-thermal and cpu10-thermal; where the numbers are equal the text decides,
// so temp1_input goes before temp1_label, and a name goes before a longer one that begins with it.
TEST(CpuSensorSearch, CountsInNumberOrder) {
  const std::pair<const char*, const char*> in_order[] = {
      {"hwmon2", "hwmon10"},
      {"hwmon9", "hwmon10"},
      {"thermal_zone9", "thermal_zone10"},
      {"temp2_input", "temp10_input"},
      {"hwmon1", "hwmon2"},
      {"temp1_input", "temp1_label"},
      {"hwmon", "hwmon0"},
      {"hwmon10", "hwmon10a"},
      {"cpu9-thermal", "cpu10-thermal"},
  };
  // Both directions are tried because std::sort needs a strict order: a comparison that said true
  // both ways would pass the first check and still make sorting undefined.
  for (const auto& [first, second] : in_order) {
    EXPECT_TRUE(win16::CpuSensorNumberOrder(first, second)) << first << " before " << second;
    EXPECT_FALSE(win16::CpuSensorNumberOrder(second, first)) << first << " before " << second;
  }
  // A name is not before itself, which a strict order also requires.
  EXPECT_FALSE(win16::CpuSensorNumberOrder("hwmon3", "hwmon3"));
  // Equal as numbers, yet two names: still one before the other, so a sort
  // comes out the same every time.
  EXPECT_NE(win16::CpuSensorNumberOrder("hwmon1", "hwmon01"),
            win16::CpuSensorNumberOrder("hwmon01", "hwmon1"));
}

// Polls a while longer, as the monitor would go on polling: none of these
// may show a reading.
void ExpectStaysSilent(win16::JoystickDriver& driver) {
  // Twenty polls with 25 ms between them cover at least half a second, so a reading that turns up
  // only after a delay, such as from a new search, is caught as well.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(driver.Poll(), std::nullopt) << "poll " << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

// One driver stays open through a good value, a changed one, text, an unreadable file and a file
// put back. A failed reading gives an empty poll and does not end the driver.
TEST(CpuSensorDriver, FollowsTheSensorAndGoesQuietWhileItReadsBadly) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path chip = fixture.Chip(0, "k10temp");
  fixture.Input(chip, 1, "Tctl", "45000");
  auto driver = win16::CpuSensorCreate(dir.path());
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  EXPECT_TRUE(ShowsCelsius(driver->Poll(), 45)) << "the first poll already has a reading";

  SysfsFixture::WriteFile(chip / "temp1_input", "71000\n");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 71), 71));

  SysfsFixture::WriteFile(chip / "temp1_input", "sensor error\n");
  EXPECT_EQ(PollUntilSilent(*driver), std::nullopt);

  SysfsFixture::MakeUnreadable(chip / "temp1_input");
  // Several polls in a row, as the first failure must not be followed by an old value on the next.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(driver->Poll(), std::nullopt);

  // Removing the file first makes a new one under the same name. A descriptor kept open on the old
  // file would not see 38000, so the driver has to find the file afresh.
  fs::remove(chip / "temp1_input");
  SysfsFixture::WriteFile(chip / "temp1_input", "38000\n");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 38), 38));
}

// The package that is hottest at the start must not be the only one followed: the first leads with
// 52 to 50, then the second rises to 70 and has to take over.
TEST(CpuSensorDriver, TheHottestPackageCountsAtEveryReading) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path first = fixture.Chip(1, "coretemp");
  fixture.Input(first, 1, "Package id 0", "52000");
  fs::path second = fixture.Chip(2, "coretemp");
  fixture.Input(second, 1, "Package id 1", "50000");
  auto driver = win16::CpuSensorCreate(dir.path());
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  EXPECT_TRUE(ShowsCelsius(driver->Poll(), 52));
  SysfsFixture::WriteFile(second / "temp1_input", "70000\n");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 70), 70)) << "the second package got hotter";
}

TEST(CpuSensorDriver, SaysInOneLineWhichSensorItReadsAndWhere) {
  // The expected text is a function of the root because the message holds full paths, and the
  // temporary folder differs from run to run.
  struct Case {
    const char* name;
    std::function<void(SysfsFixture&)> build;
    std::function<std::string(const fs::path&)> said;
  };
  const Case cases[] = {
      {"one package",
       [](SysfsFixture& f) { f.Input(f.Chip(3, "coretemp"), 1, "Package id 0", "45000"); },
       [](const fs::path& root) {
         return "thermeon: reading the processor's temperature from coretemp Package id 0 (" +
                (root / "class/hwmon/hwmon3/temp1_input").string() + ")\n";
       }},
      {"two packages, in number order",
       [](SysfsFixture& f) {
         // Chip 10 is made before chip 2, so the order in the message cannot come from the order
         // of creation.
         f.Input(f.Chip(10, "k10temp"), 1, "Tctl", "45000");
         f.Input(f.Chip(2, "k10temp"), 1, "Tctl", "46000");
       },
       [](const fs::path& root) {
         return "thermeon: reading the processor's temperature from the hottest of k10temp Tctl (" +
                (root / "class/hwmon/hwmon2/temp1_input").string() + "), k10temp Tctl (" +
                (root / "class/hwmon/hwmon10/temp1_input").string() + ")\n";
       }},
      {"the board's zone, said to be the board's",
       [](SysfsFixture& f) { f.Zone(0, "acpitz", "30000"); },
       [](const fs::path& root) {
         return "thermeon: no processor temperature sensor found; reading the mainboard's ACPI "
                "zone thermal zone acpitz (" +
                (root / "class/thermal/thermal_zone0/temp").string() +
                ") instead, which runs cooler than the processor\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SysfsFixture fixture(dir.path());
    c.build(fixture);
    // Must exist before the driver opens, as the line is written by then.
    joytest::StderrCapture stderr_text;
    {
      // The driver lives in a block of its own, so whatever closing it might print is in the
      // captured text too. The comparison below is of the whole text: one extra line would fail
      // it.
      auto driver = win16::CpuSensorCreate(dir.path());
      std::string why;
      ASSERT_TRUE(driver->Open(&why)) << why;
    }
    EXPECT_EQ(stderr_text.Text(), c.said(dir.path()));
  }
}

// A tree full of sensors, none of them the processor's or the board's. Open has to fail, and the
// reason has to name the folder searched, so that a user can see where it looked.
TEST(CpuSensorDriver, RefusesCaptureWithoutASensor) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  AddOtherSensors(fixture, 0, 0);
  std::string why;
  EXPECT_FALSE(win16::CpuSensorCreate(dir.path())->Open(&why));
  EXPECT_NE(why.find("no CPU temperature sensor found under " + dir.path().string()),
            std::string::npos)
      << why;
}

// The chip's driver is unloaded and loaded again; it comes back under
// another number, as after a resume.
TEST(CpuSensorDriver, ASensorThatLeavesGoesSilentAndIsReadAgainWhenItReturns) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  // Stays in place throughout. While the processor's chip is gone this is the only sensor left,
  // and its 35 must not be shown.
  fixture.Input(fixture.Chip(0, "nvme"), 1, "Composite", "35000");
  fs::path chip = fixture.Chip(3, "k10temp");
  fixture.Input(chip, 1, "Tctl", "45000");
  joytest::StderrCapture stderr_text;
  auto driver = win16::CpuSensorCreate(dir.path());
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  ASSERT_TRUE(ShowsCelsius(driver->Poll(), 45));

  // The whole chip goes, not just its input, so there is nothing to read under the old path until
  // a search finds the chip elsewhere.
  SysfsFixture::Remove(chip);
  EXPECT_EQ(PollUntilSilent(*driver), std::nullopt);
  ExpectStaysSilent(*driver);

  // Same chip name and label, new number: the driver has to know the sensor by these and not by
  // its path.
  fixture.Input(fixture.Chip(7, "k10temp"), 1, "Tctl", "48000");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 48), 48)) << "not read again";
  // Closed before the text is read, so that nothing more can be written to it. The text is
  // searched and not compared whole, as the line from opening is in it too.
  driver.reset();
  EXPECT_NE(
      stderr_text.Text().find("thermeon: now reading k10temp Tctl (" +
                              (dir.path() / "class/hwmon/hwmon7/temp1_input").string() + ")\n"),
      std::string::npos)
      << stderr_text.Text();
}

// While the processor's driver is away only the board's zone is there: it
// must not stand in for the processor, nor another device take its number.
TEST(CpuSensorDriver, NothingLesserStandsInWhileTheProcessorsSensorIsAway) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path chip = fixture.Chip(2, "coretemp");
  fixture.Input(chip, 1, "Package id 0", "55000");
  // On a machine with nothing else this zone would be chosen. Here a processor's sensor was found
  // at opening, which bars the fallback for as long as the driver is open.
  fixture.Zone(0, "acpitz", "30000");
  fixture.Zone(1, "gpu-thermal", "60000");
  auto driver = win16::CpuSensorCreate(dir.path());
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  ASSERT_TRUE(ShowsCelsius(driver->Poll(), 55));

  SysfsFixture::Remove(chip);
  // The wireless card now answers at the very path that was being read, hwmon2/temp1_input, with a
  // believable 41. Reopening by path alone would show it as the processor's temperature.
  fixture.Input(fixture.Chip(2, "iwlwifi_1"), 1, "", "41000");
  EXPECT_EQ(PollUntilSilent(*driver), std::nullopt);
  ExpectStaysSilent(*driver);

  // Another number again, as 2 is taken; 57 differs from the earlier 55, so an old reading kept by
  // mistake would not pass.
  fixture.Input(fixture.Chip(5, "coretemp"), 1, "Package id 0", "57000");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 57), 57));
}

// With two packages, losing one must not silence the readout: the maximum drops from 60 to the
// remaining 50. Since the remaining one still reads, the driver must also keep looking for the
// lost one without a total failure to prompt it.
TEST(CpuSensorDriver, APackageThatLeavesLeavesTheOthersAndCountsAgainOnItsReturn) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fixture.Input(fixture.Chip(0, "coretemp"), 1, "Package id 0", "50000");
  fs::path second = fixture.Chip(1, "coretemp");
  fixture.Input(second, 1, "Package id 1", "60000");
  auto driver = win16::CpuSensorCreate(dir.path());
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  ASSERT_TRUE(ShowsCelsius(driver->Poll(), 60));

  SysfsFixture::Remove(second);
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 50), 50));
  // Returns at 62, above the 50 still being read, so the reading changes only if the package has
  // joined again.
  fixture.Input(fixture.Chip(4, "coretemp"), 1, "Package id 1", "62000");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 62), 62));
}

// A file the user names outright, with either the description it should get or the refusal.
// Exactly one of the two texts is set, and a null description is what marks a refused case.
struct NamedCase {
  const char* name;
  std::function<fs::path(SysfsFixture&)> build;  // the path named
  const char* description;                       // of the input read; null: refused
  const char* refusal;                           // what the refusal says
  double celsius;
};

// Each case goes through CpuSensorIdentify and then through a driver for the same path, so the two
// must agree on what is accepted. The ranking used by the search does not apply: a core or the
// board's zone is read if that is what was named.
TEST(CpuSensorNamed, ReadsASysfsTemperatureFileByPath) {
  const NamedCase cases[] = {
      {"a labelled hwmon input",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(4, "coretemp");
         f.Input(chip, 1, "Package id 0", "45000");
         f.Input(chip, 2, "Core 0", "47000");
         // The core is named although a package stands beside it, and the 47 expected is the
         // core's.
         return chip / "temp2_input";
       },
       "coretemp Core 0", nullptr, 47},
      {"an unlabelled hwmon input, by the device's own path",
       [](SysfsFixture& f) {
         f.Input(f.Chip(2, "k10temp"), 1, "", "41000");
         // The path leads through the device folder and not class/hwmon. The chip is still
         // recognised, and with no label the input's own name, temp1, completes the description.
         return f.root() / "devices/platform/k10temp.2/hwmon/hwmon2/temp1_input";
       },
       "k10temp temp1", nullptr, 41},
      {"a thermal zone's temp",
       [](SysfsFixture& f) { return f.Zone(12, "x86_pkg_temp", "51000") / "temp"; },
       "thermal zone x86_pkg_temp", nullptr, 51},
      {"the board's zone, if the user wants it",
       [](SysfsFixture& f) { return f.Zone(0, "acpitz", "30000") / "temp"; }, "thermal zone acpitz",
       nullptr, 30},
      {"a file of that name with no chip beside it",
       [](SysfsFixture& f) {
         // No name file lies beside it, so the file is accepted on its own name and value and
         // described in general words.
         SysfsFixture::WriteFile(f.root() / "temp1_input", "39000\n");
         return f.root() / "temp1_input";
       },
       "temperature file", nullptr, 39},
      {"missing", [](SysfsFixture& f) { return f.root() / "class/hwmon/hwmon9/temp1_input"; },
       nullptr, "cannot read temperature file", 0},
      {"holding no number",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "coretemp");
         f.Input(chip, 1, "Package id 0", "N/A");
         return chip / "temp1_input";
       },
       nullptr, "holds no temperature", 0},
      {"a folder of that name",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "coretemp");
         // The name is right but the thing is a folder; the refusal has to say so and not merely
         // that reading failed.
         fs::create_directory(chip / "temp1_input");
         return chip / "temp1_input";
       },
       nullptr, "is not a sysfs temperature file (it is not a regular file)", 0},
      {"a limit, not a temperature",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "coretemp");
         // Holds a perfectly good number, 80000, so only the file's name can tell that it is a
         // limit.
         SysfsFixture::WriteFile(chip / "temp1_max", "80000\n");
         return chip / "temp1_max";
       },
       nullptr, "is not a sysfs temperature file (an hwmon temp<n>_input or a thermal zone's temp)",
       0},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SysfsFixture fixture(dir.path());
    const fs::path named = c.build(fixture);
    std::string why;
    std::optional<win16::CpuSensorInput> input = win16::CpuSensorIdentify(named, &why);
    if (!c.description) {
      EXPECT_FALSE(input);
      // The message must hold the path as well as the reason, so a user with a mistyped setting
      // sees what was tried.
      EXPECT_NE(why.find(named.string()), std::string::npos) << why;
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
      // Creating the driver does not fail for a bad path; the refusal comes from Open, as with a
      // search that finds nothing.
      EXPECT_FALSE(win16::CpuSensorCreateForFile(dir.path(), named)->Open(&why));
      continue;
    }
    ASSERT_TRUE(input) << why;
    EXPECT_EQ(input->description, c.description);
    // The path is kept just as it was given, even where it is the device's own path, not turned
    // into another spelling of the same file.
    EXPECT_EQ(input->file, named);
    joytest::StderrCapture stderr_text;
    {
      auto driver = win16::CpuSensorCreateForFile(dir.path(), named);
      ASSERT_TRUE(driver->Open(&why)) << why;
      EXPECT_TRUE(ShowsCelsius(driver->Poll(), c.celsius));
    }
    EXPECT_EQ(stderr_text.Text(), "thermeon: reading " + std::string(c.description) + " (" +
                                      named.string() + "), as THERMEON_JOYSTICK says\n");
  }
}

// hwmon3 goes; another chip takes its number before the named one comes
// back as hwmon4. The path now names the other chip, which is not read.
TEST(CpuSensorNamed, FollowsItsChipToAnotherNumberAndReadsNoOtherInItsPlace) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path chip = fixture.Chip(3, "coretemp");
  fixture.Input(chip, 1, "Package id 0", "45000");
  // Named by path once; from opening on, the driver has to hold on to the chip and input behind
  // it.
  auto driver = win16::CpuSensorCreateForFile(dir.path(), chip / "temp1_input");
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  ASSERT_TRUE(ShowsCelsius(driver->Poll(), 45));

  SysfsFixture::Remove(chip);
  // Gives the old path a valid file again, at 35 degrees, which the driver must refuse since the
  // chip has another name.
  fixture.Input(fixture.Chip(3, "nvme"), 1, "", "35000");
  EXPECT_EQ(PollUntilSilent(*driver), std::nullopt);
  ExpectStaysSilent(*driver);

  fs::path returned = fixture.Chip(4, "coretemp");
  // Written first and hotter than the package, so matching the chip's name alone could give 49.
  // The label has to match as well for the expected 47.
  fixture.Input(returned, 2, "Core 0", "49000");
  fixture.Input(returned, 1, "Package id 0", "47000");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 47), 47)) << "the package, not a core";
}

// The zone's counterpart of the test above: a zone has no label, so its type is what has to match
// when it returns.
TEST(CpuSensorNamed, FollowsItsZoneToAnotherNumber) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path zone = fixture.Zone(1, "x86_pkg_temp", "45000");
  // Still there with a good 30 after the named zone goes, and must not be read in its place.
  fixture.Zone(0, "acpitz", "30000");
  auto driver = win16::CpuSensorCreateForFile(dir.path(), zone / "temp");
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  ASSERT_TRUE(ShowsCelsius(driver->Poll(), 45));

  SysfsFixture::Remove(zone);
  EXPECT_EQ(PollUntilSilent(*driver), std::nullopt);
  ExpectStaysSilent(*driver);

  // Neither the old number nor the old value, so 46 can only come from the zone in its new place.
  fixture.Zone(3, "x86_pkg_temp", "46000");
  EXPECT_TRUE(ShowsCelsius(PollUntilCelsius(*driver, 46), 46));
}

}  // namespace
