// The session bus the programs let D-Bus use, checked against real
// dbus-daemons of the test's own (one that answers, one stopped), buses
// that stall part of the way through a client's start, and places where
// nobody listens.
#include "host_desktop/session_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dbus_daemon.h"
#include "support/stalling_bus.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using std::chrono::milliseconds;
using Stall = StallingBus::Stall;

// Gives FirstAnsweringBus lists of addresses, and SettleSessionBus an environment, and checks
// which bus each picks. Buses that must answer are real daemons; those that must not are stopped
// daemons, StallingBus, SilentSocket or addresses with nothing behind them. Most cases wait this
// short time, since a silent bus can use up the whole of it. SettleSessionBus also writes its
// choice back to DBUS_SESSION_BUS_ADDRESS, so a test that settles twice has to clear the variable
// in between.
constexpr milliseconds kWait{300};
// For a bus that is expected to answer, on however loaded a machine.
constexpr milliseconds kLongWait{5000};

// Call it only once the variable is set, as it is after SettleSessionBus: a std::string cannot be
// built from the null that getenv returns for an unset one.
std::string Settled() { return std::getenv("DBUS_SESSION_BUS_ADDRESS"); }

// Asks about one address alone, so the result is either that address or nothing. The default wait
// suits buses expected to stay silent; pass kLongWait for one that should answer.
std::optional<std::string> Check(const std::string& address, milliseconds wait = kWait) {
  return host_desktop::FirstAnsweringBus({address}, wait);
}

// A socket that listens but never accepts: a bus whose daemon hangs.
class SilentSocket {
 public:
  // The kernel completes a connect to a listening Unix socket without any accept, so a client gets
  // through and then waits for bytes that never come.
  explicit SilentSocket(const std::filesystem::path& path)
      : address_("unix:path=" + path.string()) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminator; stopping one byte short of the zeroed array keeps its last byte as
    // one.
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed setup ends the
    // program here.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0)
      std::abort();
  }
  ~SilentSocket() { close(listener_); }
  // A copy would close the same descriptor a second time.
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  int listener_ = -1;
};

TEST(FirstAnsweringBus, ALiveBusAnswersAndAStoppedOneDoesNot) {
  DbusDaemon bus;
  ASSERT_TRUE(bus.Start()) << "no dbus-daemon to run a private session bus";
  EXPECT_EQ(Check(bus.address(), kLongWait), bus.address());
  bus.Stop();
  EXPECT_EQ(Check(bus.address()), std::nullopt);
  // The same daemon must be found again, so an earlier silence may not be remembered against its
  // address.
  bus.Continue();
  EXPECT_EQ(Check(bus.address(), kLongWait), bus.address());
}

TEST(FirstAnsweringBus, AbstractSocketAndTcpBusesAnswerToo) {
  TempDir dir;
  DbusDaemon abstract;
  ASSERT_TRUE(abstract.Start("unix:abstract=" + (dir.path() / "bus").string()));
  // Makes sure the daemon really listens on an abstract socket, or the check below would only
  // repeat the test of a path.
  ASSERT_NE(abstract.address().find("abstract="), std::string::npos) << abstract.address();
  EXPECT_EQ(Check(abstract.address(), kLongWait), abstract.address());
  DbusDaemon tcp;
  // Port 0 lets the system choose a free port, so the address to ask is the one the daemon
  // reports, not this one.
  ASSERT_TRUE(tcp.Start("tcp:host=127.0.0.1,port=0", /*anonymous=*/true));
  EXPECT_EQ(Check(tcp.address(), kLongWait), tcp.address());
}

TEST(FirstAnsweringBus, ABusThatLetsUsNotInIsNone) {
  // Over TCP the bus cannot see the user id it asks for, and turns it down.
  DbusDaemon tcp;
  // The same listening address as the TCP bus that answered above, but without the anonymous
  // argument. The long wait keeps a slow machine from being the reason for the result.
  ASSERT_TRUE(tcp.Start("tcp:host=127.0.0.1,port=0"));
  EXPECT_EQ(Check(tcp.address(), kLongWait), std::nullopt);
}

// What a client needs to start on a bus: the handshake, Hello, then the
// calls it came for. A bus that stops anywhere on that way is none.
TEST(FirstAnsweringBus, ABusThatStallsAnywhereIsNone) {
  const struct {
    const char* name;
    Stall stall;
  } kCases[] = {
      {"before it lets the connect return", Stall::kBeforeConnecting},
      {"before the handshake", Stall::kBeforeHandshake},
      {"after its first answer", Stall::kAfterFirstAnswer},
      {"after Hello", Stall::kAfterHello},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a bus of its own, so no connection left from one stall can affect the next.
    StallingBus bus(c.stall);
    EXPECT_EQ(Check(bus.address()), std::nullopt);
  }
}

TEST(FirstAnsweringBus, WhatCannotBeAskedIsNone) {
  TempDir dir;
  SilentSocket silent(dir.path() / "silent");
  // A command that leaves a mark if anything runs it.
  const std::filesystem::path ran = dir.path() / "ran";
  const std::filesystem::path command = dir.path() / "command";
  std::ofstream(command) << "#!/bin/sh\ntouch '" << ran.string() << "'\n";
  // Without the right to execute, the command could not run whoever tried, and the missing mark
  // would prove nothing.
  std::filesystem::permissions(command, std::filesystem::perms::owner_all);
  const struct {
    const char* name;
    std::string address;
  } kCases[] = {
      {"nobody listening", "unix:path=" + (dir.path() / "none").string()},
      {"listening, never answering", silent.address()},
      {"a way to start a bus", "autolaunch:"},
      {"a command to run", "unixexec:path=" + command.string()},
      {"a host name nobody has", "tcp:host=example.invalid,port=1"},
      {"no path", "unix:guid=0123"},
      {"a broken escape", "unix:path=/tmp/%zz"},
      {"two addresses in one", "unix:path=/a;unix:path=/b"},
      {"the disabled bus", host_desktop::kNoBus},
      {"nothing", ""},
  };
  // Each address is one element of the list. The one with a semicolon is therefore turned down
  // whole: FirstAnsweringBus does not split it, while a semicolon in the environment variable does
  // separate buses for SettleSessionBus.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(c.address), std::nullopt);
  }
  EXPECT_FALSE(std::filesystem::exists(ran)) << "the check ran a command";
}

