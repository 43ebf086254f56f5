// The dialog item functions: GetDlgItemInt's reading of an edit's text,
// SetDlgItemInt's 16-bit values, the check and radio functions, and a
// control's handle, the focus and an edit's selection.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "dialog_fixture.h"
#include "support/win16/dialog_test_widgets.h"
#include "test_window.h"

namespace {

using dialog_test::Recorder;
using dialog_test::RunDialog;
using dialog_test::WhenShown;
using win16::test::DialogFacts;

// Runs dialog `number` with `act` inside it.
void Inside(int number, const std::function<void(HWND)>& act) {
  // The recorder and the shown hook must both be in place before RunDialog, which returns only
  // once the dialog has ended. The procedure answers TRUE to WM_INITDIALOG alone, so the dialog
  // manager sets the first focus and other messages get its default handling.
  Recorder recorder;
  recorder.behaviour = [](HWND, UINT msg, WPARAM, LPARAM) -> BOOL { return msg == WM_INITDIALOG; };
  WhenShown shown([&](const DialogFacts& facts) {
    // A failed ASSERT inside `act` returns from `act` alone, so EndDialog still runs and the modal
    // loop can finish.
    act(facts.hdlg);
    EndDialog(facts.hdlg, 0);
  });
  // The 0 given to EndDialog comes back as the result, so another value means the dialog did not
  // end there.
  EXPECT_EQ(RunDialog(number, nullptr), 0);
}

// Writes through the Qt widget because SetDlgItemInt can put only numbers into an edit, and the
// cases need text such as "12abc". Decoding as UTF-8 turns the two bytes of "\xd9\xa3" into one
// character.
void SetEditText(HWND hdlg, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(win16::test::DialogControlWidget(hdlg, id));
  ASSERT_NE(edit, nullptr);
  edit->setText(QString::fromUtf8(text));
}

TEST(GetDlgItemIntTest, ReadsAWholeNumberAndNothingElse) {
  const struct {
    const char* text;
    BOOL is_signed;
    int value;  // what the 16-bit program sees: the result as a signed 16-bit number
    // Tells a real zero from a failure: "0" and "abc" both give the value 0, but only "0" is
    // translated.
    BOOL translated;
  } cases[] = {
      {"0", FALSE, 0, TRUE},
      {"5", FALSE, 5, TRUE},
      {"150", FALSE, 150, TRUE},
      {"32767", FALSE, 32767, TRUE},
      {"40000", FALSE, 40000 - 65536, TRUE},
      {"65534", FALSE, -2, TRUE},
      {"65535", FALSE, -1, TRUE},
      {"007", FALSE, 7, TRUE},
      {"  12", FALSE, 12, TRUE},  // blanks around the number are passed over
      {"12 \t", FALSE, 12, TRUE},
      {"", FALSE, 0, FALSE},
      {"   ", FALSE, 0, FALSE},
      {"65536", FALSE, 0, FALSE},
      {"99999999999999999999", FALSE, 0, FALSE},
      {"12abc", FALSE, 0, FALSE},
      {"abc", FALSE, 0, FALSE},
      {"1 2", FALSE, 0, FALSE},
      {"1.5", FALSE, 0, FALSE},
      {"-1", FALSE, 0, FALSE},  // unsigned: no sign at all
      {"+5", FALSE, 0, FALSE},
      {"0x10", FALSE, 0, FALSE},
      {"\xd9\xa3", FALSE, 0, FALSE},  // a digit of another script
      {"-1", TRUE, -1, TRUE},
      {"+7", TRUE, 7, TRUE},
      {"-32768", TRUE, -32768, TRUE},
      {"32767", TRUE, 32767, TRUE},
      {"32768", TRUE, 0, FALSE},
      {"-32769", TRUE, 0, FALSE},
      {"-", TRUE, 0, FALSE},
      {"--1", TRUE, 0, FALSE},
  };
  Inside(101, [&](HWND hdlg) {
    for (const auto& c : cases) {
      SetEditText(hdlg, 1003, c.text);
      // 2 is neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison
      // below.
      BOOL translated = 2;
      const UINT result = GetDlgItemInt(hdlg, 1003, &translated, c.is_signed);
      // The cast keeps the low 16 bits and reads them as signed: "40000" gives 40000 - 65536 =
      // -25536, and "65534" gives -2.
      EXPECT_EQ(static_cast<int16_t>(result), c.value) << '"' << c.text << '"';
      EXPECT_EQ(translated, c.translated) << '"' << c.text << '"';
      // Without the flag's pointer the value is the same.
      EXPECT_EQ(GetDlgItemInt(hdlg, 1003, nullptr, c.is_signed), result) << c.text;
    }
    // The flag starts TRUE here and again below, so finding it FALSE proves that the failing call
    // wrote it.
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(hdlg, 4242, &translated, FALSE), 0u);  // no such control
    EXPECT_FALSE(translated);
  });
  BOOL translated = TRUE;
  EXPECT_EQ(GetDlgItemInt(nullptr, 1003, &translated, FALSE), 0u);  // no dialog
  EXPECT_FALSE(translated);
}

