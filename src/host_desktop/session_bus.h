// The session bus a program of this package lets D-Bus use. A bus is used
// only when the session names one and it answers: with no address nothing
// is started (D-Bus would run dbus-launch for an X11 session), and a bus
// that accepts connections but does not answer in time is left alone (Qt's
// accessibility bridge would wait on it for ever). The bus is asked through
// libdbus, the library Qt's own D-Bus module drives, so what answers here
// is what Qt can use.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace host_desktop {

// For the whole address list: a live dbus-daemon connects, authenticates
// and answers Hello in a few milliseconds, even on a loaded machine.
inline constexpr std::chrono::milliseconds kBusAnswerTime{500};

// What the environment names when there is no bus to use: a transport no
// D-Bus library knows, so every connection fails at once and starts nothing.
inline constexpr char kNoBus[] = "disabled:";

// The addresses the session names, in the order D-Bus tries them:
// DBUS_SESSION_BUS_ADDRESS split at ';', else the per-user bus
// ($XDG_RUNTIME_DIR/bus, a socket of the user's own) that D-Bus itself
// would take. Never "autolaunch:" or another way of starting one.
std::vector<std::string> SessionBusAddresses();

// The first of `addresses` whose bus lets the check in and answers Hello and
// a call after it, all of them asked at once and within `wait` in all;
// nullopt when none does. Only the unix, tcp
// and nonce-tcp transports are asked: the others start a bus or a command.
// Returns by the deadline whatever the buses do: a connection still waiting
// then is left to its own thread, which ends when its call times out or
// with the process.
std::optional<std::string> FirstAnsweringBus(const std::vector<std::string>& addresses,
                                             std::chrono::milliseconds wait = kBusAnswerTime);

// Call before Qt's first use of D-Bus: leaves DBUS_SESSION_BUS_ADDRESS
// naming the first of SessionBusAddresses() whose bus answers within
// `wait`, or kNoBus. Returns what it left.
std::string SettleSessionBus(std::chrono::milliseconds wait = kBusAnswerTime);

}  // namespace host_desktop
