// DialogBox: a template's rectangles from its font's dialog units, its
// place, the owner disabled while it runs, WM_INITDIALOG, the nested loop
// that keeps the queue flowing, EndDialog's value, nested dialogs, and the
// procedure instances around them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>
#include <chrono>
#include <cmath>
#include <thread>

#include "../gdi/balance_fault.h"
#include "dialog_fixture.h"
#include "support/win16/dialog_test_widgets.h"
#include "support/win16/user_test.h"
#include "test_window.h"
#include "win16/application.h"
#include "win16/ctl3d/ctl3d.h"
#include "win16/kernel/proc_instances.h"
#include "win16/kernel/resource_lookup.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"
#include "x_server_reports.h"

namespace {

using dialog_test::Recorder;
using dialog_test::RunDialog;
using dialog_test::WhenShown;
using win16::test::DialogFacts;

// The tests' own messages. They need different values because one window procedure tells them
// apart by number.
constexpr UINT kSample = WM_USER + 1;
constexpr UINT kEndDialog = WM_USER + 2;

// A dialog unit in pixels, across and down.
double UnitAcross() { return dialog_test::ExpectedBaseUnits().x / 4.0; }
// The base units are 4 dialog units wide and 8 high, so a base height of 13 pixels makes one unit
// 1.625 pixels.
double UnitDown() { return dialog_test::ExpectedBaseUnits().y / 8.0; }

// Halves round away from zero: with a base width of 6 a unit is 1.5 pixels, and 43 units are 64.5,
// so 65.
int Across(int units) { return static_cast<int>(std::lround(units * UnitAcross())); }
int Down(int units) { return static_cast<int>(std::lround(units * UnitDown())); }

// Position and size are rounded separately and then added. At 1.5 pixels a unit, x 7 and width 43
// give 11 + 65 = 76 for the right edge, where rounding the sum of 50 units would give 75.
RECT Box(int x, int y, int cx, int cy) {
  return {Across(x), Down(y), Across(x) + Across(cx), Down(y) + Down(cy)};
}

// Each side is checked on its own, so a failure shows which edge moved and, through the label,
// whose it is.
void ExpectRect(const RECT& actual, const RECT& expected, const std::string& what) {
  EXPECT_EQ(actual.left, expected.left) << what;
  EXPECT_EQ(actual.top, expected.top) << what;
  EXPECT_EQ(actual.right, expected.right) << what;
  EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

// Looks at the dialog once it is up, then ends it with Escape.
DialogFacts LookAt(int number, HWND owner) {
  // A copy, because the dialog has ended by the time the caller reads it. The handle in it then
  // names no open dialog.
  DialogFacts seen;
  // Set up before RunDialog, which does not return until the dialog ends. The Escape sent here is
  // what ends it.
  WhenShown shown([&](const DialogFacts& facts) {
    seen = facts;
    dialog_test::Key(facts.hdlg, Qt::Key_Escape);
  });
  Recorder recorder;
  EXPECT_EQ(RunDialog(number, owner), IDCANCEL);
  return seen;
}

TEST(DialogBoxTest, RectanglesComeFromTheDialogFontsUnits) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  const DialogFacts facts = LookAt(101, main);
  // The font size is in pixels. The expected base units are checked next, since the rectangles
  // below are computed from them.
  EXPECT_EQ(facts.font_pixel_size, 11);
  EXPECT_EQ(facts.font_family,
            QFontInfo(QFont(QStringLiteral("sans-serif"))).family().toStdString());
  EXPECT_EQ(facts.base_x, dialog_test::ExpectedBaseUnits().x);
  EXPECT_EQ(facts.base_y, dialog_test::ExpectedBaseUnits().y);
  EXPECT_EQ(facts.caption, "Configure");
  EXPECT_EQ(facts.screen.right - facts.screen.left, Across(158));
  EXPECT_EQ(facts.screen.bottom - facts.screen.top, Down(132));

  // Controls with an id of their own, looked up by it. The figures are dialog units, relative to
  // the dialog.
  const struct {
    int id;
    RECT rect;
  } expected[] = {
      {IDOK, Box(107, 112, 43, 14)}, {IDCANCEL, Box(7, 112, 43, 14)}, {3, Box(57, 112, 43, 14)},
      {1003, Box(37, 35, 26, 12)},   {1004, Box(37, 54, 26, 12)},     {1006, Box(37, 72, 26, 12)},
  };
  for (const auto& e : expected) {
    const auto* control = facts.Control(e.id);
    // Stops the test here, as the next line reads through the pointer.
    ASSERT_NE(control, nullptr) << e.id;
    ExpectRect(control->rect, e.rect, "control " + std::to_string(e.id));
  }
  // The statics and the group box, which share id -1, in template order.
  ASSERT_EQ(facts.controls.size(), 10u);
  // Reached by index, because a lookup by the shared id could not tell these apart. The count
  // checked above is the six controls of the table and four with the shared id, and keeps index 9
  // in range.
  ExpectRect(facts.controls[3].rect, Box(7, 17, 144, 77), "group box");
  ExpectRect(facts.controls[7].rect, Box(71, 38, 59, 8), "Level 2");
  ExpectRect(facts.controls[9].rect, Box(71, 75, 59, 8), "Normal");
  EXPECT_EQ(facts.controls[3].kind, win16::test::DialogControlKind::kGroupBox);
  EXPECT_EQ(facts.controls[3].text, "Operating Temperature Range");
  EXPECT_EQ(facts.controls[7].kind, win16::test::DialogControlKind::kStaticLeft);
  EXPECT_EQ(facts.controls[0].kind, win16::test::DialogControlKind::kDefPushButton);
  EXPECT_EQ(facts.controls[4].kind, win16::test::DialogControlKind::kEdit);
}

TEST(DialogBoxTest, TheIconControlTakesTheIconsOwnSize) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  const DialogFacts facts = LookAt(114, main);
  // Must hold before controls 1 and 2 are read by index.
  ASSERT_EQ(facts.controls.size(), 4u);
  const auto& icon = facts.controls[1];
  EXPECT_EQ(icon.kind, win16::test::DialogControlKind::kIcon);
  EXPECT_EQ(icon.rect.left, Across(14));
  EXPECT_EQ(icon.rect.top, Down(10));
  // Plain pixels, not Across(32): the icon's position follows the font's units, its size does not.
  EXPECT_EQ(icon.rect.right - icon.rect.left, 32);
  EXPECT_EQ(icon.rect.bottom - icon.rect.top, 32);
  EXPECT_EQ(facts.controls[2].kind, win16::test::DialogControlKind::kStaticCenter);
  EXPECT_EQ(facts.caption, "About Thermeon! ");
}

