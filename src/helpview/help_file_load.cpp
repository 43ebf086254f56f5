// Reading the help file from disk; what a damaged one holds is the
// parser's business.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "helpview/help_file.h"

namespace helpview {

namespace {

LoadedHelpFile Failed(HelpFileStatus status, int error = 0) {
  LoadedHelpFile result;
  result.status = status;
  if (error != 0) result.reason = std::strerror(error);
  return result;
}

}  // namespace

LoadedHelpFile LoadHelpFile(const std::string& path) {
  // Non-blocking, so a FIFO or a device put in the file's place cannot
  // hold the viewer; the type check below refuses it.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR ? Failed(HelpFileStatus::kMissing)
                                               : Failed(HelpFileStatus::kUnreadable, errno);
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    return Failed(HelpFileStatus::kUnreadable, error);
  }
  if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > kMaxHelpFileBytes) {
    close(fd);
    return Failed(HelpFileStatus::kNotHelp);
  }
  std::string text;
  char chunk[16384];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      return Failed(HelpFileStatus::kUnreadable, error);
    }
    text.append(chunk, static_cast<size_t>(n));
    if (text.size() > kMaxHelpFileBytes) {  // it grew while being read
      close(fd);
      return Failed(HelpFileStatus::kNotHelp);
    }
  }
  close(fd);
  LoadedHelpFile result;
  result.file = ParseHelpFile(text);
  result.status = result.file.topics.empty() ? HelpFileStatus::kNotHelp : HelpFileStatus::kRead;
  return result;
}

}  // namespace helpview
