#include "win16/kernel/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace win16 {

namespace {

// The temp directory every copy of the user's shares, whatever TMPDIR says.
constexpr const char* kSharedTemp = "/tmp";
// A lock taken on a file or folder that was replaced meanwhile keeps no one
// out; it is taken again on the new one, this many times at most.
constexpr int kAttempts = 3;

// One place the lock is kept, in the order they are taken.
struct LockPlace {
  std::string directory;
  // The user's own folder: made if missing, never reached through a
  // symlink, and itself what is locked, so nothing in it can be removed
  // from under the lock.
  bool own_folder;
  bool may_be_absent;  // the session folder, which not every system has
};

// Every place this copy keeps the lock in. The own folder comes first and
// depends on nothing but the user id, so every copy of the user's meets
// there, and a copy that holds it is the only one that goes on to the
// runtime folder, so two copies starting together never each hold one.
std::vector<LockPlace> LockPlaces(const char* program) {
  const std::string uid = std::to_string(getuid());
  std::vector<LockPlace> places;
  // A folder named on purpose keeps a monitor apart from the user's (tests).
  const char* own = std::getenv("THERMEON_LOCK_DIR");
  const bool named = own != nullptr && own[0] == '/';
  const std::string shared = std::string(kSharedTemp) + "/" + program + "-" + uid;
  places.push_back({named ? own : shared, true, false});
  // The runtime folder too, where there is one: a second line should the
  // own folder be spoilt.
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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder as a descriptor, once it is a real folder of this user's that
// nobody else may write to; nullopt (with `why`) otherwise. Checked on the
// descriptor, so nothing can be swapped in between the check and the use.
std::optional<int> OpenOwnFolder(const LockPlace& place, bool* absent, std::string* why) {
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

enum class Outcome { kTaken, kHeldElsewhere, kReplaced, kUnusable };

// Takes the lock on `fd`, then makes sure `name` in `at` still names it.
Outcome Lock(int fd, int at, const char* name, std::string* why) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) return Outcome::kHeldElsewhere;
    *why = "cannot lock it: " + Reason(error);
    return Outcome::kUnusable;
  }
  struct stat held {};
  struct stat named {};
  if (fstat(fd, &held) == 0 && fstatat(at, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(held, named)) {
    return Outcome::kTaken;
  }
  *why = "it was replaced while being locked";
  return Outcome::kReplaced;
}

// One attempt at `place`; the lock's descriptor, kept open, in `held`.
Outcome TryPlace(const LockPlace& place, const char* name, int* held, bool* absent,
                 std::string* why) {
  const std::optional<int> folder = OpenOwnFolder(place, absent, why);
  if (!folder) return Outcome::kUnusable;
  Outcome outcome;
  if (place.own_folder) {
    *held = *folder;
    outcome = Lock(*folder, AT_FDCWD, place.directory.c_str(), why);
  } else {
    const std::optional<int> fd = OpenLockFile(*folder, name, why);
    if (!fd) {
      close(*folder);
      return Outcome::kUnusable;
    }
    *held = *fd;
    outcome = Lock(*fd, *folder, name, why);
    close(*folder);
  }
  if (outcome != Outcome::kTaken) close(*held);
  return outcome;
}

Outcome TakePlace(const LockPlace& place, const char* name, int* held, bool* absent,
                  std::string* why) {
  Outcome outcome = Outcome::kReplaced;
  for (int attempt = 0; attempt < kAttempts && outcome == Outcome::kReplaced; ++attempt) {
    outcome = TryPlace(place, name, held, absent, why);
  }
  return outcome;
}

}  // namespace

bool AcquireSingleInstanceLock(const char* program) {
  const std::string name = std::string(program) + ".lock";
  std::vector<int> held;
  for (const LockPlace& place : LockPlaces(program)) {
    int fd = -1;
    bool absent = false;
    std::string why;
    switch (TakePlace(place, name.c_str(), &fd, &absent, &why)) {
      case Outcome::kTaken:
        held.push_back(fd);  // kept open for the life of the process: we hold it
        break;
      case Outcome::kHeldElsewhere:
        for (int taken : held) close(taken);
        return false;
      case Outcome::kReplaced:
      case Outcome::kUnusable:
        // A session folder that does not exist is no fault, only not there.
        if (!(absent && place.may_be_absent)) {
          Say("cannot keep the one-copy lock in " + place.directory + ": " + why);
        }
        break;
    }
  }
  if (!held.empty()) return true;
  // Refusing to start would leave the user with no monitor at all, which is
  // worse than a second one; so it starts, and says why it could not check.
  Say("could not check whether another copy runs; starting anyway");
  return true;
}

}  // namespace win16
