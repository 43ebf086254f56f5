// The dialog keyboard and mouse, driven by real key and mouse events: tab
// order, Enter and Escape, the default push button, radio groups and the
// arrow keys, check boxes, and mnemonics.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "dialog_fixture.h"
#include "support/win16/dialog_test_widgets.h"
#include "test_window.h"

namespace {

using dialog_test::Click;
using dialog_test::FocusedId;
using dialog_test::Key;
using dialog_test::Recorder;
using dialog_test::RunDialog;
using dialog_test::WhenShown;
using win16::test::DialogFacts;

using Command = std::pair<WPARAM, WORD>;

// Opens `number`, runs `act` inside it, then ends it (Escape, unless `act`
// did); returns the commands the procedure got while `act` ran.
std::vector<Command> Inside(const char* name, int number, HWND owner,
                            const std::function<void(HWND)>& act, Recorder* recorder) {
  // Filled by the shown hook while the dialog runs and returned after it has closed. The caller's
  // recorder must already exist, as the hook reads it through the pointer.
  std::vector<Command> during;
  WhenShown shown([&](const DialogFacts& facts) {
    // Commands that arrived while the dialog was opening are counted here and cut off below, so
    // the result holds just what `act` caused.
    const size_t before = recorder->Commands().size();
    act(facts.hdlg);
    // Copied before EndDialog, so nothing that closing might send is counted.
    const auto all = recorder->Commands();
    during.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    // Skipped when `act` has already ended the dialog, so that it is not ended twice.
    if (win16::test::DescribeDialog(facts.hdlg).visible) EndDialog(facts.hdlg, 0);
  });
  // A name takes precedence and `number` is then unused; callers that pass a name give 0. A name
  // such as "#101" is the Windows form for the resource numbered 101.
  if (name != nullptr) {
    RunDialog(name, owner);
  } else {
    RunDialog(number, owner);
  }
  return during;
}

// A procedure that ends nothing by itself, so every key's command shows.
void RecordOnly(Recorder& recorder) {
  // FALSE for WM_COMMAND means that even IDOK and IDCANCEL close nothing: Enter and Escape only
  // add to the record, and the dialog stays up until Inside ends it.
  recorder.behaviour = [](HWND, UINT msg, WPARAM, LPARAM) -> BOOL { return msg == WM_INITDIALOG; };
}

TEST(DialogKeyboardTest, TabAndShiftTabFollowTheTemplatesTabStops) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  const struct {
    int dialog;                // 0: "Mnemonics"
    std::vector<int> forward;  // from the first tab stop, once round
  } cases[] = {
      {101, {IDOK, IDCANCEL, 3, 1003, 1004, 1006, IDOK}},
      // The radio buttons have no tab stop; the check boxes each have one.
      {103, {IDOK, IDCANCEL, 3, 1008, 1009, 1010, 1011, IDOK}},
      {119, {IDOK, IDCANCEL, 3, IDOK}},
      // Disabled and hidden controls are passed over; Tab lands on the
      // chosen radio button of a group, not on the group's tab stop.
      {0, {10, 20, 21, 23, 24, 25, 10}},
  };
  for (const auto& c : cases) {
    // A new recorder for each dialog keeps the commands of one case out of the next.
    Recorder recorder;
    RecordOnly(recorder);
    std::vector<int> forward, backward;
    Inside(
        c.dialog == 0 ? "Mnemonics" : nullptr, c.dialog, main,
        [&](HWND hdlg) {
          // Matters for "Mnemonics", where it makes 23 the chosen button of its group; that is why
          // the expected list has 23 and not 22.
          CheckRadioButton(hdlg, 22, 23, 23);
          forward.push_back(FocusedId(hdlg));
          // Starts at 1 because the first id was recorded before any key. The seven ids of dialog
          // 101 take six Tabs, the last of which comes back to OK.
          for (size_t i = 1; i < c.forward.size(); ++i) {
            Key(hdlg, Qt::Key_Tab);
            forward.push_back(FocusedId(hdlg));
          }
          // The way back starts where the way forward ended, on the first tab stop again.
          backward.push_back(FocusedId(hdlg));
          for (size_t i = 1; i < c.forward.size(); ++i) {
            Key(hdlg, Qt::Key_Tab, Qt::ShiftModifier);
            backward.push_back(FocusedId(hdlg));
          }
        },
        &recorder);
    EXPECT_EQ(forward, c.forward) << c.dialog;
    // Shift+Tab must give the same list reversed: dialog 119 goes OK, Cancel, 3, OK forward and
    // OK, 3, Cancel, OK backward.
    EXPECT_EQ(backward, std::vector<int>(c.forward.rbegin(), c.forward.rend())) << c.dialog;
    // Moving the focus by Tab must not press anything, and neither may the CheckRadioButton call
    // notify the procedure.
    EXPECT_TRUE(recorder.Commands().empty()) << c.dialog;
  }
}

