// A class menu as the window's menu bar: its items and places, the client
// area under it, and WM_COMMAND posted when an item is chosen by click or by
// Alt and its mnemonics.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <cstdint>

#include <gtest/gtest.h>

#include "support/win16/menu_test.h"
#include "support/win16/user_test.h"
#include "test_window.h"
#include "win16/ctl3d/ctl3d.h"

namespace {

using win16::test::MenuItemFacts;

// Shows a window with the test class menu, works its menu bar as a user or a program would, and
// checks what the bar shows and what reaches the window's procedure. Input comes from
// ChooseMenuItem, from key clicks on the frame that FrameOf finds, or from CheckMenuItem. A chosen
// item's command is posted, so a test must call Pump before it looks for it, and clears the
// received list between cases so that each count starts from nothing. This helper keeps just the
// WM_COMMAND entries, in order; marks and places are read afresh through MenuBarItems.
std::vector<Received> Commands(const std::vector<Received>& received) {
  std::vector<Received> commands;
  for (const Received& r : received) {
    if (r.message == WM_COMMAND) commands.push_back(r);
  }
  return commands;
}

// Finds the Qt widget behind a window by its title, since an HWND is no widget pointer. The widget
// must also be visible and hold a menu bar, which rules out other top-level widgets with the same
// title. The first match wins, so a test should show one such window at a time; null means none
// was found.
QWidget* FrameOf(HWND hwnd) {
  const std::string title = win16::test::DescribeWindow(hwnd).title;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle().toStdString() == title && w->findChild<QMenuBar*>()) {
      return w;
    }
  }
  return nullptr;
}

// The popup the menu bar has open, if any.
QMenu* OpenPopup() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Visibility is what counts, as a closed QMenu can still be among the top-level widgets.
    if (auto* menu = qobject_cast<QMenu*>(w); menu != nullptr && menu->isVisible()) return menu;
  }
  return nullptr;
}

TEST(MenuBarTest, ShowsTheClassMenuInOrderWithHelpAtTheRightEnd) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  const std::vector<MenuItemFacts> bar = win16::test::MenuBarItems(hwnd);
  ASSERT_EQ(bar.size(), 4u);
  EXPECT_EQ(bar[0].text, "&File");
  EXPECT_EQ(bar[1].text, "&View");
  EXPECT_EQ(bar[2].text, "&Now");
  EXPECT_EQ(bar[2].id, 330u);
  EXPECT_EQ(bar[3].text, "&Help");

  ASSERT_EQ(bar[0].items.size(), 3u);
  EXPECT_EQ(bar[0].items[0].text, "&Open");
  EXPECT_EQ(bar[0].items[0].id, 301u);
  // A separator takes up a place in the list, so the File popup has three entries for its two
  // commands.
  EXPECT_TRUE(bar[0].items[1].separator);
  EXPECT_EQ(bar[0].items[2].id, 302u);
  ASSERT_EQ(bar[1].items.size(), 2u);
  EXPECT_TRUE(bar[1].items[0].checked);
  EXPECT_FALSE(bar[1].items[1].enabled);
  ASSERT_EQ(bar[3].items.size(), 1u);
  EXPECT_EQ(bar[3].items[0].id, 321u);

  // The bar fills the 18-pixel row under the caption; the client area, still
  // 192 x 134, starts right under it.
  const RECT row = win16::test::MenuBarPlace(hwnd);
  const RECT client = win16::test::ClientAreaPlace(hwnd);
  EXPECT_EQ(row.top, 0);
  EXPECT_EQ(row.bottom - row.top, 18);
  EXPECT_EQ(client.top, row.bottom);
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.right - client.left, 192);
  EXPECT_EQ(client.bottom - client.top, 134);
  EXPECT_EQ(row.right - row.left, 192);

  // Left to right from the left edge, except Help, which ends at the right.
  EXPECT_LT(bar[0].place.right, bar[1].place.left + 1);
  // Being less than left + 1 lets neighbours touch but not overlap: with the next item at 40, a
  // right edge of 40 passes and 41 fails.
  EXPECT_LT(bar[1].place.right, bar[2].place.left + 1);
  // A gap of more than 10 pixels tells a pushed item from one that merely follows its neighbour.
  EXPECT_GT(bar[3].place.left, bar[2].place.right + 10) << "Help is not pushed to the right";
  // Help may stop up to 6 pixels short of the row's end, but not run past it.
  EXPECT_GE(bar[3].place.right, row.right - 6);
  EXPECT_LE(bar[3].place.right, row.right);
  for (const MenuItemFacts& item : bar) {
    SCOPED_TRACE(item.text);
    EXPECT_GE(item.place.top, row.top);
    EXPECT_LE(item.place.bottom, row.bottom) << "an item sticks out of the menu row";
  }
}

