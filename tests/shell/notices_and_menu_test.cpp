// The menu bar as the program shows it, Help > Contents, File > Exit against
// the desktop's Close, and the two notices: the welcome notice inside window
// creation and the About box.
#include <QApplication>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "display/panel.h"
#include "res/resource_ids.h"
#include "shell/dialog_driver.h"
#include "shell/program_host.h"
#include "shell/shell_test_support.h"
#include "shell/thermeon.h"
#include "support/win16/gdi_test.h"
#include "support/win16/menu_test.h"
#include "win16/ctl3d/ctl3d.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"

namespace {

using shell_test::TakeCues;
using win16::test::MenuItemFacts;

// One expected menu entry; the text keeps the ampersand that marks the mnemonic.
struct Item {
  const char* text;  // "" for a separator
  UINT id;
};

// Compares the whole menu bar with a table, popup by popup and item by item, just after the start,
// when each item must be enabled and unchecked.
TEST(ProgramMenu, IsTheThreePopupsWithHelpAtTheRightEnd) {
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  const std::vector<MenuItemFacts> bar = win16::test::MenuBarItems(hWndMain);
  const struct {
    const char* title;
    std::vector<Item> items;
  } kPopups[] = {
      {"&File", {{"&Exit", IDM_EXIT}}},
      {"&Options",
       {{"&Configuration...", IDM_CONFIGURE},
        {"&Alarm Settings...", IDM_ALARMSETTINGS},
        {"", 0},
        {"Ca&librate...", IDM_CALIBRATE},
        {"", 0},
        {"&Turn Off Alarm", IDM_TURNOFFALARM},
        {"", 0},
        {"&Degrees Celsius", IDM_CELSIUS},
        {"", 0},
        {"&Start at Login", IDM_STARTATLOGIN}}},
      {"&Help", {{"&Contents", IDM_HELPCONTENTS}, {"", 0}, {"&About Thermeon!...", IDM_ABOUT}}},
  };
  // Fatal on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(bar.size(), std::size(kPopups));
  for (size_t p = 0; p < bar.size(); ++p) {
    SCOPED_TRACE(kPopups[p].title);
    EXPECT_EQ(bar[p].text, kPopups[p].title);
    ASSERT_EQ(bar[p].items.size(), kPopups[p].items.size());
    for (size_t i = 0; i < bar[p].items.size(); ++i) {
      const MenuItemFacts& item = bar[p].items[i];
      EXPECT_EQ(item.text, kPopups[p].items[i].text);
      EXPECT_EQ(item.id, kPopups[p].items[i].id);
      EXPECT_EQ(item.separator, kPopups[p].items[i].text[0] == '\0');
      EXPECT_TRUE(item.enabled);
      EXPECT_FALSE(item.checked);
    }
  }
  const RECT row = win16::test::MenuBarPlace(hWndMain);
  EXPECT_EQ(row.bottom - row.top, 18);
  // A gap of more than 10 pixels after Options shows that Help is set apart, and the next check
  // that it ends within 6 pixels of the row's right edge.
  EXPECT_GT(bar[2].place.left, bar[1].place.right + 10) << "Help is not at the right-hand end";
  EXPECT_GE(bar[2].place.right, row.right - 6);
  const win16::test::WindowFacts window = win16::test::DescribeWindow(hWndMain);
  EXPECT_EQ(window.client_width, 192);
  EXPECT_EQ(window.client_height, 134);
}

TEST(HelpContents, AsksForContextFiveOwnedByTheMainWindow) {
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  shell_test::HelpRequests help;
  ASSERT_TRUE(host.MenuKeys(Qt::Key_H, Qt::Key_C));
  // Exactly this one request may have been made, and asking for help must leave the main window
  // alive.
  help.ExpectOnly(hWndMain, HELP_CONTEXT, 5);
  EXPECT_TRUE(IsWindow(hWndMain));
}

TEST(Ending, FileExitTellsHelpAndTheDesktopsCloseDoesNot) {
  const struct {
    const char* how;
    bool by_menu;
    bool tells_help;
  } kWays[] = {{"File > Exit", true, true}, {"the desktop's Close", false, false}};
  // Each way of closing gets a host of its own, since the window is gone at the end of a pass.
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    ProgramHost host;
    const std::string plain_look = QApplication::style()->name().toStdString();
    // The last look check tells "windows" from the plain style, so it could not fail if both were
    // the same.
    ASSERT_NE(plain_look, "windows") << "the look would prove nothing";
    Ctl3dRegister(ProgramHost::Instance());
    Ctl3dAutoSubclass(ProgramHost::Instance());
    ASSERT_TRUE(host.Start());
    // Kept because the checks below still need the handle after the window has been destroyed.
    const HWND hwnd = hWndMain;
    shell_test::HelpRequests help;
    if (way.by_menu) {
      ASSERT_TRUE(host.MenuKeys(Qt::Key_F, Qt::Key_E));
    } else {
      ASSERT_TRUE(win16::test::CloseFromSystemMenu(hwnd));
      // MenuKeys drains the queue itself; the system menu's close needs it done here.
      host.Drain();
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(win16::ScriptedJoystickCaptured());
    if (way.tells_help) {
      help.ExpectOnly(hwnd, HELP_QUIT, 0);
    } else {
      EXPECT_TRUE(help.requests.empty());
    }
    // Only File > Exit releases the 3-D look.
    EXPECT_EQ(QApplication::style()->name().toStdString(), way.by_menu ? plain_look : "windows");
    // The window is already gone, so this mainly runs the queue to the quit message, whose exit
    // code must be 0.
    EXPECT_EQ(host.Stop(), 0);
    // After the desktop's Close the look is still registered here, so the test takes back its own
    // registration before other tests run.
    Ctl3dUnregister(ProgramHost::Instance());
  }
}

// The notice opens while host.Start() is still creating the window, so the checks sit in the
// dialog callback and look at a half-finished program: bitmaps made, window hidden, settings
// unread. What follows Start checks the finished state.
TEST(WelcomeNotice, OpensInsideWindowCreationIgnoresEscapeAndClosesFromTheDesktop) {
  // Wave cues on in the settings file: the notice's OK is silent all the same.
  shell_test::WriteSettings("[Settings]\nWave=1\n[Temperature]\nLevel 1=60\n");
  ProgramHost host;
  // Taken before Start, so the 13 bitmaps counted in the callback are those made during window
  // creation.
  const int bitmaps_before = win16::test::GetGdiUsage().bitmaps;
  int shown = 0;
  host.OnDialog([&](const win16::test::DialogFacts& facts) {
    ++shown;
    EXPECT_EQ(facts.template_name, dialogs::TemplateName(IDD_INTRODUCTION));
    EXPECT_EQ(facts.caption, "Welcome to Thermeon! for Windows");
    EXPECT_EQ(facts.owner, hWndMain);
    EXPECT_FALSE(win16::test::DescribeWindow(hWndMain).visible);
    // After the bitmaps, before the memory context and the settings.
    EXPECT_EQ(win16::test::GetGdiUsage().bitmaps, bitmaps_before + 13);
    EXPECT_EQ(hMemoryDC, nullptr);
    // The settings file says 60; 999 shows that it has not been read yet.
    EXPECT_EQ(Level1, 999);
    EXPECT_FALSE(facts.system_menu);
    EXPECT_FALSE(facts.close_box);
    // 10, 10 dialog units from the screen's corner, not from the window.
    EXPECT_NEAR(facts.screen.left, 10 * facts.base_x / 4.0, 1.0);
    EXPECT_NEAR(facts.screen.top, 10 * facts.base_y / 8.0, 1.0);
    // Samples are processed while it is open; there is nothing to draw on.
    ASSERT_TRUE(host.Sample(PositionFor(50)));
    win16::ScriptedJoystickFallSilent();  // no later sample may sound the alarm
    EXPECT_EQ(Temperature, 185);
    EXPECT_EQ(PortReading, 50);

    dialogs::Key(facts.hdlg, Qt::Key_Escape);
    EXPECT_TRUE(dialogs::IsOpen(facts.hdlg)) << "Escape closed the notice";
    // A close box the desktop draws all the same acts as the notice's OK.
    ASSERT_TRUE(win16::test::CloseDialogFromDesktop(facts.hdlg));
    // Checked inside the callback, because the host presses Escape and Enter on a dialog still
    // open once the callback returns.
    EXPECT_FALSE(dialogs::IsOpen(facts.hdlg)) << "the desktop's close left the notice open";
  });
  ASSERT_TRUE(host.Start());
  // Proves that the callback ran; otherwise its checks would be skipped unnoticed.
  EXPECT_EQ(shown, 1);
  // The file has been read by now and cues are on, so the silence checked next is not due to cues
  // being off.
  EXPECT_EQ(UseWaveFile, 1);
  EXPECT_TRUE(TakeCues().empty()) << "the welcome notice's OK played a cue";
}

TEST(AboutBox, IgnoresEscapeAndClicksOnOkWithWaveCues) {
  shell_test::WriteSettings("[Settings]\nWave=1\n");
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  // Discards the cues recorded during the start, so later checks see only the About box's own.
  TakeCues();
  int shown = 0;
  host.OnDialog([&](const win16::test::DialogFacts& facts) {
    ++shown;
    EXPECT_EQ(facts.template_name, dialogs::TemplateName(IDD_ABOUT));
    EXPECT_EQ(facts.caption, "About Thermeon! ");
    EXPECT_EQ(facts.owner, hWndMain);
    // 40, 40 dialog units from the main window's client area.
    EXPECT_NEAR(facts.from_owner.left, 40 * facts.base_x / 4.0, 1.0);
    // With a base of 8 by 16, 40 units are 80 pixels both across and down.
    EXPECT_NEAR(facts.from_owner.top, 40 * facts.base_y / 8.0, 1.0);
    EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDOK);
    host.Sample(PositionFor(50));
    EXPECT_EQ(Temperature, 185);
    dialogs::Key(facts.hdlg, Qt::Key_Escape);
    EXPECT_TRUE(dialogs::IsOpen(facts.hdlg));
    // Taken between the two keys, so the single cue 3 below can only come from Enter on OK.
    EXPECT_TRUE(TakeCues().empty());
    dialogs::Key(facts.hdlg, Qt::Key_Return);
    EXPECT_FALSE(dialogs::IsOpen(facts.hdlg));
    EXPECT_EQ(TakeCues(), std::vector<int>{3});
  });
  ASSERT_TRUE(host.MenuKeys(Qt::Key_H, Qt::Key_A));
  EXPECT_EQ(shown, 1);
}

TEST(OpenDialog, KeepsTheMenuFromStartingASecondCommand) {
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  std::vector<std::string> shown;
  host.OnDialog([&](const win16::test::DialogFacts& facts) {
    shown.push_back(facts.template_name);
    // Only the first dialog tries the menu; if a second one did open, it would not nest further
    // and would show up in the list.
    if (shown.size() == 1) {
      // The main window takes no input while its dialog is open.
      EXPECT_FALSE(host.MenuKeys(Qt::Key_H, Qt::Key_A));
    }
    dialogs::Key(facts.hdlg, Qt::Key_Escape);
  });
  ASSERT_TRUE(host.MenuKeys(Qt::Key_O, Qt::Key_C));
  // One entry means that the About command neither ran at once nor waited until the first dialog
  // closed.
  EXPECT_EQ(shown, std::vector<std::string>{dialogs::TemplateName(IDD_CONFIGURE)});
}

}  // namespace
