/*
 * Plays the server side of a D-Bus connection just far enough to hang at the chosen stage. The
 * constructor starts listening, then either starts a thread that polls a stop pipe, the listener
 * and the accepted clients, or fills the backlog and starts no thread. Each client's bytes collect
 * in its own buffer and are taken first as handshake lines, then as whole messages, until the
 * client is marked stalled and its input is read but dropped. The destructor wakes the thread
 * through the pipe and joins it before closing the descriptors it polls.
 */
#include "support/stalling_bus.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// One client's way through the handshake, then through its messages.
struct Client {
  int fd = -1;
  enum class Phase { kHandshake, kMessages, kStalled } phase = Phase::kHandshake;
  std::string bytes;  // read and not yet taken
};

// Goes on after a partial send until all is written. MSG_NOSIGNAL turns a client that has hung up
// into an error return; otherwise SIGPIPE would end the test process.
void Send(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

// The bus's answer to Hello: the name it gives the connection.
void AnswerHello(int fd, DBusMessage* hello) {
  DBusMessage* reply = dbus_message_new_method_return(hello);
  const char* name = ":1.1";
  dbus_message_append_args(reply, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  // A D-Bus serial must not be zero, and no DBusConnection is here to assign one.
  dbus_message_set_serial(reply, 1);
  char* marshalled = nullptr;
  int length = 0;
  if (dbus_message_marshal(reply, &marshalled, &length)) {
    Send(fd, std::string_view(marshalled, static_cast<size_t>(length)));
    dbus_free(marshalled);
  }
  dbus_message_unref(reply);
}

}  // namespace

StallingBus::StallingBus(Stall stall) : stall_(stall) {
  const std::string path = (dir_.path() / "bus").string();
  address_ = "unix:path=" + path;
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 64) != 0 || pipe2(stop_, O_CLOEXEC) != 0)
    std::abort();
  if (stall != Stall::kBeforeConnecting) {
    server_ = std::thread([this] { Serve(); });
    return;
  }
  // Fills the backlog with connections of its own, which nobody accepts.
  for (;;) {
    // Non-blocking, so that connecting to a full backlog fails at once instead of waiting; that
    // failure ends the loop. The earlier sockets stay open to keep their places taken.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) std::abort();
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      break;
    }
    queued_.push_back(fd);
  }
}

StallingBus::~StallingBus() {
  // The byte makes the thread's endless poll return. Without a thread it just stays in the pipe.
  [[maybe_unused]] const ssize_t written = write(stop_[1], "x", 1);
  if (server_.joinable()) server_.join();
  for (int fd : queued_) close(fd);
  close(stop_[0]);
  close(stop_[1]);
  close(listener_);
}

void StallingBus::Serve() {
  std::vector<Client> clients;
  for (;;) {
    // Rebuilt each round: slots 0 and 1 are the stop pipe and the listener, so client i is at slot
    // i + 2.
    std::vector<pollfd> ready{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Client& client : clients) ready.push_back({client.fd, POLLIN, 0});
    if (poll(ready.data(), ready.size(), -1) < 0) continue;
    if (ready[0].revents != 0) break;
    const size_t polled = clients.size();  // one just accepted waits for the next poll
    if (ready[1].revents != 0) {
      const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        Client client;
        client.fd = fd;
        clients.push_back(std::move(client));
      }
    }
    for (size_t i = 0; i < polled; ++i) {
      if (ready[i + 2].revents == 0) continue;
      Client& client = clients[i];
      char bytes[4096];
      const ssize_t got = read(client.fd, bytes, sizeof bytes);
      if (got <= 0) {
        close(client.fd);
        // Only marked here and erased after the loop, since erasing now would shift later clients
        // away from their poll slots.
        client.fd = -1;
        continue;
      }
      client.bytes.append(bytes, static_cast<size_t>(got));
      // The handshake is lines; the client's credentials byte comes first.
      while (client.phase == Client::Phase::kHandshake && stall_ != Stall::kBeforeHandshake) {
        // A line cut off by the end of a read stays buffered until the rest arrives.
        const size_t end = client.bytes.find("\r\n");
        if (end == std::string::npos) break;
        std::string line = client.bytes.substr(0, end);
        client.bytes.erase(0, end + 2);
        if (!line.empty() && line[0] == '\0') line.erase(0, 1);
        if (line.starts_with("AUTH")) {
          Send(client.fd, "OK 0123456789abcdef0123456789abcdef\r\n");
          if (stall_ == Stall::kAfterFirstAnswer) client.phase = Client::Phase::kStalled;
        } else if (line == "BEGIN") {
          client.phase = Client::Phase::kMessages;
        } else {
          Send(client.fd, "ERROR\r\n");  // no descriptors passed, nothing else spoken
        }
      }
      while (client.phase == Client::Phase::kMessages) {
        // BEGIN and the first message can come in one read, so this works on what the handshake
        // left over. With 100 bytes buffered of a 128-byte message, it waits for the next read.
        const int needed = dbus_message_demarshal_bytes_needed(
            client.bytes.data(), static_cast<int>(client.bytes.size()));
        if (needed <= 0 || static_cast<size_t>(needed) > client.bytes.size()) break;
        DBusMessage* message = dbus_message_demarshal(client.bytes.data(), needed, nullptr);
        client.bytes.erase(0, static_cast<size_t>(needed));
        if (message == nullptr) break;
        // Any other call is consumed without a reply.
        if (dbus_message_is_method_call(message, DBUS_INTERFACE_DBUS, "Hello")) {
          AnswerHello(client.fd, message);
          client.phase = Client::Phase::kStalled;
        }
        dbus_message_unref(message);
      }
      if (client.phase == Client::Phase::kStalled) client.bytes.clear();
    }
    std::erase_if(clients, [](const Client& client) { return client.fd < 0; });
  }
  for (const Client& client : clients) close(client.fd);
}