TEST(MenuBarTest, ChoosingAnItemPostsItsCommand) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  windows.received.clear();
  // 330 sits on the bar itself, while the others are inside popups; both kinds must post the same
  // way.
  for (UINT id : {301u, 302u, 330u, 321u, 311u}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(win16::test::ChooseMenuItem(hwnd, id));
    // Looked at before Pump on purpose: a command already here would have been sent straight from
    // the click.
    EXPECT_TRUE(Commands(windows.received).empty()) << "posted, not sent from the click";
    Pump();
    const auto commands = Commands(windows.received);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, hwnd);
    EXPECT_EQ(commands[0].wParam, id);
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(commands[0].depth, 0) << "dispatched from the loop, not from inside Qt's menu";
    windows.received.clear();
  }
  // A greyed item cannot be chosen.
  EXPECT_FALSE(win16::test::ChooseMenuItem(hwnd, 312));
  Pump();
  EXPECT_TRUE(Commands(windows.received).empty());
}

class MenuKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    hwnd_ = windows_.CreateShownMain();
    frame_ = FrameOf(hwnd_);
    ASSERT_NE(frame_, nullptr);
    // Shortcuts and mnemonics work only in the active window, so the keys would be lost without
    // this wait.
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    // Creating and activating the window leaves messages of its own, which the tests must not
    // count.
    windows_.received.clear();
  }
  void TearDown() override {
    // A failed assertion can leave a popup open. It is closed here, before windows_ is destroyed
    // and before the next test looks for an open popup.
    if (QMenu* open = OpenPopup()) open->close();
  }
  TestWindows windows_;
  HWND hwnd_ = nullptr;
  QWidget* frame_ = nullptr;
};

TEST_F(MenuKeysTest, AltAndMnemonicsOpenAPopupAndChooseItsItem) {
  const struct {
    Qt::Key popup;
    const char* title;
    Qt::Key item;
    UINT id;
  } kCases[] = {
      {Qt::Key_F, "&File", Qt::Key_X, 302},
      {Qt::Key_F, "&File", Qt::Key_O, 301},
      {Qt::Key_H, "&Help", Qt::Key_I, 321},
      {Qt::Key_V, "&View", Qt::Key_G, 311},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    // Through the window, as the desktop delivers keys, so shortcuts apply.
    QTest::keyClick(frame_->windowHandle(), c.popup, Qt::AltModifier);
    QMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr) << "Alt and the mnemonic opened nothing";
    EXPECT_EQ(win16::test::OpenMenuTitle(hwnd_), c.title);
    // Inside an open popup the letter alone chooses the item, so the key goes to the popup and
    // without Alt.
    QTest::keyClick(popup, c.item);
    Pump();
    const auto commands = Commands(windows_.received);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, c.id);
    EXPECT_EQ(OpenPopup(), nullptr) << "the popup stays open after its item was chosen";
    windows_.received.clear();
  }
}

TEST_F(MenuKeysTest, AltAloneThenArrowsAndEnterWalkTheBar) {
  // Alt pressed and released selects the bar; Right moves to the next
  // popup, Down opens it, Enter chooses its first item.
  QTest::keyClick(frame_->windowHandle(), Qt::Key_Alt);
  ASSERT_NE(qobject_cast<QMenuBar*>(QApplication::focusWidget()), nullptr)
      << "Alt alone did not select the menu bar";
  QTest::keyClick(frame_->windowHandle(), Qt::Key_Right);
  QTest::keyClick(frame_->windowHandle(), Qt::Key_Down);
  QMenu* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // File is selected first, so one step to the right lands on View, and its first item is 311.
  EXPECT_EQ(win16::test::OpenMenuTitle(hwnd_), "&View");
  QTest::keyClick(popup, Qt::Key_Return);
  Pump();
  const auto commands = Commands(windows_.received);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 311u);
}

TEST_F(MenuKeysTest, NoItemHasAnAcceleratorAndPlainLettersDoNothing) {
  // X and O are mnemonics inside File, F is that of File itself, and N that of the item on the bar
  // that would post at once. Neither the plain key nor Ctrl with it may act.
  for (Qt::Key key : {Qt::Key_X, Qt::Key_O, Qt::Key_N, Qt::Key_F}) {
    QTest::keyClick(frame_->windowHandle(), key);
    QTest::keyClick(frame_->windowHandle(), key, Qt::ControlModifier);
  }
  Pump();
  EXPECT_TRUE(Commands(windows_.received).empty());
  EXPECT_EQ(OpenPopup(), nullptr);
  // The search goes through all descendants of the frame, so it does not stop at the bar's own
  // actions.
  for (QAction* action : frame_->findChildren<QAction*>()) {
    SCOPED_TRACE(action->text().toStdString());
    EXPECT_TRUE(action->shortcut().isEmpty());
  }
}

// The checked state of item `id` as the bar shows it now.
bool CheckedNow(HWND hwnd, UINT id) {
  // Looks one level down, inside the popups; an item on the bar itself, such as 330, is not found
  // this way.
  for (const MenuItemFacts& popup : win16::test::MenuBarItems(hwnd)) {
    for (const MenuItemFacts& item : popup.items)
      if (item.id == id) return item.checked;
  }
  // An unknown id fails the test, so the false below cannot pass for an unchecked item.
  ADD_FAILURE() << "no item " << id;
  return false;
}

