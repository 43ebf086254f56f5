/*
 * Runs a test body in a forked child whose mounts are its own. The child enters a mount namespace,
 * cuts it off from the machine's mounts, covers /run/user and perhaps /tmp, then runs the body.
 * Its exit code carries the result back: 0 for success, 1 for a complaint already printed to
 * stderr, and kNoNamespace when the setup failed, which becomes nullopt.
 */
#include "shell/private_run_user.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kNoNamespace = 77;

bool WriteText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  // One write for the whole text, since the kernel takes an id map in a single write.
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// A mount namespace of our own: directly as root, else inside a user
// namespace that maps the user onto itself.
bool EnterMountNamespace() {
  if (unshare(CLONE_NEWNS) == 0) return true;
  // Read before unshare: in a new user namespace the ids show as the overflow id until they are
  // mapped. User 1000 gets the line "1000 1000 1".
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // Without privilege the kernel refuses gid_map until setgroups is denied, so this comes first.
  return WriteText("/proc/self/setgroups", "deny") &&
         WriteText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         WriteText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

}  // namespace

std::string SessionFolder() { return "/run/user/" + std::to_string(getuid()); }

std::optional<std::string> WithPrivateRunUser(PrivateFolders folders,
                                              const std::function<std::string()>& body) {
  if (folders.tmp && std::string(THERMEON_EXECUTABLE).rfind("/tmp/", 0) == 0) return std::nullopt;
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    // Making the tree private comes before the tmpfs mounts, which could otherwise spread to the
    // machine's own namespace.
    if (!EnterMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/run/user", "tmpfs", 0, "mode=0755") != 0 ||
        (folders.tmp && mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)) {
      _exit(kNoNamespace);
    }
    if (folders.session_folder && mkdir(SessionFolder().c_str(), 0700) != 0) _exit(kNoNamespace);
    const std::string verdict = body();
    if (!verdict.empty()) std::fprintf(stderr, "%s\n", verdict.c_str());
    std::fflush(nullptr);
    _exit(verdict.empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return std::nullopt;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::string();
  // Also reached when a signal, such as an abort in the body, ended the child.
  return std::string("the isolated part failed (its messages are above)");
}
