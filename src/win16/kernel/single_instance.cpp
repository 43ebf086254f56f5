#include "win16/kernel/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace win16 {

namespace {

// One place the lock may live, in the order they are tried.
struct LockPlace {
  std::string directory;
  // The private folder in the shared temp directory: made if missing, and
  // never reached through a symlink, which anyone could have put there.
  bool in_shared_directory;
  bool may_be_absent;  // the session folder, which not every system has
};

// Where the lock may live for this user, best first. Every copy of the
// user's walks the same list, so two copies that both pass over a broken
// place still meet at the next one.
std::vector<LockPlace> LockPlaces() {
  std::vector<LockPlace> places;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') places.push_back({runtime, false, false});
  // The session's runtime folder, for a copy started where the variable
  // is unset (a cron job, su, a bare shell).
  const std::string session = "/run/user/" + std::to_string(getuid());
  if (places.empty() || places[0].directory != session) places.push_back({session, false, true});
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  places.push_back({(tmp / ("thermeon-" + std::to_string(getuid()))).string(), true, false});
  return places;
}

void Say(const std::string& what) { std::fprintf(stderr, "thermeon: %s\n", what.c_str()); }

std::string Reason(int error) { return std::strerror(error); }

// The folder as a descriptor, once it is a real folder of this user's that
// nobody else may write to; nullopt (with `why`) otherwise. Checked on the
// descriptor, so nothing can be swapped in between the check and the use.
std::optional<int> OpenOwnFolder(const LockPlace& place, bool* absent, std::string* why) {
  *absent = false;
  if (place.in_shared_directory && mkdir(place.directory.c_str(), 0700) != 0 && errno != EEXIST) {
    *why = "cannot make the folder: " + Reason(errno);
    return std::nullopt;
  }
  const int flags =
      O_RDONLY | O_DIRECTORY | O_CLOEXEC | (place.in_shared_directory ? O_NOFOLLOW : 0);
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

// The lock file in `folder`, made if need be, never through a symlink; a
// folder that is read-only still serves if the file is already there.
std::optional<int> OpenLockFile(int folder, const char* name, std::string* why) {
  int fd = openat(folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  int error = errno;
  if (fd < 0 && (error == EACCES || error == EROFS)) {
    fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) error = errno;  // else: why it could not be made
  }
  if (fd < 0) {
    *why = std::string(name) + (error == ELOOP ? " is a symbolic link" : ": " + Reason(error));
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid()) return fd;
  *why = std::string(name) +
         (S_ISREG(st.st_mode) ? " belongs to another user" : " is not a plain file");
  close(fd);
  return std::nullopt;
}

enum class Outcome { kTaken, kHeldElsewhere, kUnusable };

Outcome TryPlace(const LockPlace& place, const char* name, bool* absent, std::string* why) {
  const std::optional<int> folder = OpenOwnFolder(place, absent, why);
  if (!folder) return Outcome::kUnusable;
  const std::optional<int> fd = OpenLockFile(*folder, name, why);
  close(*folder);
  if (!fd) return Outcome::kUnusable;
  if (flock(*fd, LOCK_EX | LOCK_NB) == 0) return Outcome::kTaken;  // kept open: we hold it
  const int error = errno;
  close(*fd);
  if (error == EWOULDBLOCK) return Outcome::kHeldElsewhere;
  *why = "cannot lock it: " + Reason(error);
  return Outcome::kUnusable;
}

}  // namespace

bool AcquireSingleInstanceLock(const char* program) {
  const std::string name = std::string(program) + ".lock";
  const std::vector<LockPlace> places = LockPlaces();
  for (std::size_t i = 0; i < places.size(); ++i) {
    bool absent = false;
    std::string why;
    const Outcome outcome = TryPlace(places[i], name.c_str(), &absent, &why);
    if (outcome == Outcome::kTaken) return true;
    if (outcome == Outcome::kHeldElsewhere) return false;
    // A session folder that does not exist is no fault, only not there.
    if (!(absent && places[i].may_be_absent)) {
      Say("cannot keep the one-copy lock in " + places[i].directory + ": " + why);
    }
  }
  // Refusing to start would leave the user with no monitor at all, which is
  // worse than a second one; so it starts, and says why it could not check.
  Say("could not check whether another copy runs; starting anyway");
  return true;
}

}  // namespace win16
