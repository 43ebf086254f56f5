// The session bus the programs let D-Bus use, settled against real
// dbus-daemons of the test's own: one that answers, one stopped, and places
// where nobody listens.
#include "host_desktop/session_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/dbus_daemon.h"
#include "support/temp_dir.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kWait{300};

// Sets or unsets an environment variable for one test, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string Settled() { return std::getenv("DBUS_SESSION_BUS_ADDRESS"); }

TEST(BusProbe, ALiveBusAnswersAndAStoppedOneDoesNot) {
  DbusDaemon bus;
  ASSERT_TRUE(bus.Start()) << "no dbus-daemon to run a private session bus";
  EXPECT_TRUE(host_desktop::BusAnswers(bus.address(), milliseconds(5000)));
  bus.Stop();
  EXPECT_FALSE(host_desktop::BusAnswers(bus.address(), kWait));
  bus.Continue();
  EXPECT_TRUE(host_desktop::BusAnswers(bus.address(), milliseconds(5000)));
}

TEST(BusProbe, AbstractSocketAndTcpBusesAnswerToo) {
  TempDir dir;
  DbusDaemon abstract;
  ASSERT_TRUE(abstract.Start("unix:abstract=" + (dir.path() / "bus").string()));
  ASSERT_NE(abstract.address().find("abstract="), std::string::npos) << abstract.address();
  EXPECT_TRUE(host_desktop::BusAnswers(abstract.address(), milliseconds(5000)));
  // Over TCP the bus turns the user id down, which is an answer all the same.
  DbusDaemon tcp;
  ASSERT_TRUE(tcp.Start("tcp:host=127.0.0.1,port=0"));
  EXPECT_TRUE(host_desktop::BusAnswers(tcp.address(), milliseconds(5000))) << tcp.address();
}

TEST(BusProbe, WhatCannotBeAskedFailsAtOnce) {
  TempDir dir;
  // A socket that listens but never accepts: a bus whose daemon hangs.
  const std::string silent = (dir.path() / "silent").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  silent.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  const struct {
    const char* name;
    std::string address;
  } kCases[] = {
      {"nobody listening", "unix:path=" + (dir.path() / "none").string()},
      {"listening, never answering", "unix:path=" + silent},
      {"no transport a probe takes", "autolaunch:"},
      {"a command to run", "unixexec:path=/bin/true"},
      {"a host name to look up", "tcp:host=example.invalid,port=1"},
      {"no path", "unix:guid=0123"},
      {"a broken escape", "unix:path=/tmp/%zz"},
      {"the disabled bus", host_desktop::kNoBus},
      {"nothing", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(host_desktop::BusAnswers(c.address, kWait));
  }
  close(listener);
}

TEST(SettleSessionBus, KeepsTheFirstNamedBusThatAnswers) {
  TempDir dir;
  DbusDaemon live;
  ASSERT_TRUE(live.Start());
  DbusDaemon stopped;
  ASSERT_TRUE(stopped.Start());
  stopped.Stop();
  const std::string dead = "unix:path=" + (dir.path() / "gone").string();
  const struct {
    const char* name;
    std::string named;
    std::string settled;
  } kCases[] = {
      {"a live bus", live.address(), live.address()},
      {"a stopped bus", stopped.address(), host_desktop::kNoBus},
      {"gone, stopped, then live", dead + ";" + stopped.address() + ";" + live.address(),
       live.address()},
      {"only ways to start one", "autolaunch:;unixexec:path=/bin/true", host_desktop::kNoBus},
      {"already settled to none", host_desktop::kNoBus, host_desktop::kNoBus},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.named);
    EXPECT_EQ(host_desktop::SettleSessionBus(kWait), c.settled);
    EXPECT_EQ(Settled(), c.settled);
  }
}

TEST(SettleSessionBus, WithoutAnAddressTakesOnlyTheUsersOwnRunningBus) {
  // Escapes in the folder's name must survive the way into the address.
  TempDir dir;
  const std::filesystem::path runtime = dir.path() / "run time %";
  std::filesystem::create_directory(runtime);
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  ScopedEnv folder("XDG_RUNTIME_DIR", runtime.string());

  EXPECT_TRUE(host_desktop::SessionBusAddresses().empty());
  EXPECT_EQ(host_desktop::SettleSessionBus(kWait), host_desktop::kNoBus);

  const std::string expected = "unix:path=" + dir.path().string() + "/run%20time%20%25/bus";
  DbusDaemon bus;
  ASSERT_TRUE(bus.Start(expected));
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string settled = host_desktop::SettleSessionBus(kWait);
  EXPECT_EQ(settled, expected);
  EXPECT_EQ(Settled(), settled);
  EXPECT_TRUE(host_desktop::BusAnswers(settled, milliseconds(5000)));

  bus.Stop();
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(host_desktop::SettleSessionBus(kWait), host_desktop::kNoBus);
}

TEST(SettleSessionBus, ARuntimeFolderBusThatIsNoSocketIsNotTaken) {
  TempDir dir;
  std::ofstream(dir.path() / "bus") << "not a socket";
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  ScopedEnv folder("XDG_RUNTIME_DIR", dir.path().string());
  EXPECT_TRUE(host_desktop::SessionBusAddresses().empty());
}

}  // namespace