TEST(FirstAnsweringBus, AllAddressesAreAskedAtOnce) {
  // Asked one after another, the silent ones would use the whole time up
  // before the live one came.
  TempDir dir;
  DbusDaemon live;
  ASSERT_TRUE(live.Start());
  // Held by pointer because SilentSocket can be neither copied nor moved, which a growing vector
  // would need.
  std::vector<std::unique_ptr<SilentSocket>> silent;
  std::vector<std::string> addresses;
  for (int i = 0; i < 20; ++i) {
    silent.push_back(std::make_unique<SilentSocket>(dir.path() / std::to_string(i)));
    addresses.push_back(silent.back()->address());
  }
  EXPECT_EQ(host_desktop::FirstAnsweringBus(addresses, kWait), std::nullopt);
  addresses.push_back(live.address());
  // The live bus is last, behind 20 silent ones. At 300 ms each, taking turns would need 6 seconds
  // to reach it, yet it must be found within a single 300 ms wait.
  EXPECT_EQ(host_desktop::FirstAnsweringBus(addresses, kWait), live.address());
}

TEST(FirstAnsweringBus, TheFirstListedOfTwoLiveBusesWins) {
  DbusDaemon first;
  DbusDaemon second;
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());
  // Asked in both orders, so the winner can be neither the daemon started first nor the one that
  // happens to answer faster.
  EXPECT_EQ(host_desktop::FirstAnsweringBus({second.address(), first.address()}, kLongWait),
            second.address());
  EXPECT_EQ(host_desktop::FirstAnsweringBus({first.address(), second.address()}, kLongWait),
            first.address());
}

TEST(SettleSessionBus, KeepsTheFirstNamedBusThatAnswers) {
  TempDir dir;
  DbusDaemon live;
  ASSERT_TRUE(live.Start());
  DbusDaemon stopped;
  ASSERT_TRUE(stopped.Start());
  stopped.Stop();
  StallingBus stalled(Stall::kAfterFirstAnswer);
  const std::string dead = "unix:path=" + (dir.path() / "gone").string();
  const struct {
    const char* name;
    std::string named;
    std::string settled;
  } kCases[] = {
      {"a live bus", live.address(), live.address()},
      {"a stopped bus", stopped.address(), host_desktop::kNoBus},
      {"a bus that stalls after its first answer", stalled.address(), host_desktop::kNoBus},
      {"gone, stopped, stalled, then live",
       dead + ";" + stopped.address() + ";" + stalled.address() + ";" + live.address(),
       live.address()},
      {"only ways to start one", "autolaunch:;unixexec:path=/bin/true", host_desktop::kNoBus},
      {"already settled to none", host_desktop::kNoBus, host_desktop::kNoBus},
  };
  // The long list shows the rule: the first three addresses fail in their different ways and the
  // fourth is kept. The last case shows that settling again after finding no bus changes nothing.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.named);
    EXPECT_EQ(host_desktop::SettleSessionBus(kWait), c.settled);
    // The environment must agree with the returned value, since D-Bus code started later reads
    // only the variable.
    EXPECT_EQ(Settled(), c.settled);
  }
}

TEST(SettleSessionBus, WithoutAnAddressTakesOnlyTheUsersOwnRunningBus) {
  // Escapes in the folder's name must survive the way into the address.
  TempDir dir;
  // The space and the percent sign both need escaping: "run time %" has to become
  // "run%20time%20%25" in the address.
  const std::filesystem::path runtime = dir.path() / "run time %";
  std::filesystem::create_directory(runtime);
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv folder("XDG_RUNTIME_DIR", runtime.string());

  // The folder exists but holds no bus socket yet, so there is no address to ask.
  EXPECT_TRUE(host_desktop::SessionBusAddresses().empty());
  EXPECT_EQ(host_desktop::SettleSessionBus(kWait), host_desktop::kNoBus);

  const std::string expected = "unix:path=" + dir.path().string() + "/run%20time%20%25/bus";
  DbusDaemon bus;
  ASSERT_TRUE(bus.Start(expected));
  // The settling above left kNoBus in the variable. Left there, it would count as a named bus and
  // the runtime folder would not be looked at.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string settled = host_desktop::SettleSessionBus(kLongWait);
  EXPECT_EQ(settled, expected);
  EXPECT_EQ(Settled(), settled);

  bus.Stop();
  // Cleared again so that the stopped bus is reached through the folder, not through the address
  // settled before.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(host_desktop::SettleSessionBus(kWait), host_desktop::kNoBus);
}

TEST(SettleSessionBus, ARuntimeFolderBusThatIsNoSocketIsNotTaken) {
  TempDir dir;
  std::ofstream(dir.path() / "bus") << "not a socket";
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv folder("XDG_RUNTIME_DIR", dir.path().string());
  // The name alone is not enough: a plain file called "bus" is left out before anything is asked.
  EXPECT_TRUE(host_desktop::SessionBusAddresses().empty());
}

}  // namespace
