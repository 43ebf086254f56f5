// Two real copies of the program for one user, however the second is
// started: it ends at once with exit code 0 and leaves the first running; a
// copy that dies frees the way. A place where the lock cannot be kept is
// reported and passed over, and both copies still meet at the next one.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "e2e/joystick_fifo.h"
#include "shell/monitor_process.h"
#include "shell/private_run_user.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 15000;

// One user's folders for a test: a runtime folder of its own and a shared
// temp folder, as /tmp is.
struct Home {
  Home() {
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::create_directory(tmp);
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
  }
  // A copy with its own joystick FIFO and error file, `name` telling them
  // apart; its lock may go in `runtime` (XDG_RUNTIME_DIR) or `tmp` (TMPDIR).
  MonitorOptions Copy(const std::string& name) const {
    MonitorOptions options;
    const std::string fifo = (dir.path() / (name + ".js")).string();
    mkfifo(fifo.c_str(), 0600);
    options.env["THERMEON_JOYSTICK"] = fifo;
    options.env["XDG_RUNTIME_DIR"] = runtime.string();
    options.env["TMPDIR"] = tmp.string();
    options.env["XDG_CONFIG_HOME"] = (dir.path() / "config").string();
    options.stderr_path = (dir.path() / (name + ".err")).string();
    return options;
  }
  fs::path TempFolder() const { return tmp / ("thermeon-" + std::to_string(getuid())); }

  TempDir dir;
  fs::path runtime = dir.path() / "run";
  fs::path tmp = dir.path() / "tmp";
};

std::string Said(const MonitorOptions& copy) { return ReadWholeFile(copy.stderr_path); }

// Starts `first` and waits until it monitors, then `second`, which must end
// at once with exit code 0 while the first runs on. Empty when so; else what
// went wrong. Usable inside WithPrivateRunUser, so it asserts nothing itself.
std::string SecondLeavesFirstRunning(const MonitorOptions& first, const MonitorOptions& second) {
  MonitorProcess one;
  if (!one.Start(first)) return "the first copy did not start";
  const int writer = OpenJoystickFifoWhenRead(*first.env.at("THERMEON_JOYSTICK"), kWaitMs);
  if (writer < 0) return "the first copy never started monitoring; it said: " + Said(first);
  MonitorProcess two;
  std::string verdict;
  if (!two.Start(second)) {
    verdict = "the second copy did not start";
  } else if (const auto ended = two.WaitForExit(kWaitMs); !ended) {
    verdict = "the second copy kept running; it said: " + Said(second);
  } else if (!ended->exited || ended->code != 0) {
    verdict = "the second copy ended with code " + std::to_string(ended->code) + ", signal " +
              std::to_string(ended->signal);
  } else if (!one.Running()) {
    verdict = "the first copy did not survive the second";
  }
  close(writer);
  return verdict;
}

// Runs `body` with a private /run/user, or skips the test where the system
// allows none.
#define RUN_WITH_PRIVATE_RUN_USER(with_session_folder, body)                       \
  do {                                                                             \
    const auto verdict = WithPrivateRunUser(with_session_folder, body);            \
    if (!verdict) GTEST_SKIP() << "no private mount namespace for /run/user here"; \
    EXPECT_EQ(*verdict, "");                                                       \
  } while (0)

TEST(OneCopyPerUser, SecondCopyExitsQuietlyAndADeadCopyFreesTheWay) {
  Home home;
  EXPECT_EQ(SecondLeavesFirstRunning(home.Copy("first"), home.Copy("second")), "");
  EXPECT_EQ(Said(home.Copy("first")), "") << "the first copy complained";

  // The first copy was killed without cleaning up: a new one runs.
  const MonitorOptions third = home.Copy("third");
  MonitorProcess copy;
  ASSERT_TRUE(copy.Start(third));
  const int writer = OpenJoystickFifoWhenRead(*third.env.at("THERMEON_JOYSTICK"), kWaitMs);
  EXPECT_GE(writer, 0) << "no copy could start after the first died";
  if (writer >= 0) close(writer);
}