TEST(DialogKeyboardTest, EnterGivesTheDefaultButtonOrTheFocusedPushButtonEscapeGivesCancel) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  const struct {
    const char* dialog;
    int tabs;  // from the first tab stop
    // Key_Return is the main Enter key and Key_Enter the one on the keypad; both have to act
    // alike.
    int key;
    WPARAM id;
  } cases[] = {
      {"#101", 0, Qt::Key_Return, IDOK},      // on OK
      {"#101", 1, Qt::Key_Return, IDCANCEL},  // Cancel has the focus and presses itself
      {"#101", 2, Qt::Key_Enter, 3},
      {"#101", 3, Qt::Key_Return, IDOK},  // in an edit: the default button
      {"#103", 3, Qt::Key_Return, IDOK},  // on a check box
      {"#101", 1, Qt::Key_Escape, IDCANCEL},
      {"#101", 3, Qt::Key_Escape, IDCANCEL},
      {"#121", 0, Qt::Key_Escape, IDCANCEL},   // no Cancel button: still IDCANCEL
      {"Mnemonics", 3, Qt::Key_Return, IDOK},  // no default button, on an edit
  };
  for (const auto& c : cases) {
    Recorder recorder;
    RecordOnly(recorder);
    const auto commands = Inside(
        c.dialog, 0, main,
        [&](HWND hdlg) {
          // In dialog 101 three Tabs go from OK past Cancel and 3 to the edit 1003, which cannot
          // be pressed, so Enter falls to the default button.
          for (int i = 0; i < c.tabs; ++i) Key(hdlg, Qt::Key_Tab);
          Key(hdlg, c.key);
        },
        &recorder);
    // Exactly one command is allowed, so a key that pressed both the focused button and the
    // default one would fail.
    EXPECT_EQ(commands, std::vector<Command>{Command(c.id, BN_CLICKED)})
        << c.dialog << " tabs " << c.tabs << " key " << c.key;
  }
}

TEST(DialogKeyboardTest, TheDefaultLookFollowsTheFocusedPushButton) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  RecordOnly(recorder);
  std::vector<std::pair<bool, bool>> ok_cancel;
  // Records whether OK and Cancel look like the default, in that order, at the moment of the call.
  auto look = [&](HWND hdlg) {
    const DialogFacts facts = win16::test::DescribeDialog(hdlg);
    ok_cancel.emplace_back(facts.Control(IDOK)->shows_default,
                           facts.Control(IDCANCEL)->shows_default);
  };
  Inside(
      nullptr, 101, main,
      [&](HWND hdlg) {
        look(hdlg);
        Key(hdlg, Qt::Key_Tab);  // Cancel
        look(hdlg);
        Key(hdlg, Qt::Key_Tab);
        Key(hdlg, Qt::Key_Tab);  // the first edit
        look(hdlg);
      },
      &recorder);
  // Cancel takes over the look while it has the focus, and OK gets it back once the focus is in an
  // edit. The look thus agrees with the button that Enter would press.
  EXPECT_EQ(ok_cancel,
            (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));
}

TEST(DialogKeyboardTest, AutomaticRadioButtonsCheckOneOfTheirGroupByClickAndByArrow) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  RecordOnly(recorder);
  std::vector<std::pair<bool, bool>> enable_disable;
  std::vector<int> focus;
  // Takes the check states and the focus together, so both lists have one entry for the start and
  // one after each input.
  auto look = [&](HWND hdlg) {
    enable_disable.emplace_back(IsDlgButtonChecked(hdlg, 1005) == BST_CHECKED,
                                IsDlgButtonChecked(hdlg, 1007) == BST_CHECKED);
    focus.push_back(FocusedId(hdlg));
  };
  const auto commands = Inside(
      nullptr, 103, main,
      [&](HWND hdlg) {
        look(hdlg);
        Click(hdlg, 1007);
        look(hdlg);
        Click(hdlg, 1007);  // a second click keeps it checked
        look(hdlg);
        Key(hdlg, Qt::Key_Up);  // to Enable, wrapping in the group
        look(hdlg);
        Key(hdlg, Qt::Key_Down);
        look(hdlg);
        Key(hdlg, Qt::Key_Right);  // wraps round to Enable
        look(hdlg);
      },
      &recorder);
  // Both buttons start clear; from the first click on exactly one is checked, also after the
  // second click on the same button.
  EXPECT_EQ(enable_disable, (std::vector<std::pair<bool, bool>>{{false, false},
                                                                {false, true},
                                                                {false, true},
                                                                {true, false},
                                                                {false, true},
                                                                {true, false}}));
  EXPECT_EQ(focus, (std::vector<int>{IDOK, 1007, 1007, 1005, 1007, 1005}));
  // Six looks but five commands, since the first look comes before any input. The second click is
  // reported although it changes nothing, and an arrow key reports the button it checks just as a
  // click does.
  EXPECT_EQ(commands, (std::vector<Command>{{1007, BN_CLICKED},
                                            {1007, BN_CLICKED},
                                            {1005, BN_CLICKED},
                                            {1007, BN_CLICKED},
                                            {1005, BN_CLICKED}}));
}