// The base height is the line height of a bold 13-pixel sans-serif. The base width is only
// required to exceed that of the font the other dialogs use.
TEST(DialogBoxTest, WithoutAFontTheSystemFontSetsTheUnits) {
  const DialogFacts facts = LookAt(301, nullptr);
  QFont system(QStringLiteral("sans-serif"));
  system.setPixelSize(13);
  system.setBold(true);
  EXPECT_EQ(facts.base_y, QFontMetrics(system).height());
  EXPECT_GT(facts.base_x, dialog_test::ExpectedBaseUnits().x);
}

TEST(DialogBoxTest, PlacedFromTheOwnersClientAreaOrOnTheScreenWithAbsAlign) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  // The primary screen need not start at 0,0, so its corner is added to the absolute positions
  // expected below.
  const QPoint screen_origin = QApplication::primaryScreen()->geometry().topLeft();
  // Two places for the owner: the relative dialog has to follow the move, and the absolute one has
  // to stay where it was.
  for (const QPoint where : {QPoint(0, 0), QPoint(300, 200)}) {
    win16::LiveWindow(main)->frame->move(where);
    // Lets the move be handled before the client area's position is read.
    QTest::qWait(1);
    const QPoint client = win16::LiveWindow(main)->client->mapToGlobal(QPoint(0, 0));

    const DialogFacts relative = LookAt(101, main);
    EXPECT_EQ(relative.from_owner.left, Across(40));
    EXPECT_EQ(relative.from_owner.top, Down(40));
    EXPECT_EQ(relative.screen.left, client.x() + Across(40));
    EXPECT_EQ(relative.screen.top, client.y() + Down(40));

    // This dialog has the same owner as the one above, yet its 10, 10 counts from the screen's
    // corner.
    const DialogFacts absolute = LookAt(125, main);
    EXPECT_EQ(absolute.screen.left, screen_origin.x() + Across(10)) << where.x();
    EXPECT_EQ(absolute.screen.top, screen_origin.y() + Down(10)) << where.x();
  }
}