TEST(SetDlgItemIntTest, ShowsSixteenBitValuesSignedOrUnsigned) {
  const struct {
    int value;
    BOOL is_signed;
    const char* shown;
  } cases[] = {
      {999, FALSE, "999"},
      {static_cast<int16_t>(-1), FALSE, "65535"},  // a stored -1 as the program passes it
      {-25536, FALSE, "40000"},
      {0, FALSE, "0"},
      {-1, TRUE, "-1"},
      {static_cast<int>(0xFFFF), TRUE, "-1"},
      {70000, FALSE, "4464"},  // only the low 16 bits travel
  };
  Inside(101, [&](HWND hdlg) {
    for (const auto& c : cases) {
      // A negative value goes in through the cast to UINT and is cut to 16 bits: -25536 + 65536
      // shows as 40000, and 70000 - 65536 as 4464.
      SetDlgItemInt(hdlg, 1004, static_cast<UINT>(c.value), c.is_signed);
      EXPECT_EQ(win16::test::DescribeDialog(hdlg).Control(1004)->text, c.shown) << c.value;
      // What is shown reads back as the same 16-bit value.
      EXPECT_EQ(static_cast<int16_t>(GetDlgItemInt(hdlg, 1004, nullptr, c.is_signed)),
                static_cast<int16_t>(c.value));
    }
    SetDlgItemInt(hdlg, 4242, 5, FALSE);  // no such control: nothing happens
  });
}

TEST(SetDlgItemIntTest, TheEditReportsTheChange) {
  Recorder recorder;
  recorder.behaviour = [](HWND hdlg, UINT msg, WPARAM, LPARAM) -> BOOL {
    // Set during WM_INITDIALOG, so the text is already in place when the shown hook reads it.
    if (msg == WM_INITDIALOG) SetDlgItemInt(hdlg, 1006, 100, FALSE);
    return msg == WM_INITDIALOG;
  };
  WhenShown shown([](const DialogFacts& facts) {
    EXPECT_EQ(facts.Control(1006)->text, "100");
    EndDialog(facts.hdlg, 0);
  });
  RunDialog(101, nullptr);
  // One call makes one notification, although the new text has three characters; typing the same
  // sort of text notifies once per character.
  EXPECT_EQ(recorder.Commands(), (std::vector<std::pair<WPARAM, WORD>>{{1006, EN_CHANGE}}));
}

