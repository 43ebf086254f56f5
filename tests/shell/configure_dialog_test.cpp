// Options > Configuration...: the Temperature levels dialog driven by keys.
// Levels are taken only in strict order, a refusal without wave cues shown
// by the system beep and the focus on where the order breaks; whatever
// happens, the command stores the three levels afterwards.
#include <gtest/gtest.h>

#include <QTest>
#include <chrono>

#include "core/monitor_state.h"
#include "res/resource_ids.h"
#include "shell/dialog_driver.h"
#include "shell/open_from_menu.h"
#include "shell/program_host.h"
#include "shell/shell_test_support.h"
#include "shell/thermeon.h"

namespace {

using shell_test::TakeCues;

struct Entries {
  const char* level2;
  const char* level1;
  const char* normal;
};

// Opens the dialog from the keyboard (Alt+O, C) with `act` working it.
void OpenConfigure(ProgramHost& host, std::function<void(const win16::test::DialogFacts&)> act) {
  shell_test::OpenFromMenu(host, Qt::Key_O, Qt::Key_C, dialogs::TemplateName(IDD_CONFIGURE),
                           std::move(act));
}

class ConfigureDialog : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::WriteSettings("[Temperature]\nLevel 2=300\nLevel 1=200\nNormal=100\n");
    ASSERT_TRUE(host_.Start());
    TakeCues();
  }
  ProgramHost host_;
};

TEST_F(ConfigureDialog, ShowsTheLevelsUnsignedWithTheFocusOnOk) {
  Level1 = -1;  // as a settings file holding 65535 gives it
  OpenConfigure(host_, [](const win16::test::DialogFacts& facts) {
    EXPECT_EQ(facts.caption, "Configure");
    EXPECT_EQ(facts.owner, hWndMain);
    EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_LEVEL2), "300");
    EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_LEVEL1), "65535");
    EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_NORMAL), "100");
    EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDOK)
        << "the focus belongs on OK, not the first edit";
    EXPECT_FALSE(win16::test::IsEnabledForInput(hWndMain)) << "the main window takes input";
    // Screen readers name each edit by the label beside it.
    EXPECT_EQ(facts.Control(IDC_LEVEL2)->accessible_name, "Level 2");
    EXPECT_EQ(facts.Control(IDC_LEVEL1)->accessible_name, "Level 1");
    EXPECT_EQ(facts.Control(IDC_NORMAL)->accessible_name, "Normal");
  });
  EXPECT_TRUE(win16::test::IsEnabledForInput(hWndMain));
}

TEST_F(ConfigureDialog, TakesLevelsOnlyInStrictOrder) {
  constexpr int kAccepted = 0;
  const struct {
    Entries typed;
    int breaks_at;                   // the first entry not above the next one; kAccepted
    int16_t level2, level1, normal;  // after the dialog
  } kCases[] = {
      {{"200", "150", "100"}, kAccepted, 200, 150, 100},
      {{"150", "150", "100"}, IDC_LEVEL2, 300, 200, 100},
      {{"200", "150", "150"}, IDC_LEVEL1, 300, 200, 100},
      {{"", "150", "100"}, IDC_LEVEL2, 300, 200, 100},       // an empty Level 2 reads as 0
      {{"200", "150", ""}, kAccepted, 200, 150, 0},          // an empty Normal too, and that fits
      {{"40000", "150", "100"}, IDC_LEVEL2, 300, 200, 100},  // 40000 takes part as -25536
      {{"5", "65535", "65534"}, kAccepted, 5, -1, -2},
      {{"300", "250", "260"}, IDC_LEVEL1, 300, 200, 100},
      {{"100", "150", "200"}, IDC_LEVEL2, 300, 200, 100},  // out of order twice: the first
      {{"999", "999", "999"}, IDC_LEVEL2, 300, 200, 100},  // the start values
  };
  for (int wave : {1, 0}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.typed.level2 << "/" << c.typed.level1 << "/"
                                      << c.typed.normal << " wave " << wave);
      Level2 = 300;
      Level1 = 200;
      Normal = 100;
      UseWaveFile = static_cast<int16_t>(wave);
      const bool accepted = c.breaks_at == kAccepted;
      bool open_after_ok = false;
      std::vector<win16::RecordedSound> sounds_at_ok;
      OpenConfigure(host_, [&](const win16::test::DialogFacts& facts) {
        ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL2, c.typed.level2));
        ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL1, c.typed.level1));
        ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_NORMAL, c.typed.normal));
        dialogs::Key(facts.hdlg, Qt::Key_Return);  // Enter in an edit box is OK
        open_after_ok = dialogs::IsOpen(facts.hdlg);
        // A beep plays on the sound worker; the dialog goes on meanwhile.
        if (open_after_ok && wave == 0) win16::WaitForRecordedSounds(1, std::chrono::seconds(5));
        sounds_at_ok = win16::TakeRecordedSounds();
        if (open_after_ok) {
          // Refused: the entries stay as typed.
          EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_LEVEL2), c.typed.level2);
          EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_NORMAL), c.typed.normal);
          // With the refusal cue the focus stays; without it, it shows
          // where the order breaks, that entry's text selected.
          const int focused = wave == 1 ? IDC_NORMAL : c.breaks_at;
          EXPECT_EQ(dialogs::FocusedId(facts.hdlg), focused);
          const std::string selected =
              win16::test::DescribeDialog(facts.hdlg).Control(focused)->selected;
          EXPECT_EQ(selected, wave == 1 ? "" : dialogs::Text(facts.hdlg, focused));
          dialogs::Key(facts.hdlg, Qt::Key_Escape);
        }
      });
      EXPECT_EQ(open_after_ok, !accepted);
      ASSERT_EQ(sounds_at_ok.size(), wave == 1 || !accepted ? 1u : 0u);
      if (wave == 1) {
        EXPECT_EQ(sounds_at_ok[0].samples, shell_test::CueSamples(accepted ? 3 : 4));
      } else if (!accepted) {
        EXPECT_EQ(sounds_at_ok[0].role, win16::SoundRole::kDefault) << "not the system beep";
      }
      EXPECT_EQ(Level2, c.level2);
      EXPECT_EQ(Level1, c.level1);
      EXPECT_EQ(Normal, c.normal);
      // Stored unsigned, whatever the outcome.
      const std::string text = shell_test::SettingsText();
      EXPECT_NE(text.find("Level 2=" + std::to_string(static_cast<uint16_t>(c.level2))),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("Level 1=" + std::to_string(static_cast<uint16_t>(c.level1))),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("Normal=" + std::to_string(static_cast<uint16_t>(c.normal))),
                std::string::npos)
          << text;
      TakeCues();
    }
  }
}

