#include "win16/kernel/profile_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

constexpr int kMaxSymlinkHops = 40;
constexpr int kTempNameAttempts = 16;
constexpr const char* kTempSuffix = ".tmp";

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting the error a deferred write may only show here.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The file a chain of symlinks ends at, existing or not, so the link itself
// is never replaced by a plain file. Nothing for a loop.
std::optional<std::string> FollowSymlinks(std::string path) {
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n < 0) return errno == EINVAL || errno == ENOENT ? std::optional(path) : std::nullopt;
    if (n == 0 || static_cast<size_t>(n) == sizeof target) return std::nullopt;
    std::string next(target, static_cast<size_t>(n));
    path = next.front() == '/' ? next : DirectoryOf(path) + "/" + next;
  }
  return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool HasNoWriteBit(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// ".alarm.ini.<pid>-<n>.tmp": hidden, and naming its writer, so a later
// write can tell a leftover of a killed process from one still in use.
std::string TempNameFor(const std::string& base, unsigned n) {
  return "." + base + "." + std::to_string(getpid()) + "-" + std::to_string(n) + kTempSuffix;
}

// Temporary files whose writer died before renaming them. One named after
// this very process is a leftover too (pids come round again, in containers
// often the same one each run): writes are made one at a time. At worst a
// live writer elsewhere loses its temporary file, and so its write, never the
// settings file.
void RemoveLeftoverTemps(const std::string& dir, const std::string& base) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  const std::string prefix = "." + base + ".";
  while (const dirent* entry = readdir(d)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix)) continue;
    const std::string pid_text(name.substr(prefix.size()));
    char* end = nullptr;
    const long pid = strtol(pid_text.c_str(), &end, 10);
    if (end == pid_text.c_str() || *end != '-' || pid <= 0) continue;
    if (pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
      unlinkat(dirfd(d), entry->d_name, 0);
    }
  }
  closedir(d);
}

}  // namespace

ProfileRead ReadProfileText(const std::string& path, std::string* text) {
  // Non-blocking, so a FIFO at the path cannot hold the reader up.
  Fd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return errno == ENOENT ? ProfileRead::kMissing : ProfileRead::kUnusable;
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ProfileRead::kUnusable;
  if (st.st_size > static_cast<off_t>(kMaxProfileBytes)) return ProfileRead::kTooLarge;
  // Room for one byte more than the file holds tells when it grew meanwhile.
  text->resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    const ssize_t n = read(fd.get(), text->data() + got, text->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ProfileRead::kUnusable;
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got > kMaxProfileBytes) return ProfileRead::kTooLarge;
    if (got == text->size()) text->resize(std::min(2 * got, kMaxProfileBytes + 1));
  }
  text->resize(got);
  return ProfileRead::kOk;
}

bool ReplaceProfileText(const std::string& path, std::string_view text) {
  const std::optional<std::string> target = FollowSymlinks(path);
  if (!target) return false;
  const std::string dir = DirectoryOf(*target);
  const std::string base = BaseNameOf(*target);

  struct stat dir_st;
  if (stat(dir.c_str(), &dir_st) != 0 || !S_ISDIR(dir_st.st_mode) || HasNoWriteBit(dir_st)) {
    return false;
  }
  struct stat old_st;
  const bool replacing = lstat(target->c_str(), &old_st) == 0;
  if (replacing && (!S_ISREG(old_st.st_mode) || HasNoWriteBit(old_st))) return false;

  Fd dir_fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir_fd.get() < 0) return false;
  RemoveLeftoverTemps(dir, base);

  static std::atomic<unsigned> temp_counter{0};
  std::string temp_name;
  int raw_fd = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && raw_fd < 0; ++attempt) {
    temp_name = TempNameFor(base, temp_counter++);
    raw_fd = openat(dir_fd.get(), temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw_fd < 0 && errno != EEXIST) return false;
  }
  if (raw_fd < 0) return false;
  Fd temp(raw_fd);

  bool ok = true;
  if (replacing) {
    // Owner first: changing it may clear set-id bits the mode then restores.
    if (old_st.st_uid != geteuid() || old_st.st_gid != getegid()) {
      // Best effort: where it may not be given away, the file stays ours.
      [[maybe_unused]] const int given = fchown(temp.get(), old_st.st_uid, old_st.st_gid);
    }
    ok = fchmod(temp.get(), old_st.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(temp.get(), text);
  ok = ok && fsync(temp.get()) == 0;
  ok = temp.Close() && ok;
  ok = ok && renameat(dir_fd.get(), temp_name.c_str(), dir_fd.get(), base.c_str()) == 0;
  if (!ok) {
    unlinkat(dir_fd.get(), temp_name.c_str(), 0);
    return false;
  }
  return fsync(dir_fd.get()) == 0;
}
