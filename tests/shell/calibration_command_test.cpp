// Options > Calibrate...: the three calibration dialogs by keys, with the
// plug's reading coming from the scripted joystick while Step 1 is open.
#include <QTest>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "display/art_files.h"
#include "res/resource_ids.h"
#include "shell/dialog_driver.h"
#include "shell/program_host.h"
#include "shell/shell_test_support.h"
#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"

namespace {

using shell_test::TakeCues;

// Runs the Calibrate command by its menu keys on a started program, then checks which dialogs came
// up, what CalibrateA holds, what reached the settings file and which cues played. RunCalibration
// hooks the dialogs, opens the command and returns the template names in order. A test hands it
// actions through Steps, and those actions both feed readings with Sample and press the key that
// closes the dialog. CalibrateA, Temperature and PortInterface are program globals read directly,
// so settings must be written before Start. The later tests cover sources read directly, where a
// notice takes the place of the dialogs.
const std::string kStep1Template = dialogs::TemplateName(IDD_CALIBRATE_STEP1);
const std::string kStep2Template = dialogs::TemplateName(IDD_CALIBRATE_STEP2);
const std::string kDoneTemplate = dialogs::TemplateName(IDD_CALIBRATE_DONE);

// What to do in each calibration dialog as it comes up, by template.
struct Steps {
  // An empty function leaves its dialog with the common checks alone and no key pressed, so null
  // belongs to dialogs that are not expected to open.
  std::function<void(HWND)> step1;
  std::function<void(HWND)> step2;
  std::function<void(HWND)> done;
};

// Gives the templates in the order they came up, empty when no dialog opened. The result is
// complete only because MenuKeys comes back after the last dialog has closed.
std::vector<std::string> RunCalibration(ProgramHost& host, const Steps& steps) {
  std::vector<std::string> shown;
  host.OnDialog([&](const win16::test::DialogFacts& facts) {
    shown.push_back(facts.template_name);
    EXPECT_EQ(facts.caption, "Calibration");
    // Checked before the step acts, since the steps press Return and count on it meaning OK.
    EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDOK);
    if (facts.template_name == kStep1Template && steps.step1) steps.step1(facts.hdlg);
    if (facts.template_name == kStep2Template && steps.step2) steps.step2(facts.hdlg);
    if (facts.template_name == kDoneTemplate && steps.done) steps.done(facts.hdlg);
  });
  EXPECT_TRUE(host.MenuKeys(Qt::Key_O, Qt::Key_L));
  // The handler refers to the local list and to the caller's steps, so it must not outlast this
  // call.
  host.OnDialog(nullptr);
  return shown;
}

// Key and modifiers are captured by value, so the action can be kept in a table and run long after
// this call.
std::function<void(HWND)> Press(int key, int modifiers = 0) {
  return [key, modifiers](HWND hdlg) { dialogs::Key(hdlg, key, modifiers); };
}

class Calibration : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::WriteSettings("[Temperature]\nCalibrate=500\n");
    ASSERT_TRUE(host_.Start());
    // Set in memory instead of by a Wave key, so the settings file holds nothing but the
    // calibration.
    UseWaveFile = 1;
    // Drops any cue from starting up, so a test counts only its own.
    TakeCues();
  }
  ProgramHost host_;
};

TEST_F(Calibration, CancelAtStepOneChangesNothing) {
  const struct {
    const char* how;
    int key;
    int modifiers;
  } kWays[] = {{"Escape", Qt::Key_Escape, 0}, {"Cancel's mnemonic", Qt::Key_C, Qt::AltModifier}};
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    host_.Sample(PositionFor(500));
    const std::string before = shell_test::SettingsText();
    const auto shown = RunCalibration(host_, {[&](HWND hdlg) {
                                                // A reading unlike the stored 500: if Cancel took
                                                // it, CalibrateA would come out as 512.
                                                host_.Sample(PositionFor(512));
                                                dialogs::Key(hdlg, way.key, way.modifiers);
                                              },
                                              nullptr, nullptr});
    EXPECT_EQ(shown, std::vector<std::string>{kStep1Template}) << "no step after a Cancel";
    EXPECT_EQ(CalibrateA, 500.0);
    EXPECT_EQ(shell_test::SettingsText(), before);
    // One dialog closed, one cue; the full run through three dialogs gives three.
    EXPECT_EQ(TakeCues(), std::vector<int>{3});
  }
}