TEST(DialogBoxTest, TheOwnerIsDisabledWhileItRunsAndTheDialogHasNoCloseBox) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  DialogFacts seen;
  // These flags start at the opposite of what is expected, so the test also fails if the callback
  // does not run.
  bool owner_enabled_inside = true;
  bool blocks_the_owner = false;
  bool owner_drawn_enabled = false;
  WhenShown shown([&](const DialogFacts& facts) {
    seen = facts;
    owner_enabled_inside = win16::test::IsEnabledForInput(main);
    // Input to the owner is blocked by the dialog's modality, while the
    // owner and its menu bar are drawn as before.
    blocks_the_owner = QApplication::activeModalWidget() == win16::test::DialogWindow(facts.hdlg);
    owner_drawn_enabled = win16::LiveWindow(main)->frame->isEnabled();
    dialog_test::Key(facts.hdlg, Qt::Key_Return);
  });
  Recorder recorder;
  // Confirms the state before the dialog, so that the disabled owner seen inside can be put down
  // to the dialog.
  EXPECT_TRUE(win16::test::IsEnabledForInput(main));
  EXPECT_EQ(RunDialog(119, main), IDOK);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_TRUE(blocks_the_owner);
  EXPECT_TRUE(owner_drawn_enabled);
  EXPECT_TRUE(win16::test::IsEnabledForInput(main));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(seen.owner, main);
  EXPECT_TRUE(seen.visible);
  EXPECT_TRUE(seen.active);
  EXPECT_FALSE(seen.system_menu);
  EXPECT_FALSE(seen.close_box);
  EXPECT_TRUE(win16::test::OpenDialogs().empty());
  EXPECT_FALSE(win16::test::IsEnabledForInput(seen.hdlg));  // gone
  // The owner becomes active again through window events that may arrive after RunDialog has
  // returned, so this waits instead of checking once.
  EXPECT_TRUE(QTest::qWaitFor([main] { return win16::test::DescribeWindow(main).active; }));
}

TEST(DialogBoxTest, OnlyASystemMenuInTheTemplateGivesACloseBox) {
  EXPECT_FALSE(LookAt(121, nullptr).close_box);
  const DialogFacts with_menu = LookAt(302, nullptr);
  EXPECT_TRUE(with_menu.system_menu);
  EXPECT_TRUE(with_menu.close_box);
}

TEST(DialogBoxTest, InitDialogComesFirstAndTrueFocusesTheFirstTabStop) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  int focused = -1;
  WhenShown shown([&](const DialogFacts& facts) {
    // Read while the dialog is up, since the focus is gone with the dialog after Escape.
    focused = dialog_test::FocusedId(facts.hdlg);
    dialog_test::Key(facts.hdlg, Qt::Key_Escape);
  });
  Recorder recorder;
  EXPECT_EQ(RunDialog(101, main), IDCANCEL);
  // OK comes first in template order, before the edits.
  EXPECT_EQ(focused, IDOK);
  // The list must hold something before its first entry is read.
  ASSERT_FALSE(recorder.received.empty());
  EXPECT_EQ(recorder.received.front().message, static_cast<UINT>(WM_INITDIALOG));
}

TEST(DialogBoxTest, ReturnsWhatEndDialogWasGiven) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  // Zero and a negative value must come through unchanged, and 65536 would turn into 0 if it were
  // cut to 16 bits.
  for (int value : {0, 1, 2, 42, -7, 65536}) {
    Recorder recorder;
    recorder.behaviour = [value](HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) -> BOOL {
      // Button 3 is neither OK nor Cancel, so the result can only come from this EndDialog. In the
      // round for 42, the click sends command 3 and RunDialog returns 42.
      if (msg == WM_COMMAND && wParam == 3) EndDialog(hdlg, value);
      return msg == WM_INITDIALOG;
    };
    WhenShown shown([](const DialogFacts& facts) { dialog_test::Click(facts.hdlg, 3); });
    EXPECT_EQ(RunDialog(101, main), value);
  }
}