TEST(CheckButtonsTest, CheckRadioButtonChecksOneOfTheRange) {
  Inside(103, [](HWND hdlg) {
    // Going to 1007, then 1005, then back moves the check in both directions, so each button is
    // seen being cleared as well as being set.
    for (int checked : {1007, 1005, 1007}) {
      CheckRadioButton(hdlg, 1005, 1007, checked);
      EXPECT_EQ(IsDlgButtonChecked(hdlg, 1005), checked == 1005 ? 1u : 0u);
      EXPECT_EQ(IsDlgButtonChecked(hdlg, 1007), checked == 1007 ? 1u : 0u);
      // The widgets are looked at as well as the API's answer, so a state that is stored but not
      // shown would fail.
      const DialogFacts facts = win16::test::DescribeDialog(hdlg);
      EXPECT_EQ(facts.Control(1005)->checked, checked == 1005);
      EXPECT_EQ(facts.Control(1007)->checked, checked == 1007);
    }
    // Buttons outside the range are left alone.
    CheckDlgButton(hdlg, 1008, BST_CHECKED);
    CheckRadioButton(hdlg, 1005, 1007, 1005);
    EXPECT_EQ(IsDlgButtonChecked(hdlg, 1008), 1u);
  });
}

TEST(CheckButtonsTest, CheckDlgButtonShowsOnlyCheckedAsChecked) {
  Inside(103, [](HWND hdlg) {
    // The order matters: 1 comes before 0 and again before 5, so both must clear a box that is
    // checked at the time. A 5 that was merely ignored would leave it reading 1.
    const struct {
      UINT state;
      UINT read;
    } cases[] = {{1, 1}, {0, 0}, {1, 1}, {5, 0}, {2, 0}, {0xFFFF, 0}};
    for (const auto& c : cases) {
      CheckDlgButton(hdlg, 1009, c.state);
      EXPECT_EQ(IsDlgButtonChecked(hdlg, 1009), c.read) << c.state;
      EXPECT_EQ(win16::test::DescribeDialog(hdlg).Control(1009)->checked, c.read == 1) << c.state;
    }
    EXPECT_EQ(IsDlgButtonChecked(hdlg, IDOK), 0u);  // not a check box
    EXPECT_EQ(IsDlgButtonChecked(hdlg, 4242), 0u);
    // A push button keeps no check state, so setting one has no effect that can be read back.
    CheckDlgButton(hdlg, IDOK, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hdlg, IDOK), 0u);
  });
  EXPECT_EQ(IsDlgButtonChecked(nullptr, 1009), 0u);
}

// Inside the "Mnemonics" dialog, with the focus first where the dialog
// manager puts it.
void InsideMnemonics(const std::function<void(HWND)>& act) {
  Recorder recorder;
  // TRUE for WM_INITDIALOG leaves the first focus to the dialog manager; SetFocusTest relies on it
  // landing on control 10.
  recorder.behaviour = [](HWND, UINT msg, WPARAM, LPARAM) -> BOOL { return msg == WM_INITDIALOG; };
  WhenShown shown([&](const DialogFacts& facts) {
    act(facts.hdlg);
    EndDialog(facts.hdlg, 0);
  });
  RunDialog("Mnemonics", nullptr);
}

