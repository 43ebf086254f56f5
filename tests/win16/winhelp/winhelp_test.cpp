// Windows Help with the real viewer as its own process, on the offscreen
// platform: started by a request, reused by the next, ended by HELP_QUIT,
// started afresh once it has gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/description_field.h"
#include "support/temp_dir.h"
#include "test_window.h"
#include "win16/user/window.h"
#include "win16/user/window_widgets.h"
#include "win16/winhelp/winhelp.h"
#include "win16/winhelp/winhelp_test.h"

namespace {

constexpr int kWaitMs = 10000;

// True once `pid` has ended and been collected: no zombie is left behind.
bool Gone(int pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

// Runs the loop until the viewer has ended and been collected.
bool WaitUntilGone(int pid) {
  QDeadlineTimer deadline(kWaitMs);
  while (!Gone(pid)) {
    if (deadline.hasExpired()) return false;
    Pump();
    QThread::msleep(10);
  }
  return true;
}

std::string NativeIdOf(HWND hwnd) {
  return std::to_string(static_cast<uint64_t>(win16::LiveWindow(hwnd)->frame->winId()));
}

class WinHelpTest : public testing::Test {
 protected:
  void SetUp() override {
    win16::test::UseHelpViewer(THERMEON_HELP_VIEWER);
    help_ = THERMEON_HELP_FILE;
    main_ = windows_.CreateShownMain();
    dialog_ = windows_.CreateShownMain();
  }
  void TearDown() override {
    if (const int pid = win16::test::HelpViewerProcess()) {
      WinHelp(main_, help_.c_str(), HELP_QUIT, 0);
      if (!WaitUntilGone(pid)) kill(pid, SIGKILL);
    }
    win16::test::UseHelpViewer({});
  }

  // What the viewer shows once it has taken every request sent so far.
  std::string Viewer() { return win16::test::DescribeHelpViewer(kWaitMs); }

  TestWindows windows_;
  HWND main_ = nullptr;
  HWND dialog_ = nullptr;
  std::string help_;
};

TEST_F(WinHelpTest, ARequestStartsTheViewerAtItsTopicAndTheNextReusesIt) {
  ASSERT_EQ(win16::test::HelpViewerProcess(), 0);
  ASSERT_TRUE(WinHelp(dialog_, help_.c_str(), HELP_CONTEXT, 2));
  const int pid = win16::test::HelpViewerProcess();
  ASSERT_NE(pid, 0);
  std::string shown = Viewer();
  EXPECT_EQ(Field(shown, "window"), "1") << shown;
  EXPECT_EQ(Field(shown, "topic"), "2");
  EXPECT_EQ(Field(shown, "title"), "Thermeon! Help - Temperature levels");
  EXPECT_EQ(Field(shown, "owner"), NativeIdOf(dialog_));

  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  EXPECT_EQ(win16::test::HelpViewerProcess(), pid) << "the running viewer is reused";
  shown = Viewer();
  EXPECT_EQ(Field(shown, "topic"), "5") << shown;
  EXPECT_EQ(Field(shown, "owner"), NativeIdOf(main_));
  EXPECT_EQ(Field(shown, "back"), "1");
}

TEST_F(WinHelpTest, TheViewerTakesNothingOfTheCallersOpenFiles) {
  TempDir dir;
  const std::string kept = (dir.path() / "lock").string();
  const int fd = open(kept.c_str(), O_CREAT | O_RDWR, 0600);  // inheritable on purpose
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  const int pid = win16::test::HelpViewerProcess();
  ASSERT_EQ(Field(Viewer(), "topic"), "5");
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code ignored;
    EXPECT_NE(std::filesystem::read_symlink(entry.path(), ignored).string(), kept);
  }
  close(fd);
}

TEST_F(WinHelpTest, QuitEndsTheViewerAndTheNextRequestStartsANewOne) {
  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  const int pid = win16::test::HelpViewerProcess();
  ASSERT_NE(pid, 0);
  ASSERT_EQ(Field(Viewer(), "topic"), "5");

  EXPECT_TRUE(WinHelp(main_, help_.c_str(), HELP_QUIT, 0));
  EXPECT_EQ(win16::test::HelpViewerProcess(), 0);
  EXPECT_TRUE(WaitUntilGone(pid)) << "the viewer did not end";
  // Nothing to tell now, and nothing is started for it.
  EXPECT_TRUE(WinHelp(main_, help_.c_str(), HELP_QUIT, 0));
  EXPECT_EQ(win16::test::HelpViewerProcess(), 0);

  ASSERT_TRUE(WinHelp(dialog_, help_.c_str(), HELP_CONTEXT, 4));
  const int second = win16::test::HelpViewerProcess();
  EXPECT_NE(second, 0);
  EXPECT_NE(second, pid);
  EXPECT_EQ(Field(Viewer(), "topic"), "4");
}

TEST_F(WinHelpTest, AViewerThatWentMeanwhileIsStartedAgain) {
  for (int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
    const int pid = win16::test::HelpViewerProcess();
    ASSERT_EQ(Field(Viewer(), "topic"), "5");
    ASSERT_EQ(kill(pid, signal), 0);
    ASSERT_TRUE(WaitUntilGone(pid));

    ASSERT_TRUE(WinHelp(dialog_, help_.c_str(), HELP_CONTEXT, 3));
    const int fresh = win16::test::HelpViewerProcess();
    EXPECT_NE(fresh, 0);
    EXPECT_NE(fresh, pid);
    const std::string shown = Viewer();
    EXPECT_EQ(Field(shown, "topic"), "3") << shown;
    EXPECT_EQ(Field(shown, "window"), "1");
    EXPECT_EQ(Field(shown, "owner"), NativeIdOf(dialog_));
    ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_QUIT, 0));
    ASSERT_TRUE(WaitUntilGone(fresh));
  }
}

