// The first copy's bound socket is the lock, and the channel a later copy
// asks through: a datagram socket, so a request is one message, whole or
// not at all, and the kernel says which user sent it.
#include "win16/kernel/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

namespace {

// The temp directory every copy of the user's shares, whatever TMPDIR says.
constexpr const char* kSharedTemp = "/tmp";
// What a later copy sends, then a blank and its activation token if any.
constexpr std::string_view kRequest = "show";
// Longer than any desktop's activation token.
constexpr size_t kMaxToken = 512;
// A copy taking the lock holds the folder for a few system calls; one that
// waits for it gives up after this many pauses of 10 ms.
constexpr int kGuardPauses = 100;

// A place the lock may be kept, in the order they are tried.
struct LockPlace {
  std::string directory;
  bool own_folder;     // made if missing, never reached through a symlink
  bool may_be_absent;  // the session folder, which not every system has
};

// The user's own folder first, which depends on nothing but the user id,
// so every copy of the user's meets there; the runtime folder only when
// the own folder cannot serve (another user made it, or opened it to
// others).
std::vector<LockPlace> LockPlaces(const char* program) {
  const std::string uid = std::to_string(getuid());
  std::vector<LockPlace> places;
  // A folder named on purpose keeps a monitor apart from the user's (tests).
  const char* own = std::getenv("THERMEON_LOCK_DIR");
  const bool named = own != nullptr && own[0] == '/';
  const std::string shared = std::string(kSharedTemp) + "/" + program + "-" + uid;
  places.push_back({named ? own : shared, true, false});
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    places.push_back({runtime, false, false});
  } else {
    places.push_back({"/run/user/" + uid, false, true});  // a cron job, su, a bare shell
  }
  return places;
}

void Say(const std::string& what) { std::fprintf(stderr, "thermeon: %s\n", what.c_str()); }

std::string Reason(int error) { return std::strerror(error); }

// The folder as a descriptor, once it is a real folder of this user's that
// nobody else may write to; nullopt (with `why`) otherwise. Checked on the
// descriptor, so nothing can be swapped in between the check and the use.
std::optional<int> OpenFolder(const LockPlace& place, bool* absent, std::string* why) {
  *absent = false;
  if (place.own_folder && mkdir(place.directory.c_str(), 0700) != 0 && errno != EEXIST) {
    *why = "cannot make the folder: " + Reason(errno);
    return std::nullopt;
  }
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (place.own_folder ? O_NOFOLLOW : 0);
  const int fd = open(place.directory.c_str(), flags);
  if (fd < 0) {
    *absent = errno == ENOENT;
    *why = errno == ELOOP || errno == ENOTDIR ? "it is not a folder of its own" : Reason(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_uid != getuid()) {
    *why = "it belongs to another user";
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    *why = "other users may write to it";
  } else {
    return fd;
  }
  close(fd);
  return std::nullopt;
}

// Held while a copy looks at the socket's name and binds it, so two copies
// that find a dead copy's socket never both take its place.
bool Guard(int folder) {
  for (int pause = 0; flock(folder, LOCK_EX | LOCK_NB) != 0; ++pause) {
    if (errno != EWOULDBLOCK || pause == kGuardPauses) return false;
    usleep(10000);
  }
  return true;
}

int DatagramSocket() { return socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Outcome { kTaken, kHeldElsewhere, kUnusable };

// The socket this copy holds.
struct HeldSocket {
  int fd = -1;
  struct stat name {};  // its name in the folder, to tell it from a new one there
};

// What a desktop's activation token is made of, and no more of it than a
// request carries.
bool UsableToken(std::string_view token) {
  return !token.empty() && token.size() <= kMaxToken &&
         std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c <= '~'; });
}

