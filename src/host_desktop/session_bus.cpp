#include "host_desktop/session_bus.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace host_desktop {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An answer line is short; a peer that sends more without ending one is no
// bus.
constexpr size_t kMaxAnswer = 512;

// A transport's key=value pairs, with D-Bus's %xx escapes undone.
std::optional<std::string> Value(std::string_view entry, std::string_view key) {
  const size_t colon = entry.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view rest = entry.substr(colon + 1);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos || pair.substr(0, equals) != key) continue;
    std::string value;
    const std::string_view escaped = pair.substr(equals + 1);
    for (size_t i = 0; i < escaped.size(); ++i) {
      if (escaped[i] != '%') {
        value += escaped[i];
        continue;
      }
      if (i + 2 >= escaped.size() || !std::isxdigit(static_cast<unsigned char>(escaped[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(escaped[i + 2])))
        return std::nullopt;
      value += static_cast<char>(std::stoi(std::string(escaped.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    }
    return value;
  }
  return std::nullopt;
}

std::string_view Transport(std::string_view entry) { return entry.substr(0, entry.find(':')); }

// The socket address `entry` connects to; nullopt for a transport a probe
// cannot take, or one that would start something to connect to.
struct Endpoint {
  sockaddr_storage address{};
  socklen_t length = 0;
};

std::optional<Endpoint> EndpointOf(std::string_view entry) {
  Endpoint endpoint;
  if (Transport(entry) == "unix") {
    auto* unix_address = reinterpret_cast<sockaddr_un*>(&endpoint.address);
    unix_address->sun_family = AF_UNIX;
    const std::optional<std::string> path = Value(entry, "path");
    const std::optional<std::string> abstract = Value(entry, "abstract");
    const std::string& name = path ? *path : abstract ? *abstract : std::string{};
    const size_t offset = path ? 0 : 1;  // an abstract name starts with a NUL
    if (name.empty() || offset + name.size() >= sizeof unix_address->sun_path) return std::nullopt;
    std::memcpy(unix_address->sun_path + offset, name.data(), name.size());
    endpoint.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             name.size() + (path ? 1 : 0));
    return endpoint;
  }
  if (Transport(entry) == "tcp") {
    // A host name would need a name lookup, which may wait on the network.
    std::string host = Value(entry, "host").value_or("localhost");
    if (host == "localhost") host = "127.0.0.1";
    const std::optional<std::string> port_text = Value(entry, "port");
    if (!port_text) return std::nullopt;
    char* end = nullptr;
    const long port = std::strtol(port_text->c_str(), &end, 10);
    if (end == port_text->c_str() || *end != '\0' || port <= 0 || port > 65535) return std::nullopt;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&endpoint.address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&endpoint.address);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(static_cast<uint16_t>(port));
      endpoint.length = sizeof *v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(static_cast<uint16_t>(port));
      endpoint.length = sizeof *v6;
    } else {
      return std::nullopt;
    }
    return endpoint;
  }
  return std::nullopt;
}

// The first line of the EXTERNAL mechanism: the user id in hex digits of
// its decimal text. A bus answers it with OK or REJECTED; either shows it is
// alive.
std::string Handshake() {
  std::string line("\0AUTH EXTERNAL ", 15);
  static const char kDigits[] = "0123456789abcdef";
  for (char c : std::to_string(getuid())) {
    line += kDigits[static_cast<unsigned char>(c) >> 4];
    line += kDigits[static_cast<unsigned char>(c) & 0xf];
  }
  return line + "\r\n";
}

// D-Bus escapes everything but a few safe bytes in an address's values.
std::string Escaped(std::string_view value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string escaped;
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || std::strchr("-_/.\\*", c) != nullptr) {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kDigits[byte >> 4];
      escaped += kDigits[byte & 0xf];
    }
  }
  return escaped;
}

}  // namespace

std::vector<std::string> SessionBusAddresses() {
  std::vector<std::string> addresses;
  if (const char* named = std::getenv(kAddressVariable); named != nullptr && *named != '\0') {
    std::string_view rest(named);
    while (!rest.empty()) {
      const size_t semicolon = rest.find(';');
      if (const std::string_view entry = rest.substr(0, semicolon); !entry.empty())
        addresses.emplace_back(entry);
      rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    }
    return addresses;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return addresses;
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status {};
  if (lstat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid())
    addresses.push_back("unix:path=" + Escaped(socket));
  return addresses;
}

std::string SettleSessionBus(std::chrono::milliseconds wait) {
  std::string settled = kNoBus;
  for (const std::string& address : SessionBusAddresses()) {
    if (BusAnswers(address, wait)) {
      settled = address;
      break;
    }
  }
  setenv(kAddressVariable, settled.c_str(), 1);
  return settled;
}

BusProbe::BusProbe(std::string_view address) {
  const std::optional<Endpoint> endpoint = EndpointOf(address);
  if (!endpoint) return;
  fd_ = socket(endpoint->address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  state_ = State::kWaiting;
  pending_ = Handshake();
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&endpoint->address), endpoint->length) == 0) {
    step_ = Step::kWriting;
    Advance();
  } else if (errno != EINPROGRESS) {
    // A Unix socket whose listener accepts nobody any more fills its backlog
    // and refuses at once (EAGAIN): that bus is not answering either.
    Finish(State::kFailed);
  }
}

BusProbe::~BusProbe() {
  if (fd_ >= 0) close(fd_);
}

BusProbe::State BusProbe::Finish(State state) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  state_ = state;
  return state;
}

BusProbe::State BusProbe::Advance() {
  if (state_ != State::kWaiting) return state_;
  if (step_ == Step::kConnecting) {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error == EINPROGRESS)
      return state_;
    if (error != 0) return Finish(State::kFailed);
    step_ = Step::kWriting;
  }
  if (step_ == Step::kWriting) {
    const ssize_t sent = send(fd_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (sent < 0) return errno == EAGAIN || errno == EINTR ? state_ : Finish(State::kFailed);
    pending_.erase(0, static_cast<size_t>(sent));
    if (!pending_.empty()) return state_;
    step_ = Step::kReading;
  }
  char bytes[128];
  for (;;) {
    const ssize_t got = recv(fd_, bytes, sizeof bytes, 0);
    if (got == 0) return Finish(State::kFailed);  // closed without a word
    if (got < 0) return errno == EAGAIN || errno == EINTR ? state_ : Finish(State::kFailed);
    answer_.append(bytes, static_cast<size_t>(got));
    if (answer_.find("\r\n") != std::string::npos) return Finish(State::kAnswered);
    if (answer_.size() > kMaxAnswer) return Finish(State::kFailed);
  }
}

bool BusAnswers(std::string_view address, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  BusProbe probe(address);
  while (probe.state() == BusProbe::State::kWaiting) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{probe.fd(), static_cast<short>(probe.WantsWrite() ? POLLOUT : POLLIN), 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    probe.Advance();
  }
  return probe.state() == BusProbe::State::kAnswered;
}

}  // namespace host_desktop