TEST_F(Calibration, OkAtStepOneTakesThePlugsReadingWhateverStepTwoSays) {
  const struct {
    const char* how;
    std::function<void(HWND)> step2;
  } kStep2[] = {
      {"OK", Press(Qt::Key_Return)},
      {"Cancel", Press(Qt::Key_Escape)},
  };
  for (const auto& c : kStep2) {
    SCOPED_TRACE(c.how);
    // The pass before left 512 here, which would fail the check inside Step 1 that the old value
    // still holds.
    CalibrateA = 500.0;
    // Filled in while Step 2 is open and compared after the run, so the zero and the empty text
    // fail the test if Step 2 never came up.
    double calibration_in_step2 = 0;
    std::string stored_in_step2;
    const auto shown = RunCalibration(
        host_, {[&](HWND hdlg) {
                  host_.Sample(PositionFor(512));  // the plug, fitted while Step 1 is open
                  EXPECT_EQ(CalibrateA, 500.0) << "taken only at OK";
                  dialogs::Key(hdlg, Qt::Key_Return);
                },
                [&](HWND hdlg) {
                  calibration_in_step2 = CalibrateA;
                  // Read before Step 2 is answered: the value is already in the file by then,
                  // which is why a Cancel there takes nothing back.
                  stored_in_step2 = shell_test::SettingsText();
                  // Still fitted: the plug reads 99 000 ohms, 077.
                  host_.Sample(PositionFor(512));
                  EXPECT_EQ(Temperature, 77);
                  c.step2(hdlg);
                },
                Press(Qt::Key_Escape)});  // Escape closes the last one as OK does
    EXPECT_EQ(shown, (std::vector<std::string>{kStep1Template, kStep2Template, kDoneTemplate}));
    EXPECT_EQ(calibration_in_step2, 512.0);
    EXPECT_NE(stored_in_step2.find("Calibrate=512"), std::string::npos) << stored_in_step2;
    EXPECT_EQ(CalibrateA, 512.0);
    // A cue for each of the three dialogs, the same whether Step 2 was left by OK or by Cancel.
    EXPECT_EQ(TakeCues(), (std::vector<int>{3, 3, 3}));
  }
}

TEST_F(Calibration, ThePlugReads077OnTheReadoutRightAfterwards) {
  // One plug on either side of the fixture's 500. The second pass begins with the 300 stored by
  // the first, so 77 at 700 needs a new calibration.
  for (int plug : {300, 700}) {
    SCOPED_TRACE(plug);
    RunCalibration(host_, {[&](HWND hdlg) {
                             host_.Sample(PositionFor(plug));
                             dialogs::Key(hdlg, Qt::Key_Return);
                           },
                           Press(Qt::Key_Return),
                           [&](HWND hdlg) {
                             // Samples go on in the completion dialog too.
                             host_.Sample(PositionFor(plug));
                             EXPECT_EQ(Temperature, 77);
                             dialogs::Key(hdlg, Qt::Key_Return);
                           }});
    host_.Sample(PositionFor(plug));
    // Three cells with a leading zero: 77 shows as 0, 7, 7.
    EXPECT_EQ(art::CellsShown(host_.Surface()), (std::array<int, 3>{0, 7, 7}));
  }
}

TEST_F(Calibration, HelpInStepsOneAndTwoOpensContextThreeOwnedByTheDialog) {
  shell_test::HelpRequests help;
  std::vector<HWND> dialogs_seen;
  // Serves both steps, so the dialogs are noted in the order they open and can be matched by index
  // with the help requests.
  auto help_then_ok = [&](HWND hdlg) {
    dialogs_seen.push_back(hdlg);
    dialogs::Key(hdlg, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(dialogs::IsOpen(hdlg));
    // The focus is on Help now, which Enter would press again: OK by its
    // mnemonic instead.
    dialogs::Key(hdlg, Qt::Key_O, Qt::AltModifier);
  };
  const auto shown = RunCalibration(host_, {help_then_ok, help_then_ok, Press(Qt::Key_Return)});
  EXPECT_EQ(shown, (std::vector<std::string>{kStep1Template, kStep2Template, kDoneTemplate}));
  // Both sizes are asserted, not just expected, because the loop below indexes the two lists.
  ASSERT_EQ(dialogs_seen.size(), 2u);
  ASSERT_EQ(help.requests.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(help.requests[i].owner, dialogs_seen[i]);
    EXPECT_EQ(help.requests[i].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(help.requests[i].data, 3u);
    EXPECT_EQ(help.requests[i].file, szHelpFileName);
  }
}

// Stays off the fixture, whose settings hold 500. No sample is fed before OK, so the reading taken
// is the 1 the program starts with, and the section and key are created in an empty file.
TEST(CalibrationBeforeAnySample, StoresTheStartReadingOfOne) {
  shell_test::WriteSettings("");
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  RunCalibration(host, {Press(Qt::Key_Return), Press(Qt::Key_Return), Press(Qt::Key_Return)});
  EXPECT_EQ(CalibrateA, 1.0);
  EXPECT_EQ(shell_test::SettingsText(), "[Temperature]\nCalibrate=1\n");
}

// The processor's sensor, a temperature file and the simulated sensor are
// read directly: a calibration stored for a port interface leaves their
// readings alone, and the command says so instead of taking a "plug".
TEST(CalibrationOfASensorReadDirectly, IsRefusedWithANoticeAndChangesNothing) {
  const std::string kFile = "[Temperature]\nCalibrate=168\n[Settings]\nWave=1\n";
  shell_test::WriteSettings(kFile);
  ProgramHost host;
  // Has to come before Start, since PortInterface is expected to be 0 as soon as the program is
  // up.
  win16::ScriptedJoystickDescribe(
      {"coretemp Package id 0, /sys/class/hwmon/hwmon3/temp1_input", false, {}, {}});
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(PortInterface, 0);
  EXPECT_EQ(CalibrateA, 168.0) << "kept for when a port interface is back";
  // 500 is not the stored 168, so a conversion through the calibration would not give 77 here.
  host.Sample(PositionFor(500));
  EXPECT_EQ(Temperature, 77) << "the sensor's own temperature, whatever Calibrate holds";
  EXPECT_EQ(art::CellsShown(host.Surface()), (std::array<int, 3>{0, 7, 7}));
  TakeCues();

  std::vector<win16::test::MessageBoxFacts> notices;
  AnswerNotices([&](const win16::test::MessageBoxFacts& facts) { notices.push_back(facts); });
  // No actions, as no dialog is expected; one that did open would still be listed in shown.
  const auto shown = RunCalibration(host, {nullptr, nullptr, nullptr});
  EXPECT_TRUE(shown.empty()) << "no calibration step";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].owner, host.Window());
  EXPECT_EQ(notices[0].caption, "Calibration");
  EXPECT_EQ(notices[0].text,
            "Thermeon! reads coretemp Package id 0, /sys/class/hwmon/hwmon3/temp1_input directly: "
            "this sensor needs no calibration, and none was made.");
  EXPECT_EQ(notices[0].type, static_cast<UINT>(MB_OK | MB_ICONASTERISK));
  EXPECT_EQ(CalibrateA, 168.0);
  // Comparing the whole text also catches a rewrite that keeps the value but changes the rest.
  EXPECT_EQ(shell_test::SettingsText(), kFile);
  // Moving away to 300 and back makes the closing 77 rest on samples taken after the refusal.
  host.Sample(PositionFor(300));
  host.Sample(PositionFor(500));
  EXPECT_EQ(Temperature, 77);
}