TEST_F(WinHelpTest, AViewerThatStoppedReadingIsEndedAndReplaced) {
  TempDir dir;
  const auto stuck = dir.path() / "thermeon-help";
  std::ofstream(stuck) << "#!/bin/sh\nexec sleep 60\n";
  chmod(stuck.c_str(), 0755);
  win16::test::UseHelpViewer(stuck.string());
  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  const int first = win16::test::HelpViewerProcess();
  ASSERT_NE(first, 0);
  // Requests pile up unread until the channel is full; none waits for it.
  int sent = 0;
  while (win16::test::HelpViewerProcess() == first && sent < 1000000) {
    ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
    ++sent;
  }
  EXPECT_NE(win16::test::HelpViewerProcess(), first) << "the stuck viewer was kept";
  EXPECT_NE(win16::test::HelpViewerProcess(), 0);
  EXPECT_TRUE(WaitUntilGone(first));
  kill(win16::test::HelpViewerProcess(), SIGKILL);
}

TEST_F(WinHelpTest, NoViewerToStartGivesFalseAndLeavesTheCallerGoingOn) {
  TempDir dir;
  const auto not_executable = dir.path() / "thermeon-help";
  std::ofstream(not_executable) << "#!/bin/sh\n";
  chmod(not_executable.c_str(), 0644);
  for (const std::string& viewer :
       {(dir.path() / "missing").string(), not_executable.string(), dir.path().string()}) {
    SCOPED_TRACE(viewer);
    win16::test::UseHelpViewer(viewer);
    EXPECT_FALSE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
    EXPECT_EQ(win16::test::HelpViewerProcess(), 0);
  }
  // The same caller asks again once the viewer is back.
  win16::test::UseHelpViewer(THERMEON_HELP_VIEWER);
  EXPECT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  EXPECT_EQ(Field(Viewer(), "topic"), "5");
}

TEST_F(WinHelpTest, AnUnusableHelpPathGetsTheViewersNoticeOnly) {
  const struct {
    std::string path;
    const char* notice;
  } kCases[] = {
      {"/nonexistent/thermeon.hlp", "missing"},
      {"/some/folder/?", "name-too-long"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(WinHelp(main_, c.path.c_str(), HELP_CONTEXT, 2));
    const std::string shown = Viewer();
    EXPECT_EQ(Field(shown, "notice"), c.notice) << shown;
    EXPECT_EQ(Field(shown, "window"), "0");
  }
  // A path with a line end cannot travel to the viewer, and is refused.
  EXPECT_FALSE(WinHelp(main_, "/tmp/x\nquit", HELP_CONTEXT, 2));
}

}  // namespace
