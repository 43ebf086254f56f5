// The real program ended by a signal, and started with arguments meant for
// Qt: a signal closes the main window as its Close does, so the program
// shuts down and exits with 0; no argument reaches the toolkit.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e/joystick_fifo.h"
#include "shell/monitor_process.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWaitMs = 15000;

struct Monitor {
  explicit Monitor(const std::string& joystick = "") {
    fifo = (home.path() / "js0").string();
    mkfifo(fifo.c_str(), 0600);
    options.env["THERMEON_JOYSTICK"] = joystick.empty() ? fifo : joystick;
    options.env["XDG_RUNTIME_DIR"] = home.path().string();
    options.env["XDG_CONFIG_HOME"] = (home.path() / "config").string();
    options.stderr_path = (home.path() / "stderr").string();
  }
  // Starts it and waits until it reads its joystick.
  bool StartMonitoring() {
    if (!process.Start(options)) return false;
    writer = OpenJoystickFifoWhenRead(fifo, kWaitMs);
    return writer >= 0;
  }
  ~Monitor() {
    if (writer >= 0) close(writer);
  }
  std::string Said() const { return ReadWholeFile(options.stderr_path); }

  TempDir home;
  std::string fifo;
  MonitorOptions options;
  MonitorProcess process;
  int writer = -1;
};

void ExpectEndsWithZero(Monitor& monitor) {
  const auto ended = monitor.process.WaitForExit(kWaitMs);
  ASSERT_TRUE(ended.has_value()) << "still running; it said: " << monitor.Said();
  EXPECT_TRUE(ended->exited) << "ended by signal " << ended->signal;
  EXPECT_EQ(ended->code, 0);
}

TEST(EndedBySignal, TermIntAndHupCloseTheMainWindowAndExitWithZero) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    Monitor monitor;
    ASSERT_TRUE(monitor.StartMonitoring()) << monitor.Said();
    monitor.process.Signal(signal_number);
    ExpectEndsWithZero(monitor);
    EXPECT_EQ(monitor.Said().find("thermeon:"), std::string::npos) << monitor.Said();
  }
}

TEST(EndedBySignal, ANoticeNobodyAnswersDoesNotHoldTheCloseUp) {
  // Without a sensor the monitor shows its notice inside window creation
  // and waits there for the user; the signal may come before or during it.
  Monitor monitor("none");
  ASSERT_TRUE(monitor.process.Start(monitor.options));
  usleep(700 * 1000);
  ASSERT_TRUE(monitor.process.Running()) << monitor.Said();
  monitor.process.Signal(SIGTERM);
  ExpectEndsWithZero(monitor);
}

TEST(CommandLine, ArgumentsMeantForQtDoNotReachIt) {
  // Qt would end at once on a platform it cannot load, and would retitle,
  // mirror and restyle the window for the rest.
  Monitor monitor;
  const std::string sheet = (monitor.home.path() / "sheet.qss").string();
  monitor.options.args = {"-platform", "no-such-platform", "-qwindowtitle",
                          "Hijacked",  "-reverse",         "-stylesheet",
                          sheet};
  ASSERT_TRUE(monitor.StartMonitoring()) << "it did not run; it said: " << monitor.Said();
  monitor.process.Signal(SIGTERM);
  ExpectEndsWithZero(monitor);
  EXPECT_EQ(monitor.Said().find("sheet.qss"), std::string::npos) << monitor.Said();
}

}  // namespace