// The callback that would normally end the dialog must not run here. The value comes from
// EndDialog all the same, and the owner is left enabled although nothing appeared.
TEST(DialogBoxTest, EndDialogInsideInitDialogNeverShowsIt) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  recorder.behaviour = [](HWND hdlg, UINT msg, WPARAM, LPARAM) -> BOOL {
    if (msg == WM_INITDIALOG) EndDialog(hdlg, 9);
    return TRUE;
  };
  bool shown = false;
  WhenShown watch([&](const DialogFacts&) { shown = true; });
  EXPECT_EQ(RunDialog(101, main), 9);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(win16::test::IsEnabledForInput(main));
}

TEST(DialogBoxTest, AMissingTemplateOrAControlItCannotMakeGivesMinusOne) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  // Four ways to fail: an unknown number, an unknown name, a template with a control that cannot
  // be made, and a null procedure.
  EXPECT_EQ(RunDialog(999, main), -1);
  EXPECT_EQ(RunDialog("NoSuchDialog", main), -1);
  EXPECT_EQ(RunDialog(300, main), -1);
  EXPECT_EQ(DialogBox(dialog_test::Instance(), MAKEINTRESOURCE(101), main, nullptr), -1);
  // None of the failures got as far as WM_INITDIALOG, and none left a dialog open or the owner
  // disabled.
  EXPECT_TRUE(recorder.received.empty());
  EXPECT_TRUE(win16::test::OpenDialogs().empty());
  EXPECT_TRUE(win16::test::IsEnabledForInput(main));
}

TEST(DialogBoxTest, TemplatesAreFoundByNumberNameOrHashNumber) {
  Recorder recorder;
  std::vector<std::string> shown_names;
  WhenShown shown([&](const DialogFacts& facts) {
    shown_names.push_back(facts.template_name);
    dialog_test::Key(facts.hdlg, Qt::Key_Escape);
  });
  // A name that starts with # is read as a number, so this opens template 119. The facts still
  // report the name as it was asked for, with the #.
  EXPECT_EQ(DialogBox(dialog_test::Instance(), "#119", nullptr, Recorder::Proc), IDCANCEL);
  EXPECT_EQ(DialogBox(dialog_test::Instance(), "mnemonics", nullptr, Recorder::Proc), IDCANCEL);
  EXPECT_EQ(shown_names, (std::vector<std::string>{"#119", "mnemonics"}));
}

TEST(DialogBoxTest, SamplesKeepReachingTheMainWindowWhileItIsOpen) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  HWND open_dialog = nullptr;
  size_t dialogs_seen_by_samples = 0;
  windows.behaviour = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // Adds the number of open dialogs at each sample: five samples with one dialog open make 5. A
    // sample handled before the dialog opened or after it ended would add 0.
    if (msg == kSample) dialogs_seen_by_samples += win16::test::OpenDialogs().size();
    // The main window's procedure ends the dialog, so a result of 5 also shows that the nested
    // loop dispatches to windows other than the dialog.
    if (msg == kEndDialog) EndDialog(open_dialog, 5);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  // Only notes the handle, which must be set before kEndDialog is handled. The poster's first
  // sleep leaves time for that.
  WhenShown shown([&](const DialogFacts& facts) { open_dialog = facts.hdlg; });
  Recorder recorder;
  // Posted from a capture-like thread while the dialog waits for the user.
  std::thread poster([main] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (WPARAM i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      PostMessage(main, kSample, i, 0);
    }
    // Posted after the samples, so they are ahead of it in the queue and are handled while the
    // dialog is still open.
    PostMessage(main, kEndDialog, 0, 0);
  });
  EXPECT_EQ(RunDialog(103, main), 5);
  // The dialog ends only on the thread's last message, so by now there is hardly anything left to
  // wait for.
  poster.join();
  const auto samples = Only(windows.received, kSample, kSample);
  ASSERT_EQ(samples.size(), 5u);
  for (WPARAM i = 0; i < 5; ++i) EXPECT_EQ(samples[i].wParam, i);
  EXPECT_EQ(dialogs_seen_by_samples, 5u);
}