// Sends the request to the copy whose socket is at `address` (without a
// token it could not take). kHeldElsewhere when that copy runs, even too
// busy to take the request now; kTaken when nobody does (the name is a
// dead copy's).
Outcome Ask(const sockaddr_un& address, const std::string* token, std::string* why) {
  const int fd = DatagramSocket();
  const int connected =
      fd < 0 ? -1 : connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = errno;
  if (connected == 0 && token != nullptr) {
    const std::string request =
        std::string(kRequest) + (UsableToken(*token) ? " " + *token : std::string());
    send(fd, request.data(), request.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  if (fd >= 0) close(fd);
  if (connected == 0) return Outcome::kHeldElsewhere;
  if (error == ECONNREFUSED || error == EPROTOTYPE) return Outcome::kTaken;
  *why = "cannot reach the copy there: " + Reason(error);
  return Outcome::kUnusable;
}

// Binds the socket's name in `folder` (its descriptor, guarded), unless a
// live copy holds it; that copy is asked to come forward with `token`
// unless it is null.
Outcome TakeName(int folder, const std::string& path, const char* name, const std::string* token,
                 HeldSocket* held, std::string* why) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    *why = "its path is too long for a socket";
    return Outcome::kUnusable;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  struct stat st {};
  if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) {
      *why = std::string(name) + " is a folder";
      return Outcome::kUnusable;
    }
    if (S_ISSOCK(st.st_mode) && st.st_uid == getuid()) {
      const Outcome asked = Ask(address, token, why);
      if (asked != Outcome::kTaken) return asked;
    }
    // A dead copy's socket, or anything else under its name in the user's
    // own folder (a file, a symlink, never followed), makes way.
    if (unlinkat(folder, name, 0) != 0) {
      *why = "cannot remove the old " + std::string(name) + ": " + Reason(errno);
      return Outcome::kUnusable;
    }
  }
  const int fd = DatagramSocket();
  const int on = 1;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      fstatat(folder, name, &held->name, AT_SYMLINK_NOFOLLOW) != 0) {
    *why = "cannot make the socket: " + Reason(errno);
    if (fd >= 0) close(fd);
    return Outcome::kUnusable;
  }
  held->fd = fd;
  return Outcome::kTaken;
}

Outcome TryPlace(const LockPlace& place, const char* name, const std::string* token,
                 HeldSocket* held, bool* absent, std::string* why) {
  const std::optional<int> folder = OpenFolder(place, absent, why);
  if (!folder) return Outcome::kUnusable;
  Outcome outcome = Outcome::kUnusable;
  if (!Guard(*folder)) {
    *why = "another copy keeps it busy";
  } else {
    outcome = TakeName(*folder, place.directory + "/" + name, name, token, held, why);
  }
  close(*folder);  // and the guard with it
  return outcome;
}

// What the first copy holds, and what it listens with.
struct Lock {
  LockPlace place;
  std::string name;
  HeldSocket socket;
  std::function<void(const std::string&)> come_forward;
  QSocketNotifier* requests = nullptr;
  int watch_fd = -1;  // inotify on the folder
  QSocketNotifier* watch = nullptr;
};
Lock* lock = nullptr;

// The token of a request ("" for none), or nullopt for what is no request.
std::optional<std::string> TokenOf(std::string_view request) {
  if (request == kRequest) return std::string();
  if (!request.starts_with(kRequest) || request.size() == kRequest.size() ||
      request[kRequest.size()] != ' ' || !UsableToken(request.substr(kRequest.size() + 1))) {
    return std::nullopt;
  }
  return std::string(request.substr(kRequest.size() + 1));
}

bool FromThisUser(msghdr& message) {
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_CREDENTIALS) continue;
    ucred sender{};
    std::memcpy(&sender, CMSG_DATA(c), sizeof sender);
    return sender.uid == getuid();
  }
  return false;
}

