// Options > Configuration...: the Temperature levels dialog driven by keys.
// Levels are taken only in strict order; whatever happens, the command
// stores the three levels afterwards.
#include <gtest/gtest.h>

#include <QTest>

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
  const struct {
    Entries typed;
    bool accepted;
    int16_t level2, level1, normal;  // after the dialog
  } kCases[] = {
      {{"200", "150", "100"}, true, 200, 150, 100},
      {{"150", "150", "100"}, false, 300, 200, 100},
      {{"200", "150", "150"}, false, 300, 200, 100},
      {{"", "150", "100"}, false, 300, 200, 100},       // an empty Level 2 reads as 0
      {{"200", "150", ""}, true, 200, 150, 0},          // an empty Normal too, and that fits
      {{"40000", "150", "100"}, false, 300, 200, 100},  // 40000 takes part as -25536
      {{"5", "65535", "65534"}, true, 5, -1, -2},
      {{"999", "999", "999"}, false, 300, 200, 100},  // the start values
  };
  for (int wave : {1, 0}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.typed.level2 << "/" << c.typed.level1 << "/"
                                      << c.typed.normal << " wave " << wave);
      Level2 = 300;
      Level1 = 200;
      Normal = 100;
      UseWaveFile = static_cast<int16_t>(wave);
      bool open_after_ok = false;
      std::vector<int> cues_at_ok;
      OpenConfigure(host_, [&](const win16::test::DialogFacts& facts) {
        ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL2, c.typed.level2));
        ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL1, c.typed.level1));
        ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_NORMAL, c.typed.normal));
        dialogs::Key(facts.hdlg, Qt::Key_Return);  // Enter in an edit box is OK
        open_after_ok = dialogs::IsOpen(facts.hdlg);
        cues_at_ok = TakeCues();
        if (open_after_ok) {
          // Refused: the entries stay as typed.
          EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_LEVEL2), c.typed.level2);
          EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_NORMAL), c.typed.normal);
          EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDC_NORMAL) << "the focus moved";
          dialogs::Key(facts.hdlg, Qt::Key_Escape);
        }
      });
      EXPECT_EQ(open_after_ok, !c.accepted);
      std::vector<int> expected;
      if (wave == 1) expected = {c.accepted ? 3 : 4};
      EXPECT_EQ(cues_at_ok, expected);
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
