// Two real copies of the program for one user, however the second is
// started and whatever its environment: it ends at once with exit code 0
// and leaves the first running, even once a /tmp cleaner has removed the
// lock's socket or its folder; a copy that dies frees the way. Whatever
// else holds the socket's name in the user's own folder makes way, never
// followed; an own folder that cannot serve is reported and the runtime
// folder serves instead.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/joystick_fifo.h"
#include "shell/monitor_process.h"
#include "shell/private_run_user.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 15000;

// One user's folders for a test: a runtime folder of its own, and the
// folder every copy locks whatever its environment, named to the copies as
// THERMEON_LOCK_DIR (made by the first copy).
struct Home {
  Home() {
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
  }
  // A copy with its own joystick FIFO and error file, `name` telling them
  // apart.
  MonitorOptions Copy(const std::string& name) const {
    MonitorOptions options;
    const std::string fifo = (dir.path() / (name + ".js")).string();
    mkfifo(fifo.c_str(), 0600);
    options.env["THERMEON_JOYSTICK"] = fifo;
    options.env["XDG_RUNTIME_DIR"] = runtime.string();
    options.env["THERMEON_LOCK_DIR"] = own.string();
    options.env["XDG_CONFIG_HOME"] = (dir.path() / "config").string();
    options.stderr_path = (dir.path() / (name + ".err")).string();
    return options;
  }

  TempDir dir;
  fs::path runtime = dir.path() / "run";
  fs::path own = dir.path() / "own";
};

std::string Said(const MonitorOptions& copy) { return ReadWholeFile(copy.stderr_path); }

// What the copy complained of: past its start line, and past the line the
// offscreen platform the copies run on says each time a later start raises
// a window.
std::string ComplaintsOf(const MonitorOptions& copy) {
  constexpr std::string_view kOffscreenRaise = "This plugin does not support raise()\n";
  std::string said = Complaints(Said(copy));
  for (size_t at; (at = said.find(kOffscreenRaise)) != std::string::npos;) {
    said.erase(at, kOffscreenRaise.size());
  }
  return said;
}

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

// Runs `body` with a private /run/user (and /tmp, when asked), or skips the
// test where the system allows none.
#define RUN_WITH_PRIVATE_RUN_USER(folders, body)                                   \
  do {                                                                             \
    const auto verdict = WithPrivateRunUser(folders, body);                        \
    if (!verdict) GTEST_SKIP() << "no private mount namespace for /run/user here"; \
    EXPECT_EQ(*verdict, "");                                                       \
  } while (0)

constexpr PrivateFolders kNoSessionFolder{};
constexpr PrivateFolders kSessionFolder{.session_folder = true};

TEST(OneCopyPerUser, SecondCopyExitsQuietlyAndADeadCopyFreesTheWay) {
  Home home;
  EXPECT_EQ(SecondLeavesFirstRunning(home.Copy("first"), home.Copy("second")), "");
  const std::string first_said = Said(home.Copy("first"));
  EXPECT_EQ(ComplaintsOf(home.Copy("first")), "") << "the first copy complained";
  EXPECT_EQ(first_said.rfind("thermeon: reading the FIFO ", 0), 0u)
      << "no start line: " << first_said;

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
  RUN_WITH_PRIVATE_RUN_USER(kSessionFolder, [&]() -> std::string {
    MonitorOptions session = home.Copy("session");
    session.env["XDG_RUNTIME_DIR"] = SessionFolder();
    MonitorOptions bare = home.Copy("bare");
    bare.env["XDG_RUNTIME_DIR"] = std::nullopt;
    return SecondLeavesFirstRunning(session, bare);
  });
}