TEST(OneCopyPerUser, ALauncherOfAnotherNameFindsTheSameLock) {
  Home home;
  const fs::path launcher = home.dir.path() / "cpu-monitor";
  fs::create_symlink(THERMEON_EXECUTABLE, launcher);
  const struct {
    const char* name;
    std::string executable;
    std::string argv0;
  } kCases[] = {
      {"a symlink of another name", launcher.string(), ""},
      {"exec -a another name", THERMEON_EXECUTABLE, "cpu-monitor"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MonitorOptions second = home.Copy("second");
    second.executable = c.executable;
    second.argv0 = c.argv0;
    EXPECT_EQ(SecondLeavesFirstRunning(home.Copy("first"), second), "");
  }
}

TEST(OneCopyPerUser, ACopyWithoutXdgRuntimeDirFindsTheSessionsCopy) {
  Home home;
  RUN_WITH_PRIVATE_RUN_USER(true, [&]() -> std::string {
    MonitorOptions session = home.Copy("session");
    session.env["XDG_RUNTIME_DIR"] = SessionFolder();
    MonitorOptions bare = home.Copy("bare");
    bare.env["XDG_RUNTIME_DIR"] = std::nullopt;
    std::string verdict = SecondLeavesFirstRunning(session, bare);
    if (verdict.empty() && !fs::is_regular_file(SessionFolder() + "/thermeon.lock")) {
      verdict = "no lock in the session folder";
    }
    return verdict;
  });
}

TEST(OneCopyPerUser, WithoutASessionFolderCopiesMeetInAPrivateTempFolder) {
  Home home;
  RUN_WITH_PRIVATE_RUN_USER(false, [&]() -> std::string {
    MonitorOptions first = home.Copy("first");
    first.env["XDG_RUNTIME_DIR"] = std::nullopt;
    MonitorOptions second = home.Copy("second");
    second.env["XDG_RUNTIME_DIR"] = std::nullopt;
    std::string verdict = SecondLeavesFirstRunning(first, second);
    if (!verdict.empty()) return verdict;
    struct stat st {};
    if (lstat(home.TempFolder().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      return "no private folder in the temp folder";
    }
    if ((st.st_mode & 0777) != 0700 || st.st_uid != getuid()) return "the folder is not private";
    if (Said(first).find("cannot keep") != std::string::npos) return "reported: " + Said(first);
    return "";
  });
}

TEST(OneCopyPerUser, ALockPathThatCannotServeIsReportedAndPassedOver) {
  const struct {
    const char* name;
    void (*spoil)(const Home&);
    bool obey_file_modes;
  } kCases[] = {
      {"the lock path is a folder",
       [](const Home& h) { fs::create_directory(h.runtime / "thermeon.lock"); }, false},
      {"the lock path is a dangling symlink",
       [](const Home& h) {
         fs::create_symlink(h.dir.path() / "elsewhere", h.runtime / "thermeon.lock");
       },
       false},
      {"the runtime folder is read-only",
       [](const Home& h) {
         fs::permissions(h.runtime, fs::perms::owner_read | fs::perms::owner_exec);
       },
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Home home;
    c.spoil(home);
    RUN_WITH_PRIVATE_RUN_USER(true, [&]() -> std::string {
      MonitorOptions first = home.Copy("first");
      MonitorOptions second = home.Copy("second");
      first.obey_file_modes = second.obey_file_modes = c.obey_file_modes;
      std::string verdict = SecondLeavesFirstRunning(first, second);
      if (!verdict.empty()) return verdict;
      const std::string complaint = "cannot keep the one-copy lock in " + home.runtime.string();
      if (Said(first).find(complaint) == std::string::npos) return "not reported: " + Said(first);
      if (fs::exists(home.dir.path() / "elsewhere")) return "the symlink was followed";
      if (!fs::is_regular_file(SessionFolder() + "/thermeon.lock")) return "not met further on";
      return "";
    });
  }
}

TEST(OneCopyPerUser, AReadOnlyFolderServesWhenTheLockFileIsThere) {
  Home home;
  { std::ofstream(home.runtime / "thermeon.lock"); }
  fs::permissions(home.runtime, fs::perms::owner_read | fs::perms::owner_exec);
  RUN_WITH_PRIVATE_RUN_USER(false, [&]() -> std::string {
    MonitorOptions first = home.Copy("first");
    MonitorOptions second = home.Copy("second");
    first.obey_file_modes = second.obey_file_modes = true;
    std::string verdict = SecondLeavesFirstRunning(first, second);
    if (verdict.empty() && Said(first).find("cannot keep") != std::string::npos) {
      verdict = "complained: " + Said(first);
    }
    return verdict;
  });
}

TEST(OneCopyPerUser, AnUnsafeTempFolderIsNeverUsedAndTheCopySaysItCannotCheck) {
  const struct {
    const char* name;
    void (*spoil)(const Home&);
  } kCases[] = {
      {"a symlink to another folder",
       [](const Home& h) {
         fs::create_directory(h.dir.path() / "elsewhere");
         fs::create_directory_symlink(h.dir.path() / "elsewhere", h.TempFolder());
       }},
      {"a folder others may write to",
       [](const Home& h) {
         fs::create_directory(h.TempFolder());
         fs::permissions(h.TempFolder(), fs::perms::all);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Home home;
    c.spoil(home);
    RUN_WITH_PRIVATE_RUN_USER(false, [&]() -> std::string {
      MonitorOptions only = home.Copy("only");
      only.env["XDG_RUNTIME_DIR"] = std::nullopt;
      MonitorProcess copy;
      if (!copy.Start(only)) return "did not start";
      const int writer = OpenJoystickFifoWhenRead(*only.env.at("THERMEON_JOYSTICK"), kWaitMs);
      if (writer < 0) return "a copy that cannot check never started: " + Said(only);
      close(writer);
      if (Said(only).find("could not check whether another copy runs") == std::string::npos) {
        return "did not say it could not check: " + Said(only);
      }
      if (fs::exists(home.dir.path() / "elsewhere" / "thermeon.lock")) return "used the symlink";
      if (fs::exists(home.TempFolder() / "thermeon.lock")) return "used the open folder";
      return "";
    });
  }
}

}  // namespace