TEST(CheckMenuItemTest, SetsAndClearsAMarkAndGivesTheOneBefore) {
  TestWindows windows;
  const HWND hwnd = windows.CreateShownMain();
  const HMENU hmenu = GetMenu(hwnd);
  ASSERT_NE(hmenu, nullptr);
  // The rows build on each other: before is the state the earlier rows left. Item 311 starts
  // checked, is cleared, is cleared again with no change, and is then checked, so its before
  // values run checked, unchecked, unchecked.
  const struct {
    UINT id;
    UINT check;
    BOOL before;
    bool after;
  } kSteps[] = {
      {311, MF_UNCHECKED, MF_CHECKED, false},  // the template's mark taken away
      {311, MF_UNCHECKED, MF_UNCHECKED, false},
      {301, MF_CHECKED, MF_UNCHECKED, true},  // an item that had none
      {311, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, true},
      {312, MF_CHECKED, MF_UNCHECKED, true},  // greyed items take marks too
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.id);
    EXPECT_EQ(CheckMenuItem(hmenu, step.id, step.check), step.before);
    EXPECT_EQ(CheckedNow(hwnd, step.id), step.after);
  }
  // Failure is -1, which differs from MF_UNCHECKED, the zero given for an item that had no mark.
  EXPECT_EQ(CheckMenuItem(hmenu, 399, MF_CHECKED), -1) << "no such item";
  EXPECT_EQ(CheckMenuItem(nullptr, 311, MF_CHECKED), -1) << "no menu";
  // A window without a menu has none to give.
  EXPECT_EQ(GetMenu(windows.Create()), nullptr);
  EXPECT_EQ(GetMenu(nullptr), nullptr);
}

TEST(CheckMenuItemTest, ChoosingAnItemLeavesItsMarkAsTheProgramSetIt) {
  TestWindows windows;
  const HWND hwnd = windows.CreateShownMain();
  const HMENU hmenu = GetMenu(hwnd);
  // A checkable Qt action flips its own mark when it is triggered. Choosing 301 while checked
  // would then leave it unchecked, so both states are tried, and checked once more after
  // unchecked.
  for (UINT check : {MF_CHECKED, MF_UNCHECKED, MF_CHECKED}) {
    SCOPED_TRACE(check);
    CheckMenuItem(hmenu, 301, check);
    ASSERT_TRUE(win16::test::ChooseMenuItem(hwnd, 301));
    Pump();
    EXPECT_EQ(CheckedNow(hwnd, 301), check == MF_CHECKED);
  }
}

TEST(CheckMenuItemTest, AMenusHandleDiesWithItsWindow) {
  // Declared outside the block so that the handle's value outlives the window it came from.
  HMENU hmenu = nullptr;
  {
    TestWindows windows;
    hmenu = GetMenu(windows.CreateShownMain());
    // Shows that the handle works while the window lives, so the -1 at the end can only come from
    // the window's going.
    ASSERT_EQ(CheckMenuItem(hmenu, 311, MF_CHECKED), MF_CHECKED);
  }
  Pump();  // the frame and its bar go once no call runs inside them
  EXPECT_EQ(CheckMenuItem(hmenu, 311, MF_CHECKED), -1);
}

TEST_F(MenuKeysTest, APopupAboutToOpenIsSentToTheWindowFirst) {
  const HMENU bar = GetMenu(hwnd_);
  windows_.behaviour = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_INITMENUPOPUP) {
      EXPECT_EQ(OpenPopup(), nullptr) << "sent after the popup showed";
      // The bar's handle finds the popup's items, as the program uses it.
      CheckMenuItem(bar, 311, MF_UNCHECKED);
      // wParam carries the popup's own handle, so item 312 is reached through it directly, while
      // 311 above goes through the bar.
      CheckMenuItem(reinterpret_cast<HMENU>(static_cast<uintptr_t>(wParam)), 312, MF_CHECKED);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  QTest::keyClick(frame_->windowHandle(), Qt::Key_V, Qt::AltModifier);
  QMenu* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The marks the window set are those the open popup shows.
  EXPECT_FALSE(CheckedNow(hwnd_, 311));
  EXPECT_TRUE(CheckedNow(hwnd_, 312));
  const std::vector<Received> sent = Only(windows_.received, WM_INITMENUPOPUP, WM_INITMENUPOPUP);
  // One opening must send the message exactly once.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].hwnd, hwnd_);
  EXPECT_NE(sent[0].wParam, 0u);
  EXPECT_NE(reinterpret_cast<HMENU>(static_cast<uintptr_t>(sent[0].wParam)), bar)
      << "the bar's handle, not the popup's";
  // The position counts from zero: File is 0 and View is 1.
  EXPECT_EQ(LOWORD(sent[0].lParam), 1) << "the View popup is the bar's second item";
  // The high word is nonzero only for the window's system menu.
  EXPECT_EQ(HIWORD(sent[0].lParam), 0);
  popup->close();
}

TEST(MenuBarLookTest, TakesTheThreeDLookSetBeforeTheWindowIsMade) {
  // Must come before CreateShownMain, since the look is taken when the window is made.
  ASSERT_TRUE(Ctl3dAutoSubclass(nullptr));
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  EXPECT_EQ(win16::test::MenuBarLook(hwnd), "windows");
}

}  // namespace