// However their runtime folders differ, set, unset with no session folder,
// or elsewhere, two copies meet in the folder of the user's own.
TEST(OneCopyPerUser, CopiesMeetWhateverTheirRuntimeFolder) {
  const struct {
    const char* name;
    bool first_has_runtime;
    bool second_has_runtime;
  } kCases[] = {
      {"set, then unset", true, false},
      {"unset, then set", false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Home home;
    RUN_WITH_PRIVATE_RUN_USER(kNoSessionFolder, [&]() -> std::string {
      MonitorOptions first = home.Copy("first");
      MonitorOptions second = home.Copy("second");
      if (!c.first_has_runtime) first.env["XDG_RUNTIME_DIR"] = std::nullopt;
      if (!c.second_has_runtime) second.env["XDG_RUNTIME_DIR"] = std::nullopt;
      return SecondLeavesFirstRunning(first, second);
    });
  }
  Home home;
  MonitorOptions elsewhere = home.Copy("elsewhere");
  const fs::path other = home.dir.path() / "other-run";
  fs::create_directory(other);
  fs::permissions(other, fs::perms::owner_all);
  elsewhere.env["XDG_RUNTIME_DIR"] = other.string();
  EXPECT_EQ(SecondLeavesFirstRunning(home.Copy("first"), elsewhere), "");
}

// Unless told otherwise, the folder is /tmp/thermeon-<uid> for every copy,
// whatever TMPDIR says; private, and made by the first copy.
TEST(OneCopyPerUser, TheOwnFolderIsInTmpWhateverTheEnvironment) {
  RUN_WITH_PRIVATE_RUN_USER(PrivateFolders{.tmp = true}, [&]() -> std::string {
    Home home;
    MonitorOptions first = home.Copy("first");
    MonitorOptions second = home.Copy("second");
    for (MonitorOptions* copy : {&first, &second}) copy->env["THERMEON_LOCK_DIR"] = std::nullopt;
    first.env["TMPDIR"] = home.dir.path().string();
    second.env["TMPDIR"] = std::nullopt;
    second.env["XDG_RUNTIME_DIR"] = std::nullopt;
    const std::string verdict = SecondLeavesFirstRunning(first, second);
    if (!verdict.empty()) return verdict;
    const fs::path own = "/tmp/thermeon-" + std::to_string(getuid());
    struct stat st {};
    if (lstat(own.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "no folder " + own.string();
    if ((st.st_mode & 0777) != 0700 || st.st_uid != getuid()) return "the folder is not private";
    if (!ComplaintsOf(first).empty()) return "the first copy complained: " + Said(first);
    return "";
  });
}

// The socket, or its whole folder, removed while the first copy runs (a
// /tmp cleaner ageing them out): the first copy binds it again at once,
// and says nothing; a second copy then still ends.
TEST(OneCopyPerUser, ACleanerRemovingTheLockLetsNoSecondIn) {
  const struct {
    const char* name;
    void (*remove)(const Home&);
  } kCases[] = {
      {"the socket", [](const Home& h) { fs::remove(h.own / "thermeon.socket"); }},
      {"the own folder", [](const Home& h) { fs::remove_all(h.own); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Home home;
    const MonitorOptions first = home.Copy("first");
    MonitorProcess one;
    ASSERT_TRUE(one.Start(first));
    const int writer = OpenJoystickFifoWhenRead(*first.env.at("THERMEON_JOYSTICK"), kWaitMs);
    ASSERT_GE(writer, 0) << Said(first);
    const fs::path socket = home.own / "thermeon.socket";
    ASSERT_TRUE(fs::is_socket(socket));
    c.remove(home);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!fs::is_socket(socket) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(fs::is_socket(socket)) << "not bound again";
    MonitorProcess two;
    ASSERT_TRUE(two.Start(home.Copy("second")));
    const auto ended = two.WaitForExit(kWaitMs);
    EXPECT_TRUE(ended && ended->exited && ended->code == 0) << "a second copy runs";
    EXPECT_TRUE(one.Running());
    EXPECT_EQ(ComplaintsOf(first), "") << "the first copy complained";
    close(writer);
  }
}

// Whatever else holds the socket's name in the own folder (something the
// user left there) is cleared, never followed, and the copies meet.
TEST(OneCopyPerUser, WhateverHoldsTheSocketsNameMakesWayUnfollowed) {
  const struct {
    const char* name;
    void (*spoil)(const Home&);
  } kCases[] = {
      {"a plain file", [](const Home& h) { std::ofstream(h.own / "thermeon.socket") << "x"; }},
      {"a dangling symlink",
       [](const Home& h) {
         fs::create_symlink(h.dir.path() / "elsewhere", h.own / "thermeon.socket");
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Home home;
    fs::create_directory(home.own);
    fs::permissions(home.own, fs::perms::owner_all);
    c.spoil(home);
    const MonitorOptions first = home.Copy("first");
    EXPECT_EQ(SecondLeavesFirstRunning(first, home.Copy("second")), "");
    EXPECT_EQ(ComplaintsOf(first), "") << "the first copy complained";
    EXPECT_FALSE(fs::exists(home.dir.path() / "elsewhere")) << "the symlink was followed";
  }
}

// An own folder that cannot serve (a folder in the socket's place, others
// may write to it, read-only) is reported, and the copies meet in the
// runtime folder instead.
TEST(OneCopyPerUser, AnOwnFolderThatCannotServeIsReportedAndTheRuntimeFolderServes) {
  const struct {
    const char* name;
    void (*spoil)(const Home&);
    bool obey_file_modes;
  } kCases[] = {
      {"a folder in the socket's place",
       [](const Home& h) { fs::create_directories(h.own / "thermeon.socket"); }, false},
      {"a folder others may write to",
       [](const Home& h) {
         fs::create_directory(h.own);
         fs::permissions(h.own, fs::perms::all);
       },
       false},
      {"a read-only folder",
       [](const Home& h) {
         fs::create_directory(h.own);
         fs::permissions(h.own, fs::perms::owner_read | fs::perms::owner_exec);
       },
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Home home;
    c.spoil(home);
    MonitorOptions first = home.Copy("first");
    MonitorOptions second = home.Copy("second");
    first.obey_file_modes = second.obey_file_modes = c.obey_file_modes;
    EXPECT_EQ(SecondLeavesFirstRunning(first, second), "");
    const std::string complaint = "cannot keep the one-copy lock in " + home.own.string();
    EXPECT_NE(Said(first).find(complaint), std::string::npos) << "not reported: " << Said(first);
    EXPECT_TRUE(fs::is_socket(home.runtime / "thermeon.socket")) << "not in the runtime folder";
  }
}

// The own folder a symlink or open to others, and no runtime folder: the
// copy uses neither, says it cannot check, and starts.
TEST(OneCopyPerUser, AnUnsafeOwnFolderIsNeverUsedAndTheCopySaysItCannotCheck) {
  const struct {
    const char* name;
    void (*spoil)(const Home&);
  } kCases[] = {
      {"a symlink to another folder",
       [](const Home& h) {
         fs::create_directory(h.dir.path() / "elsewhere");
         fs::create_directory_symlink(h.dir.path() / "elsewhere", h.own);
       }},
      {"a folder others may write to",
       [](const Home& h) {
         fs::create_directory(h.own);
         fs::permissions(h.own, fs::perms::all);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Home home;
    c.spoil(home);
    RUN_WITH_PRIVATE_RUN_USER(kNoSessionFolder, [&]() -> std::string {
      MonitorOptions only = home.Copy("only");
      only.env["XDG_RUNTIME_DIR"] = std::nullopt;
      MonitorProcess copy;
      if (!copy.Start(only)) return "did not start";
      const int writer = OpenJoystickFifoWhenRead(*only.env.at("THERMEON_JOYSTICK"), kWaitMs);
      if (writer < 0) return "a copy that cannot check never started: " + Said(only);
      close(writer);
      if (Said(only).find("cannot keep the one-copy lock in " + home.own.string()) ==
          std::string::npos) {
        return "did not name the folder: " + Said(only);
      }
      if (Said(only).find("could not check whether another copy runs") == std::string::npos) {
        return "did not say it could not check: " + Said(only);
      }
      return "";
    });
  }
}

}  // namespace
