// What is opened in a folder, seen through inotify: proves that a process
// opens nothing there but what it should, without tracing it.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

class FolderOpens {
 public:
  explicit FolderOpens(const std::filesystem::path& folder)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FolderOpens() {
    if (fd_ >= 0) close(fd_);
  }
  FolderOpens(const FolderOpens&) = delete;
  FolderOpens& operator=(const FolderOpens&) = delete;

  bool Watching() const { return fd_ >= 0; }

  // The names of what was opened or read in the folder since the watch
  // began; "." for the folder itself.
  std::set<std::string> Names() {
    alignas(inotify_event) char events[16384];
    for (ssize_t n; fd_ >= 0 && (n = read(fd_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        names_.insert(event->len > 0 ? event->name : ".");
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names_;
  }

 private:
  int fd_;
  std::set<std::string> names_;
};
