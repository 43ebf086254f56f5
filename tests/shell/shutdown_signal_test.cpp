// The real program ended by a signal, and started with arguments meant for
// Qt: a signal closes the main window as its Close does, so the program
// shuts down and exits with 0; no argument reaches the toolkit.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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
    EXPECT_EQ(Complaints(monitor.Said()).find("thermeon:"), std::string::npos) << monitor.Said();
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

// The signals of `mask_name` (SigCgt, SigIgn or SigBlk) in /proc/PID/status.
uint64_t SignalMask(pid_t pid, const std::string& mask_name) {
  std::istringstream status(ReadWholeFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind(mask_name + ":", 0) == 0)
      return std::stoull(line.substr(mask_name.size() + 1), nullptr, 16);
  return 0;
}

bool InMask(uint64_t mask, int signal_number) { return (mask >> (signal_number - 1)) & 1; }

TEST(EndedBySignal, ASignalFromTheFirstLineOfMainOnClosesItWithZero) {
  // The handlers are in place first thing in main(), long before Qt has
  // made its application or the program its window: a signal at once after
  // closes it as Close does all the same.
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    Monitor monitor;
    ASSERT_TRUE(monitor.process.Start(monitor.options));
    const pid_t pid = monitor.process.pid();
    // The test's own child catches nothing until the exec.
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    std::error_code unreadable;
    while (monitor.process.Running() &&
           (std::filesystem::read_symlink(exe, unreadable) != monitor.options.executable ||
            !InMask(SignalMask(pid, "SigCgt"), signal_number))) {
    }
    monitor.process.Signal(signal_number);
    ExpectEndsWithZero(monitor);
  }
}

TEST(EndedBySignal, ASignalWaitingWhenItStartsIsTakenNotLost) {
  // A parent that held the signals back, and one already came.
  Monitor monitor;
  monitor.options.held_signals = {SIGTERM, SIGINT, SIGHUP};
  monitor.options.waiting_signal = SIGTERM;
  ASSERT_TRUE(monitor.process.Start(monitor.options));
  ExpectEndsWithZero(monitor);
}

TEST(EndedBySignal, CaughtWhateverTheParentHeldAndLeftIgnoredWhereItIgnoredThem) {
  const struct {
    const char* name;
    std::vector<int> held, ignored;  // by the parent
    std::vector<int> caught, left_ignored;
    int closing;
  } kCases[] = {
      {"held back by the parent",
       {SIGTERM, SIGINT, SIGHUP},
       {},
       {SIGTERM, SIGINT, SIGHUP},
       {},
       SIGINT},
      // nohup, and a shell's background job, ignore these on purpose;
      // SIGTERM still ends the monitor.
      {"ignored by the parent",
       {},
       {SIGHUP, SIGINT, SIGTERM},
       {SIGTERM},
       {SIGHUP, SIGINT},
       SIGTERM},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Monitor monitor;
    monitor.options.held_signals = c.held;
    monitor.options.ignored_signals = c.ignored;
    ASSERT_TRUE(monitor.StartMonitoring()) << monitor.Said();
    const pid_t pid = monitor.process.pid();
    for (int signal_number : c.caught) {
      SCOPED_TRACE(strsignal(signal_number));
      EXPECT_TRUE(InMask(SignalMask(pid, "SigCgt"), signal_number));
      EXPECT_FALSE(InMask(SignalMask(pid, "SigBlk"), signal_number));
    }
    for (int signal_number : c.left_ignored) {
      SCOPED_TRACE(strsignal(signal_number));
      EXPECT_TRUE(InMask(SignalMask(pid, "SigIgn"), signal_number));
      EXPECT_FALSE(InMask(SignalMask(pid, "SigCgt"), signal_number));
    }
    monitor.process.Signal(c.closing);
    ExpectEndsWithZero(monitor);
  }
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
