// A session bus of the test's own: a dbus-daemon listening where the test
// says, with no services to start on demand, which the test can stop
// (SIGSTOP) to get a bus that accepts connections and never answers.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

class DbusDaemon {
 public:
  DbusDaemon() = default;
  DbusDaemon(const DbusDaemon&) = delete;
  DbusDaemon& operator=(const DbusDaemon&) = delete;
  ~DbusDaemon() {
    if (pid_ <= 0) return;
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  // Listens on `listen` (unix:path=..., unix:abstract=..., tcp:..., or
  // empty for a socket in a folder of its own); false when there is no
  // dbus-daemon or it does not come up. It knows its clients by their user
  // id, which a TCP connection cannot show; an `anonymous` bus lets anyone
  // in.
  bool Start(const std::string& listen = "", bool anonymous = false) {
    const std::string config = (dir_.path() / "bus.conf").string();
    std::ofstream(config) << "<busconfig><type>session</type><listen>"
                          << (listen.empty() ? "unix:dir=" + dir_.path().string() : listen)
                          << "</listen>"
                          << (anonymous ? "<auth>ANONYMOUS</auth><allow_anonymous/>"
                                        : "<auth>EXTERNAL</auth>")
                          << "<policy context=\"default\"><allow send_destination=\"*\"/>"
                             "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
                             "</busconfig>";
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string config_arg = "--config-file=" + config;
    const std::string print_arg = "--print-address=" + std::to_string(out[1]);
    const char* argv[] = {"dbus-daemon", "--nofork", config_arg.c_str(), print_arg.c_str(),
                          nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      // Goes with the test, even one that crashed, and keeps none of its
      // output open.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(out[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      execvp(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    close(out[1]);
    if (pid_ < 0) {
      close(out[0]);
      return false;
    }
    // The daemon prints its address once it listens.
    char line[512];
    size_t got = 0;
    pollfd ready{out[0], POLLIN, 0};
    while (got < sizeof line - 1 && poll(&ready, 1, 5000) == 1) {
      const ssize_t n = read(out[0], line + got, sizeof line - 1 - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      if (line[got - 1] == '\n') break;
    }
    close(out[0]);
    address_.assign(line, got);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
      address_.pop_back();
    return !address_.empty();
  }

  // The address the daemon reports, as a client would be given it.
  const std::string& address() const { return address_; }
  // A bus that still accepts connections but never answers.
  void Stop() { kill(pid_, SIGSTOP); }
  void Continue() { kill(pid_, SIGCONT); }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string address_;
};
