#include "host_desktop/session_bus.h"

#include <dbus/dbus.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace host_desktop {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

// One address, as libdbus reads it, through a transport that only
// connects: "autolaunch:" would run dbus-launch, "unixexec:" a command.
bool OnlyConnects(const std::string& address) {
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  if (!dbus_parse_address(address.c_str(), &entries, &count, nullptr)) return false;
  const std::string_view method = count == 1 ? dbus_address_entry_get_method(entries[0]) : "";
  const bool connects = method == "unix" || method == "tcp" || method == "nonce-tcp";
  dbus_address_entries_free(entries);
  return connects;
}

// Frees what libdbus handed out, on every way out of AnswersAClient.
struct Freed {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
template <typename T>
using Owned = std::unique_ptr<T, Freed>;

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(left.count());
}

// A call to the bus itself with up to one name for argument, answered
// before `deadline` with a reply that holds a value of `type`.
bool BusAnswers(DBusConnection* connection, const char* method, const char* name, int type,
                Clock::time_point deadline) {
  const Owned<DBusMessage> call(
      dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, method));
  if (call == nullptr || MillisecondsUntil(deadline) <= 0) return false;
  if (name != nullptr &&
      !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID))
    return false;
  const Owned<DBusMessage> reply(dbus_connection_send_with_reply_and_block(
      connection, call.get(), MillisecondsUntil(deadline), nullptr));
  DBusMessageIter value;
  return reply != nullptr && dbus_message_iter_init(reply.get(), &value) &&
         dbus_message_iter_get_arg_type(&value) == type;
}

// Connects, authenticates and says Hello, as every D-Bus client does first,
// then asks what Qt's accessibility bridge asks next and waits for without
// a bound of ours (whether a name has an owner): a bus that stops after
// Hello would hold the GUI thread there. True when both were answered
// before `deadline`. The connect itself may block past it (a listener
// whose backlog is full, a host name to look up), which is why this runs
// on a thread of its own.
bool AnswersAClient(const std::string& address, Clock::time_point deadline) {
  const Owned<DBusConnection> connection(dbus_connection_open_private(address.c_str(), nullptr));
  return connection != nullptr &&
         BusAnswers(connection.get(), "Hello", nullptr, DBUS_TYPE_STRING, deadline) &&
         BusAnswers(connection.get(), "NameHasOwner", DBUS_SERVICE_DBUS, DBUS_TYPE_BOOLEAN,
                    deadline);
}

// What the askers found, shared with threads that may outlive the wait.
struct Answers {
  enum class Answer { kAsking, kYes, kNo };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Answer> answers;

  // Whether the first address that may still answer has: nothing listed
  // later can change which one is taken.
  bool Settled() const {
    for (Answer answer : answers)
      if (answer != Answer::kNo) return answer == Answer::kYes;
    return true;
  }
};

// Starts asking on a thread of its own, with every signal blocked there so
// that the program's handlers run on the threads that expect them.
bool StartAsking(std::shared_ptr<Answers> answers, size_t index, const std::string& address,
                 Clock::time_point deadline) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  bool started = true;
  try {
    std::thread([answers, index, address, deadline] {
      const bool yes = AnswersAClient(address, deadline);
      const std::lock_guard lock(answers->mutex);
      answers->answers[index] = yes ? Answers::Answer::kYes : Answers::Answer::kNo;
      answers->changed.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    started = false;  // no thread to ask on: that bus is not used
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}

}  // namespace

std::vector<std::string> SessionBusAddresses() {
  std::vector<std::string> addresses;
  if (const char* named = std::getenv(kAddressVariable); named != nullptr && *named != '\0') {
    // A ';' inside a value is always escaped, so the list splits here.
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
  if (lstat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != getuid())
    return addresses;
  if (char* escaped = dbus_address_escape_value(socket.c_str())) {
    addresses.push_back(std::string("unix:path=") + escaped);
    dbus_free(escaped);
  }
  return addresses;
}

std::optional<std::string> FirstAnsweringBus(const std::vector<std::string>& addresses,
                                             std::chrono::milliseconds wait) {
  const Clock::time_point deadline = Clock::now() + wait;
  // Before any other thread uses libdbus (Qt does the same).
  dbus_threads_init_default();
  auto answers = std::make_shared<Answers>();
  std::unique_lock lock(answers->mutex);
  answers->answers.assign(addresses.size(), Answers::Answer::kNo);
  for (size_t i = 0; i < addresses.size(); ++i) {
    if (!OnlyConnects(addresses[i])) continue;
    answers->answers[i] = Answers::Answer::kAsking;
    if (!StartAsking(answers, i, addresses[i], deadline))
      answers->answers[i] = Answers::Answer::kNo;
  }
  answers->changed.wait_until(lock, deadline, [&] { return answers->Settled(); });
  for (size_t i = 0; i < addresses.size(); ++i)
    if (answers->answers[i] == Answers::Answer::kYes) return addresses[i];
  return std::nullopt;
}

std::string SettleSessionBus(std::chrono::milliseconds wait) {
  const std::string settled = FirstAnsweringBus(SessionBusAddresses(), wait).value_or(kNoBus);
  setenv(kAddressVariable, settled.c_str(), 1);
  return settled;
}

}  // namespace host_desktop