TEST(DialogKeyboardTest, ArrowKeysMoveWithinTheFocusedControlsGroupOnly) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  RecordOnly(recorder);
  std::vector<int> focus;
  // Starts true, so the check at the end fails if the callback never ran.
  bool wave_checked = true;
  Inside(
      nullptr, 103, main,
      [&](HWND hdlg) {
        // Left from OK, the first of its group, wraps to Help, which has the id 3; Right then
        // wraps back to OK.
        Key(hdlg, Qt::Key_Left);  // OK, Cancel and Help form the first group
        focus.push_back(FocusedId(hdlg));
        Key(hdlg, Qt::Key_Right);
        focus.push_back(FocusedId(hdlg));
        // Three Tabs go to Cancel, Help and then 1008, since the radio buttons in between are no
        // tab stops.
        for (int i = 0; i < 3; ++i) Key(hdlg, Qt::Key_Tab);  // Use Wave File
        focus.push_back(FocusedId(hdlg));
        Key(hdlg, Qt::Key_Down);  // moves without checking
        focus.push_back(FocusedId(hdlg));
        // The first Up goes from 1009 back to 1008 and the second wraps to 1011.
        Key(hdlg, Qt::Key_Up);
        Key(hdlg, Qt::Key_Up);  // wraps to the group's last, not into the radios
        focus.push_back(FocusedId(hdlg));
        // Looks at the three boxes that the arrows landed on. Unlike automatic radio buttons,
        // check boxes are not checked by an arrow key, nor do they send a command.
        wave_checked = IsDlgButtonChecked(hdlg, 1008) || IsDlgButtonChecked(hdlg, 1009) ||
                       IsDlgButtonChecked(hdlg, 1011);
      },
      &recorder);
  EXPECT_EQ(focus, (std::vector<int>{3, IDOK, 1008, 1009, 1011}));
  EXPECT_FALSE(wave_checked);
  EXPECT_TRUE(recorder.Commands().empty());
}

TEST(DialogKeyboardTest, CheckBoxesToggleByClickOnTheBoxAndBySpace) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  RecordOnly(recorder);
  std::vector<UINT> states;
  const auto commands = Inside(
      nullptr, 103, main,
      [&](HWND hdlg) {
        Click(hdlg, 1009);
        states.push_back(IsDlgButtonChecked(hdlg, 1009));
        // Space reaches the box because the click before it also moved the focus there.
        Key(hdlg, Qt::Key_Space);
        states.push_back(IsDlgButtonChecked(hdlg, 1009));
        Key(hdlg, Qt::Key_Space);
        states.push_back(IsDlgButtonChecked(hdlg, 1009));
      },
      &recorder);
  EXPECT_EQ(states, (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
  // Each toggle is reported once, clearing as well as checking.
  EXPECT_EQ(commands, std::vector<Command>(3, Command(1009, BN_CLICKED)));
}

TEST(DialogKeyboardTest, AMnemonicPressesItsControl) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  using Checks = std::vector<UINT>;  // boxes 21 to 24 afterwards
  const Checks none{0, 0, 0, 0};
  const struct {
    const char* what;
    int tabs;  // from the first tab stop, the Apply button
    int key;
    int modifiers;
    // Empty where the letter presses nothing: a label only passes the focus on, and a disabled or
    // hidden button does not answer.
    std::vector<Command> commands;
    int focus_after;
    // The entries stand for ids 21 to 24 in order, so {0, 0, 1, 0} means that 23 is checked.
    Checks checks;
  } cases[] = {
      {"a push button's letter", 0, Qt::Key_O, 0, {{25, BN_CLICKED}}, 25, none},
      {"with Alt too", 0, Qt::Key_A, Qt::AltModifier, {{10, BN_CLICKED}}, 10, none},
      {"a check box checks and takes the focus",
       0,
       Qt::Key_W,
       0,
       {{21, BN_CLICKED}},
       21,
       {1, 0, 0, 0}},
      {"an automatic radio button", 0, Qt::Key_S, 0, {{23, BN_CLICKED}}, 23, {0, 0, 1, 0}},
      {"a label's leads to the next control", 0, Qt::Key_N, Qt::AltModifier, {}, 20, none},
      {"in an edit a plain letter is typed", 1, Qt::Key_A, 0, {{20, EN_CHANGE}}, 20, none},
      {"in an edit Alt chooses", 1, Qt::Key_A, Qt::AltModifier, {{10, BN_CLICKED}}, 10, none},
      {"a disabled button's does nothing", 0, Qt::Key_D, 0, {}, 10, none},
      {"a hidden button's does nothing", 0, Qt::Key_H, 0, {}, 10, none},
      {"a plain '&' marks nothing", 0, Qt::Key_C, 0, {}, 10, none},
      {"a manual check box reports but stays clear", 0, Qt::Key_M, 0, {{24, BN_CLICKED}}, 24, none},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    // Recorder and dialog are new for each case, so a box checked by one letter cannot show up in
    // the next.
    RecordOnly(recorder);
    int focus = 0;
    Checks checks;
    const auto commands = Inside(
        "Mnemonics", 0, main,
        [&](HWND hdlg) {
          // One Tab from Apply puts the focus in edit 20. There a plain A is typed and sends
          // EN_CHANGE, while Alt+A still presses Apply.
          for (int i = 0; i < c.tabs; ++i) Key(hdlg, Qt::Key_Tab);
          Key(hdlg, c.key, c.modifiers);
          // Focus and checks are read while the dialog is still open, as its controls answer only
          // until it ends.
          focus = FocusedId(hdlg);
          for (int id = 21; id <= 24; ++id) {
            checks.push_back(IsDlgButtonChecked(hdlg, id));
          }
        },
        &recorder);
    EXPECT_EQ(commands, c.commands) << c.what;
    EXPECT_EQ(focus, c.focus_after) << c.what;
    EXPECT_EQ(checks, c.checks) << c.what;
  }
}

