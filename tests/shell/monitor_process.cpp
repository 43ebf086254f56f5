/*
 * Runs a program as a child process and follows it to its end. Start prepares arguments and
 * environment, forks, and has the child set up stderr, capabilities and signals before it execs.
 * WaitForExit polls and keeps the ending in exit_; Running, Signal and Stop go through it, so a
 * child already reaped gets no further signal.
 */
#include "shell/monitor_process.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

// The map lets a change replace an inherited variable instead of adding a second entry. An empty
// string still sets it, as "NAME=".
std::vector<std::string> EnvironmentWith(const MonitorOptions& options) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : options.env) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

// The pointers lead into the given strings, which must stay alive and unchanged until execve; the
// final null ends the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

MonitorProcess::~MonitorProcess() { Stop(); }

bool MonitorProcess::Start(const MonitorOptions& options) {
  std::vector<std::string> args = {options.argv0.empty() ? options.executable : options.argv0};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env = EnvironmentWith(options);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  exit_.reset();
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    if (!options.stderr_path.empty()) {
      const int fd = open(options.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) dup2(fd, STDERR_FILENO);
    }
    if (options.obey_file_modes && geteuid() == 0) {
      // When root calls execve, the new capabilities are limited by the bounding set, so the drops
      // take hold in the program started below.
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
      }
    }
    for (int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : options.held_signals) sigaddset(&held, signal_number);
    // The mask must be set before raise, or the signal would act on this child at once; held, it
    // stays pending across execve.
    sigprocmask(SIG_BLOCK, &held, nullptr);
    if (options.waiting_signal != 0) raise(options.waiting_signal);
    execve(options.executable.c_str(), argv.data(), envp.data());
    // Reached only when execve fails. The parent sees code 127, and _exit skips the exit handlers
    // and stdio buffers copied from the test.
    _exit(127);
  }
  return true;
}

std::optional<MonitorExit> MonitorProcess::WaitForExit(int timeout_ms) {
  // waitpid reports an ending just once, so later calls answer from exit_.
  if (exit_ || pid_ < 0) return exit_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      MonitorExit ended;
      ended.exited = WIFEXITED(status);
      ended.code = ended.exited ? WEXITSTATUS(status) : -1;
      ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      exit_ = ended;
      return exit_;
    }
    // Tested after the poll, so a timeout of 0 still checks the child once, as Running needs.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool MonitorProcess::Running() { return pid_ >= 0 && !WaitForExit(0).has_value(); }

void MonitorProcess::Signal(int signal_number) {
  if (Running()) kill(pid_, signal_number);
}

void MonitorProcess::Stop() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  WaitForExit(10000);
}

std::string Complaints(const std::string& said) {
  constexpr std::string_view kStartLine = "thermeon: reading ";
  std::string rest = said;
  // Without a newline, find gives npos, npos + 1 wraps to 0 and nothing is erased.
  if (rest.starts_with(kStartLine)) rest.erase(0, rest.find('\n') + 1);
  return rest;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
