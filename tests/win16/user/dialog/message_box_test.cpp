// MessageBox: its caption, text and button, its modal loop that keeps the
// program's queue flowing, and how tests find and close it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <thread>

#include "support/win16/user_test.h"
#include "test_window.h"
#include "x_server_reports.h"

namespace {

using win16::test::MessageBoxFacts;

constexpr UINT kSample = WM_USER + 1;
constexpr UINT kCloseBox = WM_USER + 2;

// Closes every box as soon as it is up, remembering what it saw.
struct AutoClose {
  std::vector<MessageBoxFacts> seen;
  // The callback holds `this`, so the object must stay in place and outlive the boxes it closes;
  // the destructor takes the callback away again.
  AutoClose() {
    win16::test::OnMessageBoxShown([this](const MessageBoxFacts& facts) {
      seen.push_back(facts);
      EXPECT_TRUE(win16::test::CloseMessageBox());
    });
  }
  ~AutoClose() { win16::test::OnMessageBoxShown(nullptr); }
};

TEST(MessageBoxTest, WithoutACaptionTheBoxSaysError) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  // Must exist before MessageBox is called, since that call does not return until something closes
  // the box.
  AutoClose close;
  const char* text =
      "Thermeon! could not locate the Temperature Sensor.  Please make sure it is "
      "correctly installed.";
  EXPECT_EQ(MessageBox(hwnd, text, nullptr, MB_ICONEXCLAMATION), IDOK);
  // An ASSERT because the lines below index the first entry.
  ASSERT_EQ(close.seen.size(), 1u);
  EXPECT_EQ(close.seen[0].caption, "Error");
  EXPECT_EQ(close.seen[0].text, text);
  EXPECT_EQ(close.seen[0].owner, hwnd);
  EXPECT_EQ(close.seen[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(close.seen[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(win16::test::OpenMessageBoxes().empty());
}

TEST(MessageBoxTest, ShowsTheCaptionAndIconItIsGiven) {
  // Its destructor clears the callback at the end of the test, which matters because the ones set
  // below refer to locals of each round.
  AutoClose close;
  const struct {
    UINT type;
    QMessageBox::Icon icon;
  } cases[] = {{MB_OK, QMessageBox::NoIcon},
               {MB_ICONHAND, QMessageBox::Critical},
               {MB_ICONEXCLAMATION, QMessageBox::Warning},
               {MB_ICONASTERISK, QMessageBox::Information}};
  for (const auto& c : cases) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    std::string caption;
    win16::test::OnMessageBoxShown([&](const MessageBoxFacts& facts) {
      // The icon is read from the Qt widget itself, and before the box is closed. The visibility
      // check passes over boxes that are no longer shown.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) shown = box->icon();
      }
      caption = facts.caption;
      win16::test::CloseMessageBox();
    });
    EXPECT_EQ(MessageBox(nullptr, "text", "Caption", c.type), IDOK);
    EXPECT_EQ(shown, c.icon) << c.type;
    EXPECT_EQ(caption, "Caption");
  }
}

TEST(MessageBoxTest, SamplesKeepFlowingWhileTheBoxIsOpen) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  // Runs inside the box's own modal loop, and is the only thing that closes the box. If that loop
  // did not deliver posted messages, MessageBox would never return.
  windows.behaviour = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == kCloseBox) {
      EXPECT_EQ(win16::test::OpenMessageBoxes().size(), 1u);
      win16::test::CloseMessageBox();
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  // Posted from a capture-like thread while the box waits for the user.
  std::thread poster([hwnd] {
    for (WPARAM i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      PostMessage(hwnd, kSample, i, 0);
    }
    // Posted last, so the box is still open when the three samples are handled.
    PostMessage(hwnd, kCloseBox, 0, 0);
  });
  EXPECT_EQ(MessageBox(hwnd, "open", nullptr, MB_OK), IDOK);
  // The thread must be joined before it is destroyed, or the program would be terminated.
  poster.join();
  const auto samples = Only(windows.received, kSample, kCloseBox);
  // Three samples and the closing message.
  ASSERT_EQ(samples.size(), 4u);
  for (WPARAM i = 0; i < 3; ++i) EXPECT_EQ(samples[i].wParam, i);
}

TEST(MessageBoxTest, AQuitWhileOpenEndsTheBoxAndReachesTheOuterLoop) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  win16::test::OnMessageBoxShown([](const MessageBoxFacts&) { PostQuitMessage(4); });
  // 0 rather than IDOK, because no button ended the box.
  EXPECT_EQ(MessageBox(hwnd, "open", nullptr, MB_OK), 0);
  win16::test::OnMessageBoxShown(nullptr);
  EXPECT_TRUE(win16::test::OpenMessageBoxes().empty());
  MSG msg;
  // GetMessage returns FALSE for WM_QUIT, so the box's loop must have passed the quit on instead
  // of using it up; the exit code 4 arrives in wParam.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 4);
}

TEST(MessageBoxTest, ABoxInsideABoxClosesInnermostFirst) {
  std::vector<std::string> closed;
  // Entered a second time from within itself: the call for "outer" opens "inner", whose own call
  // records and closes it. Only then does the first call go on to close "outer".
  win16::test::OnMessageBoxShown([&](const MessageBoxFacts& facts) {
    if (facts.text == "outer") {
      EXPECT_EQ(MessageBox(nullptr, "inner", nullptr, MB_OK), IDOK);
      EXPECT_EQ(win16::test::OpenMessageBoxes().size(), 1u);
    }
    closed.push_back(win16::test::OpenMessageBoxes().back().text);
    win16::test::CloseMessageBox();
  });
  EXPECT_EQ(MessageBox(nullptr, "outer", nullptr, MB_OK), IDOK);
  win16::test::OnMessageBoxShown(nullptr);
  EXPECT_EQ(closed, (std::vector<std::string>{"inner", "outer"}));
  // With no box left there is nothing to close, and the function says so.
  EXPECT_FALSE(win16::test::CloseMessageBox());
}

// Another X client destroyed the box: it ends as Escape would end it.
TEST(MessageBoxTest, ABoxDestroyedByAnotherClientEndsAsEscapeWould) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  int shown = 0;
  win16::test::OnMessageBoxShown([&](const MessageBoxFacts&) {
    ++shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      // Nothing here calls CloseMessageBox, so the report of the destroyed window alone has to end
      // the modal loop.
      if (qobject_cast<QMessageBox*>(top) != nullptr && top->isVisible()) ReportDestroyed(top);
    }
  });
  // The box has just an OK button, so ending it as Escape would still gives IDOK.
  EXPECT_EQ(MessageBox(hwnd, "text", "caption", MB_ICONEXCLAMATION), IDOK);
  win16::test::OnMessageBoxShown(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(win16::test::OpenMessageBoxes().empty());
}

}  // namespace