// Every request waiting; the newest one from this user is answered.
void TakeRequests() {
  std::optional<std::string> newest;
  for (;;) {
    char data[kRequest.size() + 1 + kMaxToken];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    iovec part{data, sizeof data};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(lock->socket.fd, &message, MSG_DONTWAIT);
    if (n < 0) break;
    if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || !FromThisUser(message)) continue;
    if (std::optional<std::string> token = TokenOf({data, static_cast<size_t>(n)})) {
      newest = std::move(token);
    }
  }
  if (newest) lock->come_forward(*newest);
}

// A notifier replaced from its own signal goes once the signal returns,
// and hears nothing more meanwhile (its descriptor's number may be reused).
void Retire(QSocketNotifier* notifier) {
  if (notifier == nullptr) return;
  notifier->setEnabled(false);
  notifier->deleteLater();
}

void Listen() {
  Retire(lock->requests);
  lock->requests = new QSocketNotifier(lock->socket.fd, QSocketNotifier::Read);
  QObject::connect(lock->requests, &QSocketNotifier::activated, [] { TakeRequests(); });
}

void Watch();

// Something was removed from the folder, or the folder itself: when it was
// the socket's name, the socket is bound again, so a later copy still
// finds this one.
void Renew() {
  char events[4096];
  while (read(lock->watch_fd, events, sizeof events) > 0) {
  }
  struct stat now {};
  const std::string path = lock->place.directory + "/" + lock->name;
  if (lstat(path.c_str(), &now) == 0 && SameFile(now, lock->socket.name)) return;
  HeldSocket renewed;
  bool absent = false;
  std::string why;
  switch (TryPlace(lock->place, lock->name.c_str(), nullptr, &renewed, &absent, &why)) {
    case Outcome::kTaken:
      close(lock->socket.fd);
      lock->socket = renewed;
      Listen();
      break;
    case Outcome::kHeldElsewhere:
      Say("another copy took the one-copy lock in " + lock->place.directory);
      break;
    case Outcome::kUnusable:
      Say("cannot keep the one-copy lock in " + lock->place.directory + ": " + why);
      break;
  }
  Watch();
}

void Watch() {
  Retire(lock->watch);
  lock->watch = nullptr;
  if (lock->watch_fd >= 0) close(lock->watch_fd);
  lock->watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  constexpr uint32_t kGone =
      IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
  if (lock->watch_fd < 0 ||
      inotify_add_watch(lock->watch_fd, lock->place.directory.c_str(), kGone) < 0) {
    Say("cannot watch the one-copy lock in " + lock->place.directory + ": " + Reason(errno));
    return;
  }
  lock->watch = new QSocketNotifier(lock->watch_fd, QSocketNotifier::Read);
  QObject::connect(lock->watch, &QSocketNotifier::activated, [] { Renew(); });
}

}  // namespace

bool AcquireSingleInstanceLock(const char* program, const std::string& token) {
  const std::string name = std::string(program) + ".socket";
  for (const LockPlace& place : LockPlaces(program)) {
    HeldSocket held;
    bool absent = false;
    std::string why;
    switch (TryPlace(place, name.c_str(), &token, &held, &absent, &why)) {
      case Outcome::kTaken:
        lock = new Lock;  // for the life of the process
        lock->place = place;
        lock->name = name;
        lock->socket = held;
        return true;
      case Outcome::kHeldElsewhere:
        return false;
      case Outcome::kUnusable:
        // A session folder that does not exist is no fault, only not there.
        if (!(absent && place.may_be_absent)) {
          Say("cannot keep the one-copy lock in " + place.directory + ": " + why);
        }
        break;
    }
  }
  // Refusing to start would leave the user with no monitor at all, which is
  // worse than a second one; so it starts, and says why it could not check.
  Say("could not check whether another copy runs; starting anyway");
  return true;
}

void OnLaterStart(std::function<void(const std::string& token)> come_forward) {
  if (lock == nullptr) return;
  lock->come_forward = std::move(come_forward);
  Listen();
  Watch();
  TakeRequests();  // any that came before
}

}  // namespace win16
