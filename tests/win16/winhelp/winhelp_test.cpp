// Windows Help with the real viewer as its own process, on the offscreen
// platform: started by a request, reused by the next, ended by HELP_QUIT,
// started afresh once it has gone or has stopped answering; and opening
// nothing but the help file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/description_field.h"
#include "support/folder_opens.h"
#include "support/temp_dir.h"
#include "support/win16/winhelp_test.h"
#include "test_window.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"
#include "win16/winhelp/winhelp.h"

namespace {

constexpr int kWaitMs = 10000;

// True once `pid` has ended and been collected: no zombie is left behind.
bool Gone(int pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

// Runs the loop until `done`; false when it is not done within kWaitMs.
bool PumpUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(kWaitMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    Pump();
    QThread::msleep(10);
  }
  return true;
}

// Runs the loop for `ms`, whatever happens.
void PumpFor(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    Pump();
    QThread::msleep(10);
  }
}

// Runs the loop until the viewer has ended and been collected.
bool WaitUntilGone(int pid) {
  return PumpUntil([pid] { return Gone(pid); });
}

// A viewer that starts and never reads or answers anything.
std::filesystem::path WriteStuckViewer(const std::filesystem::path& dir) {
  const auto stuck = dir / "thermeon-help";
  std::ofstream(stuck) << "#!/bin/sh\nexec sleep 60\n";
  chmod(stuck.c_str(), 0755);
  return stuck;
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
    win16::test::SetHelpViewerPatience(0, 0);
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
  win16::test::UseHelpViewer(WriteStuckViewer(dir.path()).string());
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

// A viewer stopped from outside: the request goes out and the call
// returns at once; the loop, running on, finds no answer comes, ends that
// viewer and gives the topic to a fresh one.
TEST_F(WinHelpTest, AStoppedViewerIsEndedAndTheTopicGoesToAFreshOne) {
  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  const int stopped = win16::test::HelpViewerProcess();
  ASSERT_EQ(Field(Viewer(), "topic"), "5");
  ASSERT_EQ(kill(stopped, SIGSTOP), 0);

  ASSERT_TRUE(WinHelp(dialog_, help_.c_str(), HELP_CONTEXT, 4));
  EXPECT_EQ(win16::test::HelpViewerProcess(), stopped) << "the call waited for the viewer";
  ASSERT_TRUE(PumpUntil([stopped] {
    const int now = win16::test::HelpViewerProcess();
    return now != 0 && now != stopped;
  })) << "the stopped viewer was kept";
  EXPECT_TRUE(WaitUntilGone(stopped)) << "the stopped viewer was left behind";
  const std::string shown = Viewer();
  EXPECT_EQ(Field(shown, "topic"), "4") << shown;
  EXPECT_EQ(Field(shown, "window"), "1");
  EXPECT_EQ(Field(shown, "owner"), NativeIdOf(dialog_));
}

// One that cannot work at all is replaced once, then let be until help is
// asked for again: no viewer is started over and over.
TEST_F(WinHelpTest, AViewerThatNeverAnswersIsReplacedOnceThenLetBe) {
  TempDir dir;
  win16::test::UseHelpViewer(WriteStuckViewer(dir.path()).string());
  win16::test::SetHelpViewerPatience(200, 200);
  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  const int first = win16::test::HelpViewerProcess();
  ASSERT_NE(first, 0);
  ASSERT_TRUE(PumpUntil([first] { return win16::test::HelpViewerProcess() != first; }));
  const int second = win16::test::HelpViewerProcess();
  EXPECT_NE(second, 0) << "not replaced";
  ASSERT_TRUE(PumpUntil([] { return win16::test::HelpViewerProcess() == 0; }));
  EXPECT_TRUE(WaitUntilGone(first));
  EXPECT_TRUE(WaitUntilGone(second));
  PumpFor(600);
  EXPECT_EQ(win16::test::HelpViewerProcess(), 0) << "a third was started";

  // Asked again, with a viewer that works.
  win16::test::UseHelpViewer(THERMEON_HELP_VIEWER);
  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 2));
  EXPECT_EQ(Field(Viewer(), "topic"), "2");
}

// Every request is answered, so a viewer that is only asked, never
// described, is kept past its time to answer.
TEST_F(WinHelpTest, AViewerThatAnswersIsKept) {
  ASSERT_TRUE(WinHelp(main_, help_.c_str(), HELP_CONTEXT, 5));
  const int pid = win16::test::HelpViewerProcess();
  ASSERT_EQ(Field(Viewer(), "topic"), "5");
  win16::test::SetHelpViewerPatience(500, 500);
  for (DWORD context : {2, 3, 4, 2})
    ASSERT_TRUE(WinHelp(dialog_, help_.c_str(), HELP_CONTEXT, context));
  PumpFor(1500);
  EXPECT_EQ(win16::test::HelpViewerProcess(), pid);
  EXPECT_EQ(Field(Viewer(), "topic"), "2");
}

// Pictures a topic names, by every path and a FIFO that would hold an open
// for good, and the viewer started in their folder: only the help file is
// opened there, and the viewer answers.
TEST_F(WinHelpTest, TheViewerOpensNothingButTheHelpFile) {
  TempDir dir;
  const std::filesystem::path picture = dir.path() / "picture.png";
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(picture.string())));
  std::filesystem::copy_file(picture, dir.path() / "bare");
  const std::filesystem::path fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path help = dir.path() / "thermeon.hlp";
  std::ofstream(help) << "@topic 5 Contents\n![path](" << picture.string() << ") ![url](file://"
                      << picture.string() << ") ![relative](picture.png) ![bare](bare)\n"
                      << "@topic 2 Levels\n![fifo](" << fifo.string()
                      << ") ![fifo by name](fifo) ![zero](/dev/zero)\n";
  FolderOpens opens(dir.path());
  ASSERT_TRUE(opens.Watching());

  // Started in the pictures' folder, where a relative name would be found.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const BOOL asked = WinHelp(main_, help.c_str(), HELP_CONTEXT, 5);
  std::filesystem::current_path(here);
  ASSERT_TRUE(asked);
  EXPECT_EQ(Field(Viewer(), "topic"), "5");
  ASSERT_TRUE(WinHelp(dialog_, help.c_str(), HELP_CONTEXT, 2));
  EXPECT_EQ(Field(Viewer(), "topic"), "2") << "held by a picture it opened";
  // Once more, so the pages have been laid out and painted.
  EXPECT_EQ(Field(Viewer(), "topic"), "2");

  EXPECT_EQ(opens.Names(), std::set<std::string>{"thermeon.hlp"});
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