TEST_F(ConfigureDialog, CancelAndEscapeKeepTheLevelsAndStillStoreThem) {
  const struct {
    const char* how;
    bool escape;
  } kWays[] = {{"Cancel", false}, {"Escape", true}};
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    shell_test::WriteSettings("");  // a first run: no settings file yet
    UseWaveFile = 1;
    Level2 = 300;
    Level1 = 200;
    Normal = 100;
    OpenConfigure(host_, [&](const win16::test::DialogFacts& facts) {
      ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL2, "250"));
      if (way.escape) {
        dialogs::Key(facts.hdlg, Qt::Key_Escape);
      } else {
        ASSERT_TRUE(dialogs::TabTo(facts.hdlg, IDCANCEL));
        dialogs::Key(facts.hdlg, Qt::Key_Space);
      }
      EXPECT_FALSE(dialogs::IsOpen(facts.hdlg));
    });
    EXPECT_EQ(TakeCues(), std::vector<int>{3});
    EXPECT_EQ(Level2, 300);
    // The file made by this very Cancel holds the three keys in the order
    // they were written: Normal, Level 1, Level 2.
    EXPECT_EQ(shell_test::SettingsText(), "[Temperature]\nNormal=100\nLevel 1=200\nLevel 2=300\n");
  }
}

TEST_F(ConfigureDialog, HelpOpensContextTwoOwnedByTheDialogAndStaysOpen) {
  shell_test::HelpRequests help;
  UseWaveFile = 1;
  OpenConfigure(host_, [&](const win16::test::DialogFacts& facts) {
    ASSERT_TRUE(dialogs::TabTo(facts.hdlg, IDHELP));
    dialogs::Key(facts.hdlg, Qt::Key_Space);
    EXPECT_TRUE(dialogs::IsOpen(facts.hdlg));
    EXPECT_EQ(TakeCues(), std::vector<int>{3}) << "the click comes before help";
    help.ExpectOnly(facts.hdlg, HELP_CONTEXT, 2);
    dialogs::Key(facts.hdlg, Qt::Key_Escape);
  });
  EXPECT_EQ(help.requests.size(), 1u);
}

TEST_F(ConfigureDialog, SamplesAreCheckedAgainstTheOldLevelsWhileItIsOpen) {
  UseWaveFile = 1;
  OpenConfigure(host_, [&](const win16::test::DialogFacts& facts) {
    // Typed but not confirmed: 77 is still below the old Level 1 of 200.
    ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL2, "70"));
    ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL1, "60"));
    ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_NORMAL, "50"));
    host_.Sample(PositionFor(500));
    EXPECT_TRUE(dialogs::IsOpen(facts.hdlg));
    EXPECT_EQ(Temperature, 77);
    EXPECT_TRUE(TakeCues().empty());
    dialogs::Key(facts.hdlg, Qt::Key_Return);
    EXPECT_EQ(TakeCues(), std::vector<int>{3});
  });
  // From the next sample on the new levels count: 77 is above Level 2.
  host_.Sample(PositionFor(500));
  EXPECT_EQ(TakeCues(), std::vector<int>{2});
}

}  // namespace