TEST(GetDlgItemTest, NamesEachControlOfAnOpenDialog) {
  // Both handles are kept past the end of the dialog so that the last two checks can use them when
  // they are stale.
  HWND seen_hdlg = nullptr;
  HWND seen_edit = nullptr;
  Inside(101, [&](HWND hdlg) {
    seen_hdlg = hdlg;
    seen_edit = GetDlgItem(hdlg, 1003);
    ASSERT_NE(seen_edit, nullptr);
    EXPECT_NE(GetDlgItem(hdlg, 1004), seen_edit);
    EXPECT_EQ(GetDlgItem(hdlg, 1003), seen_edit) << "one control, one handle";
    EXPECT_NE(GetDlgItem(hdlg, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(hdlg, 4242), nullptr);
    EXPECT_EQ(GetDlgItem(nullptr, 1003), nullptr);
    EXPECT_NE(seen_edit, hdlg);
    EXPECT_FALSE(IsWindow(seen_edit)) << "a control is no window of the program's";
  });
  EXPECT_EQ(GetDlgItem(seen_hdlg, 1003), nullptr) << "the dialog has closed";
  EXPECT_EQ(SetFocus(seen_edit), nullptr) << "a closed dialog's control took the focus";
}

TEST(SetFocusTest, MovesTheFocusToAControlThatCanTakeIt) {
  InsideMnemonics([](HWND hdlg) {
    // Gives the edit some text first; in an empty edit the later check for an empty selection
    // could not fail.
    SetDlgItemInt(hdlg, 20, 1234, FALSE);
    const HWND first = GetDlgItem(hdlg, 10);
    // A precondition: SetFocus returns the previous holder, so the next check means something only
    // if control 10 has the focus now.
    ASSERT_TRUE(win16::test::DescribeDialog(hdlg).Control(10)->focused);
    EXPECT_EQ(SetFocus(GetDlgItem(hdlg, 20)), first) << "the control that had the focus";
    DialogFacts facts = win16::test::DescribeDialog(hdlg);
    EXPECT_TRUE(facts.Control(20)->focused);
    EXPECT_EQ(facts.Control(20)->selected, "") << "SetFocus selected the edit's text";
    // A disabled or hidden control, or no control at all, leaves it there.
    for (HWND not_taking : {GetDlgItem(hdlg, 11), GetDlgItem(hdlg, 12), HWND{}, hdlg}) {
      // A null result stands for a refusal here, as control 20 holds the focus throughout. Control
      // 11 is disabled, 12 is hidden, and the dialog's own handle is refused as well.
      EXPECT_EQ(SetFocus(not_taking), nullptr);
      EXPECT_TRUE(win16::test::DescribeDialog(hdlg).Control(20)->focused);
    }
    // Getting control 20 back as the previous holder shows that the refused calls did not disturb
    // the record of who has the focus.
    EXPECT_EQ(SetFocus(GetDlgItem(hdlg, 21)), GetDlgItem(hdlg, 20));
    EXPECT_TRUE(win16::test::DescribeDialog(hdlg).Control(21)->focused);
  });
}

TEST(SendDlgItemMessageTest, SelectsPartOfAnEditsText) {
  InsideMnemonics([](HWND hdlg) {
    SetDlgItemInt(hdlg, 20, 1234, FALSE);
    // Positions count from 0 and `to` is exclusive, so 1..3 of "1234" is "23". A `to` of -1 or
    // past the end stops at the end, while a start past the end or after `to` selects nothing.
    const struct {
      int from;
      int to;
      const char* selected;
    } cases[] = {
        {0, -1, "1234"}, {1, 3, "23"}, {2, 99, "34"}, {3, 1, ""}, {9, -1, ""}, {0, 0, ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
      // The start travels in the low word of lParam and the end in the high word, where -1 becomes
      // 0xFFFF. The answer is TRUE even when the selection comes out empty.
      EXPECT_EQ(SendDlgItemMessage(hdlg, 20, EM_SETSEL, 0, MAKELPARAM(c.from, c.to)), TRUE);
      EXPECT_EQ(win16::test::DescribeDialog(hdlg).Control(20)->selected, c.selected);
    }
    // Only an edit has a selection; no other message is taken.
    EXPECT_EQ(SendDlgItemMessage(hdlg, 10, EM_SETSEL, 0, MAKELPARAM(0, -1)), 0);
    EXPECT_EQ(SendDlgItemMessage(hdlg, 20, WM_USER + 40, 0, MAKELPARAM(0, -1)), 0);
    EXPECT_EQ(SendDlgItemMessage(hdlg, 4242, EM_SETSEL, 0, MAKELPARAM(0, -1)), 0);
    // The last case, 0..0, left nothing selected. Had the unknown message been taken for
    // EM_SETSEL, its 0..-1 would have selected "1234".
    EXPECT_EQ(win16::test::DescribeDialog(hdlg).Control(20)->selected, "");
  });
}

}  // namespace
