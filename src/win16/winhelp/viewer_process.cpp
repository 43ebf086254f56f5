// The viewer is spawned with one end of a private socket pair as its
// standard input: only this process holds the other end, so no one else can
// send it requests, and a viewer that has gone shows as the pair's end.
#include "win16/winhelp/viewer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

extern char** environ;

namespace win16::winhelp {

namespace {

constexpr char kViewerName[] = "thermeon-help";

// Collects a viewer's exit as soon as it happens, so no finished viewer
// lingers as a zombie. The process descriptor names that one process, so
// a later process given the same id is never collected by mistake. False
// where the kernel or the event loop cannot help.
bool ReapWhenGone(pid_t pid) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) return false;
  if (QCoreApplication::instance() == nullptr) {
    close(pidfd);
    return false;
  }
  auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pidfd] {
    siginfo_t info{};
    if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info,
               WEXITED | WNOHANG) == 0 &&
        info.si_pid == 0) {
      return;  // not ended yet
    }
    notifier->setEnabled(false);
    notifier->deleteLater();
    close(pidfd);
  });
  return true;
}

}  // namespace

bool StartViewerProcess(const std::string& path, ViewerProcess& viewer) {
  if (path.empty() || access(path.c_str(), X_OK) != 0) return false;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  // Nothing else of ours goes with it, whatever a library left open: a
  // viewer holding the single-instance lock or the sensor would outlive us
  // with them.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // A fresh signal state, and a process group of its own: the viewer
  // outlives a monitor interrupted from its terminal, as help once open
  // stays open.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  char* const argv[] = {const_cast<char*>(kViewerName), nullptr};
  pid_t pid = -1;
  // Returns once the program has been loaded, or with the reason it could
  // not be: the viewer's own start-up runs on without us.
  const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pair[1]);
  if (error != 0) {
    close(pair[0]);
    return false;
  }
  fcntl(pair[0], F_SETFL, fcntl(pair[0], F_GETFL) | O_NONBLOCK);
  viewer.pid = pid;
  viewer.channel = pair[0];
  viewer.reaped_on_exit = ReapWhenGone(pid);
  return true;
}

bool ViewerProcessAlive(const ViewerProcess& viewer) {
  if (viewer.channel < 0) return false;
  pollfd p{viewer.channel, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
  if (p.revents & POLLIN) {
    char byte;
    if (recv(viewer.channel, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return false;
  }
  return true;
}

void ReleaseViewerProcess(ViewerProcess& viewer, bool end_it) {
  if (end_it && viewer.pid > 0) kill(viewer.pid, SIGKILL);
  if (viewer.channel >= 0) close(viewer.channel);
  if (viewer.pid > 0 && !viewer.reaped_on_exit) waitpid(viewer.pid, nullptr, WNOHANG);
  viewer = ViewerProcess{};
}

}  // namespace win16::winhelp
