// What the desktop sees of a window: its size and decorations, its icon and
// cursor, the paint cycle, the system menu's Close, and activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <string>

#include "support/win16/user_test.h"
#include "test_resources.h"
#include "test_window.h"

namespace {

using win16::test::DescribeWindow;

TEST(WindowViewTest, TheMainWindowsOuterSizeLeavesA192By134ClientArea) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  ASSERT_NE(hwnd, nullptr);
  auto facts = DescribeWindow(hwnd);
  EXPECT_EQ(facts.client_width, 192);
  EXPECT_EQ(facts.client_height, 134);
  EXPECT_EQ(facts.title, "Main");
  EXPECT_TRUE(facts.minimize_box);
  EXPECT_FALSE(facts.maximize_box);
  EXPECT_TRUE(facts.fixed_size);
  EXPECT_TRUE(facts.has_icon);
  EXPECT_FALSE(facts.visible);  // not WS_VISIBLE: hidden until shown
  EXPECT_EQ(win16::test::GrabClientArea(hwnd).width, 192);
  EXPECT_EQ(win16::test::GrabClientArea(hwnd).height, 134);
}

TEST(WindowViewTest, ClientSizeFollowsCaptionBorderAndMenu) {
  TestWindows windows;
  // A plain popup has neither border nor caption: the client is the window.
  HWND popup = windows.Create();
  EXPECT_EQ(DescribeWindow(popup).client_width, 100);
  EXPECT_EQ(DescribeWindow(popup).client_height, 100);
  // The same caption style without a menu: only border and caption go.
  HWND no_menu = CreateWindow(TestWindows::kClassName, "x", TestWindows::kMainStyle, 0, 0, 194, 174,
                              nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(DescribeWindow(no_menu).client_width, 192);
  EXPECT_EQ(DescribeWindow(no_menu).client_height, 152);
  DestroyWindow(no_menu);
}

TEST(WindowViewTest, ShowAndUpdateRunTheEraseThenPaintCycle) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  windows.received.clear();
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL));
  UpdateWindow(hwnd);
  EXPECT_TRUE(DescribeWindow(hwnd).visible);
  const std::vector<UINT> seen = MessagesOf(windows.received);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], static_cast<UINT>(WM_ERASEBKGND));
  EXPECT_EQ(seen[1], static_cast<UINT>(WM_PAINT));
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(DescribeWindow(hwnd).visible);
}

TEST(WindowViewTest, UncoveringTheWindowPaintsItAgain) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  windows.received.clear();
  ShowWindow(hwnd, SW_HIDE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  Pump();
  EXPECT_EQ(Only(windows.received, WM_ERASEBKGND, WM_ERASEBKGND).size(), 1u);
}

TEST(WindowViewTest, TheSystemMenusCloseDestroysTheWindowThroughDefWindowProc) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  Pump();
  windows.received.clear();
  ASSERT_TRUE(win16::test::CloseFromSystemMenu(hwnd));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(MessagesOf(windows.received), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  Pump();  // the frame goes once the loop runs again; nothing may crash
}

TEST(WindowViewTest, AWindowProcedureMayRefuseTheClose) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  windows.behaviour = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return msg == WM_CLOSE ? 0 : DefWindowProc(hwnd, msg, wParam, lParam);
  };
  ShowWindow(hwnd, SW_SHOWNORMAL);
  ASSERT_TRUE(win16::test::CloseFromSystemMenu(hwnd));
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(DescribeWindow(hwnd).visible);
}

TEST(WindowViewTest, TheWindowIconIsTheClassIcon) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  const std::vector<uint32_t> pixels = win16::test::WindowIconPixels(hwnd, 32);
  ASSERT_EQ(pixels.size(), 32u * 32u);
  EXPECT_EQ(pixels[0] >> 24, 0u);                // transparent corner
  EXPECT_EQ(pixels[10 * 32 + 12], 0xFFFF0000u);  // the red figure
}