// A port interface still calibrates, stored calibration and all.
TEST(CalibrationOfAPortInterface, StillConvertsWithTheStoredCalibration) {
  shell_test::WriteSettings("[Temperature]\nCalibrate=168\n");
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(PortInterface, 1);
  // A reading equal to the stored calibration is the 77 point, whatever its number: 168 here, 512
  // or 300 above.
  host.Sample(PositionFor(168));
  EXPECT_EQ(Temperature, 77);
}

// Each kind of source as its driver describes it: only a joystick device
// or a FIFO speaking its protocol is a port interface that calibrates.
TEST(CalibrationOfEachSource, OnlyAPortInterfaceCalibrates) {
  const struct {
    const char* what;
    // Creates what the source needs on disk and returns the name the host is started with.
    std::function<std::string(const std::filesystem::path&, joytest::SysfsFixture&)> build;
    bool port_interface;
  } kSources[] = {
      {"the processor's sensor",
       [](const std::filesystem::path&, joytest::SysfsFixture& f) {
         f.Input(f.Chip(0, "k10temp"), 1, "Tctl", "45000");
         return std::string("cpu");
       },
       false},
      {"a temperature file",
       [](const std::filesystem::path&, joytest::SysfsFixture& f) {
         f.Zone(0, "x86_pkg_temp", "45000");
         return (f.root() / "class/thermal/thermal_zone0/temp").string();
       },
       false},
      {"the simulated sensor",
       [](const std::filesystem::path&, joytest::SysfsFixture&) { return std::string("sim"); },
       false},
      {"a FIFO",
       [](const std::filesystem::path& dir, joytest::SysfsFixture&) {
         joytest::MakeFifo(dir / "js0");
         return (dir / "js0").string();
       },
       true},
  };
  for (const auto& source : kSources) {
    SCOPED_TRACE(source.what);
    // Declared outside the inner block, so the files outlive the host that reads them.
    TempDir dir;
    joytest::SysfsFixture sysfs(dir.path() / "sys");
    setenv("THERMEON_SYSFS_ROOT", sysfs.root().c_str(), 1);
    shell_test::WriteSettings("[Temperature]\nCalibrate=168\n");
    {
      ProgramHost host(source.build(dir.path(), sysfs));
      // Start may print about the source it opens; the text is captured and dropped to keep it out
      // of the test output.
      testing::internal::CaptureStderr();
      ASSERT_TRUE(host.Start());
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(PortInterface, source.port_interface ? 1 : 0);
      int notices = 0;
      AnswerNotices([&](const win16::test::MessageBoxFacts&) { ++notices; });
      // The Escape is used only for the FIFO; the other sources never reach Step 1.
      const auto shown = RunCalibration(host, {Press(Qt::Key_Escape), nullptr, nullptr});
      EXPECT_EQ(notices, source.port_interface ? 0 : 1);
      EXPECT_EQ(shown.size(), source.port_interface ? 1u : 0u) << "Step 1 on a port interface";
      // Holds both ways: the FIFO's run was cancelled, the others were refused.
      EXPECT_EQ(CalibrateA, 168.0);
    }
    unsetenv("THERMEON_SYSFS_ROOT");
  }
}

}  // namespace