TEST(DialogBoxTest, AQuitWhileOpenEndsTheDialogWithZeroAndReachesTheOuterLoop) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  // Posted inside the dialog's own loop, which has to stop on it and still leave the quit for the
  // loop outside.
  WhenShown shown([](const DialogFacts&) { PostQuitMessage(3); });
  Recorder recorder;
  EXPECT_EQ(RunDialog(119, main), 0);
  EXPECT_TRUE(win16::test::OpenDialogs().empty());
  EXPECT_TRUE(win16::test::IsEnabledForInput(main));
  MSG msg;
  // GetMessage returns 0 for WM_QUIT, with the exit code in wParam. Taking it here also keeps it
  // out of the queue for later tests.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3);
}

TEST(DialogBoxTest, ADialogInsideADialogDisablesItsOwnerDialogAndEndsFirst) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  std::vector<std::string> order;
  std::vector<DialogFacts> inside;
  bool outer_enabled_inside = true;
  // Runs once for each dialog and tells them apart by caption. The outer dialog's call opens the
  // inner one, so the second call runs nested within the first, and the inner RunDialog returns
  // before the outer dialog gets its Escape.
  WhenShown shown([&](const DialogFacts& facts) {
    if (facts.caption == "Configure") {
      EXPECT_EQ(RunDialog(119, facts.hdlg), 77);
      order.push_back("inner returned");
      // The end of the inner dialog gives input back to its own owner only. The main window stays
      // disabled until the outer dialog ends too.
      EXPECT_TRUE(win16::test::IsEnabledForInput(facts.hdlg));
      EXPECT_FALSE(win16::test::IsEnabledForInput(main));
      dialog_test::Key(facts.hdlg, Qt::Key_Escape);
    } else {
      // Lists the outer dialog first, which is why front() stands for it below.
      inside = win16::test::OpenDialogs();
      outer_enabled_inside = win16::test::IsEnabledForInput(inside.front().hdlg);
      EXPECT_EQ(QApplication::activeModalWidget(), win16::test::DialogWindow(facts.hdlg));
      // The outer dialog's controls keep their own look.
      for (const auto& control : inside.front().controls) EXPECT_TRUE(control.enabled);
      EXPECT_FALSE(inside.front().enabled);
      // 77 is neither IDOK nor IDCANCEL, so it cannot be mistaken for the result of a button.
      EndDialog(facts.hdlg, 77);
    }
  });
  Recorder recorder;
  EXPECT_EQ(RunDialog(101, main), IDCANCEL);
  order.push_back("outer returned");
  EXPECT_EQ(order, (std::vector<std::string>{"inner returned", "outer returned"}));
  // Both entries are read by index below.
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(inside[0].caption, "Configure");
  EXPECT_EQ(inside[1].caption, "Calibration");
  EXPECT_EQ(inside[1].owner, inside[0].hdlg);
  EXPECT_FALSE(outer_enabled_inside);
  // Placed from the outer dialog's client area.
  EXPECT_EQ(inside[1].screen.left, inside[0].screen.left + Across(40));
  EXPECT_EQ(inside[1].screen.top, inside[0].screen.top + Down(40));
  EXPECT_TRUE(win16::test::IsEnabledForInput(main));
}

TEST(DialogBoxTest, BringingTheOwnerForwardKeepsTheDialogAboveAndActive) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  // The count runs on across tests, so only a change from this value matters.
  const int attention_before = win16::test::AttentionRequests();
  DialogFacts after;
  HWND previous = nullptr;
  WhenShown shown([&](const DialogFacts& facts) {
    // What the alarm does while the dialog is open.
    previous = SetActiveWindow(main);
    // Gives the window events set off by SetActiveWindow time to arrive, so that a dialog pushed
    // behind or made inactive would show in the facts read next.
    QTest::qWait(20);
    after = win16::test::DescribeDialog(facts.hdlg);
    dialog_test::Key(facts.hdlg, Qt::Key_Escape);
  });
  Recorder recorder;
  EXPECT_EQ(RunDialog(103, main), IDCANCEL);
  EXPECT_TRUE(after.visible);
  EXPECT_TRUE(after.active);
  // SetActiveWindow returns the window that was active before it, which was the dialog and not its
  // owner.
  EXPECT_EQ(previous, after.hdlg);
  EXPECT_EQ(win16::test::AttentionRequests(), attention_before);
}