TEST(LoadIconTest, LoadsTheSameIconOnceAndRefusesWhatIsNotThere) {
  HINSTANCE instance = test_resources::Instance();
  HICON icon = LoadIcon(instance, MAKEINTRESOURCE(test_resources::kIconNumber));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(test_resources::kIconNumber)), icon);
  EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(999)), nullptr);
  EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(test_resources::kGlyphNumber)),
            nullptr);  // a bitmap
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(test_resources::kIconNumber)), nullptr);
}

TEST(LoadCursorTest, GivesTheSystemArrowOnly) {
  EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST(SetActiveWindowTest, BringsTheWindowForwardAndActivatesIt) {
  TestWindows windows;
  HWND first = windows.CreateMain();
  HWND second = windows.CreateMain();
  ShowWindow(first, SW_SHOWNORMAL);
  ShowWindow(second, SW_SHOWNORMAL);
  SetActiveWindow(second);
  Pump();
  ASSERT_TRUE(DescribeWindow(second).active);

  EXPECT_EQ(SetActiveWindow(first), second);
  Pump();
  EXPECT_TRUE(DescribeWindow(first).active);
  EXPECT_FALSE(DescribeWindow(second).active);
}

// Counts the restacking requests a window is sent.
class RaiseCounter : public QObject {
 public:
  int raises = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ZOrderChange) ++raises;
    return false;
  }
};

QWidget* FrameTitled(const std::string& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle().toStdString() == title && w->isVisible()) return w;
  return nullptr;
}

TEST(SetActiveWindowTest, LeavesAnActiveWindowAsItIsAndAsksForAttentionWhenNotMadeActive) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetActiveWindow(hwnd);
  Pump();
  ASSERT_TRUE(DescribeWindow(hwnd).active);
  QWidget* frame = FrameTitled(DescribeWindow(hwnd).title);
  ASSERT_NE(frame, nullptr);
  RaiseCounter counter;
  frame->installEventFilter(&counter);
  // Already active, as at each sample of a continuous alarm: nothing to ask
  // for, and the window is not restacked and activated again.
  const int before = win16::test::AttentionRequests();
  for (int sample = 0; sample < 3; ++sample) {
    EXPECT_EQ(SetActiveWindow(hwnd), hwnd);
    Pump();
  }
  EXPECT_EQ(win16::test::AttentionRequests(), before);
  EXPECT_EQ(counter.raises, 0);

  // Another program's window has the focus; the desktop decides later
  // whether ours may take it, so the user is asked to look meanwhile.
  QWidget other;
  other.show();
  other.activateWindow();
  Pump();
  ASSERT_FALSE(DescribeWindow(hwnd).active);
  SetActiveWindow(hwnd);
  EXPECT_EQ(win16::test::AttentionRequests(), before + 1);
  Pump();
  EXPECT_GE(counter.raises, 1);
  EXPECT_TRUE(DescribeWindow(hwnd).active);
  frame->removeEventFilter(&counter);
}

// An alarm repeated at every sample must not keep undoing the user's
// minimise: the window stays minimised and asks for attention instead.
TEST(SetActiveWindowTest, LeavesAMinimisedWindowMinimisedAndAsksForAttention) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  Pump();
  ASSERT_TRUE(win16::test::MinimizeWindow(hwnd));
  Pump();
  ASSERT_TRUE(DescribeWindow(hwnd).minimized);
  const int before = win16::test::AttentionRequests();
  for (int sample = 0; sample < 3; ++sample) {
    SetActiveWindow(hwnd);
    Pump();
    EXPECT_TRUE(DescribeWindow(hwnd).minimized) << "restored by alarm " << sample;
    EXPECT_TRUE(DescribeWindow(hwnd).visible);
  }
  EXPECT_EQ(win16::test::AttentionRequests(), before + 3);
}

}  // namespace
