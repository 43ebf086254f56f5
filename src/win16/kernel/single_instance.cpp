#include "win16/kernel/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace win16 {

namespace {

std::filesystem::path LockDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime)) {
    return runtime;
  }
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : tmp;
}

}  // namespace

bool AcquireSingleInstanceLock(const char* program) {
  std::string name = std::string(program) + "-" + std::to_string(getuid()) + ".lock";
  const std::string path = (LockDirectory() / name).string();
  // O_NOFOLLOW: in a shared temp directory someone else's symlink must not
  // make us open or create a file of their choosing.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // fd stays open: we hold it
  const bool held_elsewhere = (errno == EWOULDBLOCK);
  close(fd);
  return !held_elsewhere;
}

}  // namespace win16