TEST(DialogBoxTest, ADesktopCloseRequestCountsAsEscapeAndOnANoticeAsItsOk) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  using Command = std::pair<WPARAM, WORD>;
  // Each row gives the commands the close request must send, in order, and whether the dialog has
  // ended after them.
  const struct {
    int dialog;
    bool ends_on_cancel;  // the procedure's answer to IDCANCEL
    std::vector<Command> commands;
    bool closed;
  } cases[] = {
      // A notice ignores Escape: the desktop's close box (drawn by desktops
      // that draw one on every frame) then presses its one button.
      {125, false, {{IDCANCEL, BN_CLICKED}, {IDOK, BN_CLICKED}}, true},
      {114, false, {{IDCANCEL, BN_CLICKED}, {IDOK, BN_CLICKED}}, true},
      // A notice that takes Escape itself is closed by it alone.
      {121, true, {{IDCANCEL, BN_CLICKED}}, true},
      // A dialog with more buttons than OK is never confirmed behind the
      // user's back.
      {101, false, {{IDCANCEL, BN_CLICKED}}, false},
      {101, true, {{IDCANCEL, BN_CLICKED}}, true},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    const bool ends_on_cancel = c.ends_on_cancel;
    recorder.behaviour = [ends_on_cancel](HWND hdlg, UINT msg, WPARAM wParam, LPARAM) -> BOOL {
      // OK ends the dialog in every row, Cancel only where the row says so. In the first row
      // IDCANCEL does nothing, so IDOK follows and ends it. For 101 with the same procedure IDOK
      // must not follow, and the dialog stays open.
      if (msg == WM_COMMAND && (wParam == IDOK || (wParam == IDCANCEL && ends_on_cancel))) {
        EndDialog(hdlg, static_cast<int>(wParam));
      }
      return msg == WM_INITDIALOG;
    };
    std::vector<Command> commands;
    bool closed = false;
    WhenShown shown([&](const DialogFacts& facts) {
      EXPECT_TRUE(win16::test::CloseDialogFromDesktop(facts.hdlg));
      // Read straight after the request, before the EndDialog below can change the answer.
      commands = recorder.Commands();
      closed = win16::test::DescribeDialog(facts.hdlg).ended;
      // Needed for the row whose dialog stays open, as RunDialog would otherwise not return.
      if (!closed) EndDialog(facts.hdlg, 0);
    });
    RunDialog(c.dialog, main);
    EXPECT_EQ(commands, c.commands) << c.dialog;
    EXPECT_EQ(closed, c.closed) << c.dialog;
  }
  EXPECT_FALSE(win16::test::CloseDialogFromDesktop(nullptr));
}

