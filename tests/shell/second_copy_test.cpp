// Two real copies of the program for one user: the second ends at once with
// exit code 0 and leaves the first running; a copy that dies frees the way.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <string>

#include <gtest/gtest.h>

#include "e2e/joystick_fifo.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWaitMs = 15000;

class TwoCopies : public testing::Test {
 protected:
  void SetUp() override {
    fifo_ = (home_.path() / "js0").string();
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
  }

  // Starts a copy on the offscreen platform with the shared runtime folder,
  // reading its joystick from our FIFO.
  void Start(QProcess& copy) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("THERMEON_JOYSTICK", QString::fromStdString(fifo_));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home_.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home_.path() / "config").string()));
    copy.setProcessEnvironment(env);
    copy.start(THERMEON_EXECUTABLE, {});
    ASSERT_TRUE(copy.waitForStarted(kWaitMs));
  }

  // Waits until a copy monitors; gives the FIFO's writing end.
  int WaitUntilMonitoring() { return OpenJoystickFifoWhenRead(fifo_, kWaitMs); }

  static void Kill(QProcess& copy) {
    if (copy.state() == QProcess::NotRunning) return;
    copy.kill();
    copy.waitForFinished(3000);
  }

  TempDir home_;
  std::string fifo_;
};

TEST_F(TwoCopies, SecondCopyExitsQuietlyWhileTheFirstRuns) {
  QProcess first;
  Start(first);
  const int writer = WaitUntilMonitoring();
  ASSERT_GE(writer, 0) << "the first copy never started monitoring";

  QProcess second;
  Start(second);
  ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "the second copy kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running) << "the first copy did not survive the second";

  // A copy that dies without cleaning up must not lock the user out.
  close(writer);
  Kill(first);
  QProcess third;
  Start(third);
  const int again = WaitUntilMonitoring();
  EXPECT_GE(again, 0) << "no copy could start after the first died";
  if (again >= 0) close(again);
  Kill(third);
}

}  // namespace
