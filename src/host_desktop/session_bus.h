// The session bus a program of this package lets D-Bus use, settled once
// before Qt starts. A bus is used only when the session names one and it
// answers: with no address nothing is started (D-Bus would run dbus-launch
// for an X11 session), and a bus that accepts connections but never answers
// is left alone (Qt's accessibility bridge and its global menu would wait on
// it for ever). Plain POSIX: both the monitor and the help viewer link it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace host_desktop {

// Long enough for a bus on a loaded machine to answer the first line of the
// handshake, which a live dbus-daemon does in well under a millisecond.
inline constexpr std::chrono::milliseconds kBusAnswerTime{500};

// What the environment names when there is no bus to use: a transport no
// D-Bus library knows, so every connection fails at once and starts nothing.
inline constexpr char kNoBus[] = "disabled:";

// The addresses the session names, in the order D-Bus tries them:
// DBUS_SESSION_BUS_ADDRESS split at ';', else the per-user bus
// ($XDG_RUNTIME_DIR/bus, a socket of the user's own) that D-Bus itself
// would take. Never "autolaunch:" or another way of starting one.
std::vector<std::string> SessionBusAddresses();

// Call first thing in main(), before any thread or D-Bus user exists:
// leaves DBUS_SESSION_BUS_ADDRESS naming the first of SessionBusAddresses()
// whose bus answers within `wait`, or kNoBus. Returns what it left.
std::string SettleSessionBus(std::chrono::milliseconds wait = kBusAnswerTime);

// One address's bus asked, without blocking, whether it answers: a connect,
// then the first line of the authentication handshake, which a bus that is
// alive always answers and one that is stopped or hung never does. Unix
// sockets (path or abstract) and TCP to a numeric host; any other
// transport, or a malformed address, fails at once.
class BusProbe {
 public:
  enum class State { kWaiting, kAnswered, kFailed };

  explicit BusProbe(std::string_view address);
  ~BusProbe();
  BusProbe(const BusProbe&) = delete;
  BusProbe& operator=(const BusProbe&) = delete;

  // The socket to wait on while kWaiting, for writing while WantsWrite()
  // and for reading otherwise; -1 once the probe has finished.
  int fd() const { return fd_; }
  bool WantsWrite() const { return step_ != Step::kReading; }
  // Takes the next step that does not block. Call when fd() is ready.
  State Advance();
  State state() const { return state_; }

 private:
  enum class Step { kConnecting, kWriting, kReading };
  State Finish(State state);

  int fd_ = -1;
  Step step_ = Step::kConnecting;
  State state_ = State::kFailed;
  std::string pending_;  // handshake bytes not yet written
  std::string answer_;
};

// Waits up to `wait` for `address`'s bus to answer.
bool BusAnswers(std::string_view address, std::chrono::milliseconds wait);

}  // namespace host_desktop