TEST(DialogKeyboardTest, MnemonicTextsShowWithoutTheirMarks) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  RecordOnly(recorder);
  // Copied out of the callback, because the checks below run after the dialog has closed.
  DialogFacts facts;
  Inside(
      "Mnemonics", 0, main, [&](HWND hdlg) { facts = win16::test::DescribeDialog(hdlg); },
      &recorder);
  // Must hold before the controls are reached by position: the highest index used below is 9.
  ASSERT_EQ(facts.controls.size(), 11u);
  EXPECT_EQ(facts.Control(10)->text, "Apply");
  // Mnemonics are reported in lower case whatever the case of the marked letter, and 0 means that
  // there is none.
  EXPECT_EQ(facts.Control(10)->mnemonic, 'a');
  EXPECT_EQ(facts.controls[3].text, "Name");
  EXPECT_EQ(facts.controls[3].mnemonic, 'n');
  EXPECT_EQ(facts.controls[9].text, "Fish && &Chips");  // SS_NOPREFIX: as written
  EXPECT_EQ(facts.controls[9].mnemonic, 0);
  EXPECT_EQ(facts.Control(25)->mnemonic, 'o');
  EXPECT_FALSE(facts.Control(11)->enabled);
  EXPECT_FALSE(facts.Control(12)->visible);
}

TEST(DialogKeyboardTest, CalibrationStepButtonsAnswerTheirLetters) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  // Each letter is sent with Alt to a newly opened dialog and must give its button's id as a
  // single click.
  for (const auto& [key, id] : std::vector<std::pair<int, WPARAM>>{
           {Qt::Key_H, 3}, {Qt::Key_C, IDCANCEL}, {Qt::Key_O, IDOK}}) {
    Recorder recorder;
    RecordOnly(recorder);
    const auto commands = Inside(
        nullptr, 119, main, [&, key = key](HWND hdlg) { Key(hdlg, key, Qt::AltModifier); },
        &recorder);
    EXPECT_EQ(commands, std::vector<Command>{Command(id, BN_CLICKED)}) << key;
  }
}

TEST(DialogKeyboardTest, TypingIntoAnEditNotifiesEachChange) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  RecordOnly(recorder);
  UINT value = 0;
  const auto commands = Inside(
      nullptr, 101, main,
      [&](HWND hdlg) {
        // OK, Cancel, 3, then the edit 1003: three Tabs from the first tab stop.
        for (int i = 0; i < 3; ++i) Key(hdlg, Qt::Key_Tab);
        dialog_test::Type(hdlg, "150");
        // Read while the dialog is open; afterwards the edit could no longer be found.
        value = GetDlgItemInt(hdlg, 1003, nullptr, FALSE);
      },
      &recorder);
  EXPECT_EQ(value, 150u);
  // One EN_CHANGE for each of the three characters typed, unlike SetDlgItemInt, which replaces the
  // text in one change.
  EXPECT_EQ(commands, std::vector<Command>(3, Command(1003, EN_CHANGE)));
}

}  // namespace