// Procedures that end their dialog on some commands: with the command's id.
BOOL EndsOnOkAndCancel(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // The result is the id of the command, so it tells which of the two ended the dialog.
  if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(hdlg, static_cast<int>(wParam));
  }
  return msg == WM_INITDIALOG;
}
BOOL EndsOnOkAlone(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // Lets Cancel pass without effect, so a notice with this procedure ends only when OK follows.
  if (msg == WM_COMMAND && wParam == IDOK) EndDialog(hdlg, IDOK);
  return msg == WM_INITDIALOG;
}
// Handles WM_INITDIALOG and nothing else, so the dialog has to end without any call to EndDialog.
BOOL EndsOnNothing(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Another X client destroyed the dialog's window: the dialog gets what a
// close request gets, Cancel (and OK on a notice); one that takes neither
// ends all the same, with 0; either way the owner takes input again.
TEST(DialogBoxTest, ADialogDestroyedByAnotherClientEndsAsIfCancelled) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  using Commands = std::vector<std::pair<WPARAM, WORD>>;
  const struct {
    const char* name;
    int dialog;
    BOOL (*proc)(HWND, UINT, WPARAM, LPARAM);
    int result;
    Commands commands;
  } kCases[] = {
      {"a dialog with Cancel", 103, EndsOnOkAndCancel, IDCANCEL, {{IDCANCEL, BN_CLICKED}}},
      {"a notice", 125, EndsOnOkAlone, IDOK, {{IDCANCEL, BN_CLICKED}, {IDOK, BN_CLICKED}}},
      {"a dialog that takes no command", 103, EndsOnNothing, 0, {{IDCANCEL, BN_CLICKED}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    // The row's procedure answers for the dialog, while the recorder keeps the commands that
    // reached it.
    recorder.behaviour = c.proc;
    bool owner_held = false;
    WhenShown shown([&](const DialogFacts& facts) {
      // Read before the window is reported destroyed, to show that the owner really was disabled
      // and was given back later.
      owner_held = !win16::test::IsEnabledForInput(main);
      ReportDestroyed(win16::test::DialogWindow(facts.hdlg));
    });
    // For the notice, Cancel is ignored and OK ends it with IDOK. In the last row Cancel is sent,
    // nothing ends the dialog, and the result is 0.
    EXPECT_EQ(RunDialog(c.dialog, main), c.result);
    EXPECT_TRUE(owner_held);
    EXPECT_EQ(recorder.Commands(), c.commands);
    EXPECT_TRUE(win16::test::OpenDialogs().empty());
    EXPECT_TRUE(win16::test::IsEnabledForInput(main));
  }
}

TEST(DialogBoxTest, ANoticeOwnedByAWindowNotYetShownStillOpens) {
  TestWindows windows;
  HWND main = windows.CreateMain();  // as during WM_CREATE: not visible yet
  const DialogFacts facts = LookAt(125, main);
  EXPECT_TRUE(facts.visible);
  EXPECT_EQ(facts.owner, main);
  EXPECT_TRUE(win16::test::IsEnabledForInput(main));
  // Opening a dialog over the hidden owner must not make the owner visible.
  EXPECT_FALSE(win16::test::DescribeWindow(main).visible);
}

TEST(ProcInstanceTest, EveryInstanceMadeIsFreedOnce) {
  // Other tests may have left instances, so the counts below are relative to this one.
  const int outstanding = win16::ProcInstancesOutstanding();
  DLGPROC a = MakeProcInstance(Recorder::Proc, dialog_test::Instance());
  // A second instance of the same procedure is counted on its own and needs a free of its own.
  DLGPROC b = MakeProcInstance(Recorder::Proc, dialog_test::Instance());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(win16::ProcInstancesOutstanding(), outstanding + 2);
  // An instance runs the procedure it was made for.
  Recorder recorder;
  WhenShown shown([](const DialogFacts& facts) { dialog_test::Key(facts.hdlg, Qt::Key_Return); });
  EXPECT_EQ(DialogBox(dialog_test::Instance(), MAKEINTRESOURCE(114), nullptr, a), IDOK);
  EXPECT_FALSE(recorder.received.empty());
  FreeProcInstance(a);
  FreeProcInstance(b);
  EXPECT_EQ(win16::ProcInstancesOutstanding(), outstanding);
  // The extra free is reported as a fault and must not lower the count, which the last check
  // compares with the starting value.
  EXPECT_BALANCE_FAULT(FreeProcInstance(b), "FreeProcInstance");  // once too often
  // No procedure, no instance: the result is null and there is nothing to free.
  EXPECT_EQ(MakeProcInstance(nullptr, dialog_test::Instance()), nullptr);
  EXPECT_EQ(win16::ProcInstancesOutstanding(), outstanding);
}

TEST(Ctl3dTest, UnregisterGivesBackTheLookThatWasThere) {
  // The style calls below need a QApplication, and this may be the first test to run.
  win16::EnsureApplication();
  EXPECT_FALSE(Ctl3dUnregister(dialog_test::Instance()));  // never registered
  // Kept to compare with after unregistering, since the style in use at the start depends on the
  // platform.
  const QString before = QApplication::style()->name();
  ASSERT_TRUE(Ctl3dRegister(dialog_test::Instance()));
  ASSERT_TRUE(Ctl3dAutoSubclass(dialog_test::Instance()));
  // Compared in lower case, so the way Qt capitalises the style's name does not matter.
  EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
  EXPECT_TRUE(Ctl3dUnregister(dialog_test::Instance()));
  EXPECT_EQ(QApplication::style()->name(), before);
  // The one registration has been used up, so a second unregister is refused, like the one before
  // any registration.
  EXPECT_FALSE(Ctl3dUnregister(dialog_test::Instance()));
}

}  // namespace
