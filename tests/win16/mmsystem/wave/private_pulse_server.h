// A PulseAudio server of the test's own: a child process on a private socket
// with one null sink, and parec recording that sink's monitor. Nothing of the
// user's session is touched; everything goes when the object does.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

// Construction starts the server and waits for it, so check ready() before anything else. A
// recording then runs from StartCapture to StopCapture, and Captured may be polled in between. The
// object owns both child processes and reaps them.
class PrivatePulseServer {
 public:
  static constexpr const char* kSink = "thermeon_test";

  PrivatePulseServer() {
    const std::string dir = dir_.path().string();
    server_ = "unix:" + dir + "/native";
    // The -n switch skips the default startup script, so only the two -L modules are loaded.
    // Staying in the foreground keeps server_pid_ the server's own pid, which the destructor
    // signals and waits for, and the idle time of -1 stops the server from quitting while it has
    // no client.
    server_pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                         "--disable-shm=yes", "--realtime=no", "--high-priority=no",
                         "--log-level=error", "--log-target=file:" + dir + "/server.log", "-L",
                         "module-native-protocol-unix auth-anonymous=1 socket=" + dir + "/native",
                         "-L", std::string("module-null-sink sink_name=") + kSink},
                        "");
    ready_ = WaitForServer();
  }

  ~PrivatePulseServer() {
    // The recorder goes before the server it is connected to. Both are waited for here, while dir_
    // still exists, because members are destroyed only after this body.
    StopCapture();
    if (server_pid_ > 0) {
      kill(server_pid_, SIGTERM);
      waitpid(server_pid_, nullptr, 0);
    }
  }

  // A copy would signal and wait for the same two pids a second time.
  PrivatePulseServer(const PrivatePulseServer&) = delete;
  PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

  bool ready() const { return ready_; }
  // The value for PULSE_SERVER.
  const std::string& server() const { return server_; }
  std::string log() const { return ReadText(dir_.path() / "server.log"); }

  // Starts recording the sink's monitor as 8-bit mono at `rate`.
  bool StartCapture(int rate) {
    capture_path_ = (dir_.path() / "capture.raw").string();
    capture_pid_ =
        Spawn({"parec", "--server=" + server_, "--device=" + std::string(kSink) + ".monitor",
               "--format=u8", "--channels=1", "--rate=" + std::to_string(rate), "--latency-msec=10",
               "--raw"},
              capture_path_);
    // True means only that parec was started; samples may not arrive until later, so callers poll
    // Captured().
    return capture_pid_ > 0;
  }

  // The samples recorded so far.
  std::vector<uint8_t> Captured() const {
    std::ifstream in(capture_path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Ends the recording and returns its samples.
  std::vector<uint8_t> StopCapture() {
    // With no recording running, as on the destructor's call after an explicit stop, this returns
    // nothing and signals nobody.
    if (capture_pid_ <= 0) return {};
    kill(capture_pid_, SIGINT);
    // Waiting for parec to exit before reading means the file no longer grows under Captured().
    waitpid(capture_pid_, nullptr, 0);
    capture_pid_ = -1;
    return Captured();
  }

 private:
  // Runs a program found on PATH with HOME in our folder, stdout to `out`
  // (or nowhere) and stderr to our log.
  pid_t Spawn(const std::vector<std::string>& args, const std::string& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncation makes each capture start from an empty file.
    posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Append mode, because the server, parec and each pactl probe share this log.
    posix_spawn_file_actions_addopen(&actions, 2, (dir_.path() / "stderr.log").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The environment is built from nothing rather than inherited, so a PULSE_SERVER set in the
    // test process does not reach the children.
    std::vector<std::string> env_strings = {"HOME=" + dir_.path().string(),
                                            "XDG_RUNTIME_DIR=" + dir_.path().string(),
                                            "PULSE_RUNTIME_PATH=" + (dir_.path() / "run").string(),
                                            "PULSE_STATE_PATH=" + (dir_.path() / "state").string()};
    if (const char* path = std::getenv("PATH")) env_strings.push_back(std::string("PATH=") + path);
    std::vector<char*> env;
    // These pointers refer into env_strings, which must not change from here until the spawn.
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_strings = args;
    std::vector<char*> argv;
    for (auto& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns its error instead of setting errno; -1 is what the callers' "> 0" tests
    // reject.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  bool WaitForServer() {
    if (server_pid_ <= 0) return false;
    const auto socket = dir_.path() / "native";
    for (int i = 0; i < 100; ++i) {
      if (std::filesystem::exists(socket)) {
        // The socket file can exist before the server answers, so readiness is a pactl query that
        // exits with 0.
        const pid_t probe = Spawn({"pactl", "--server=" + server_, "info"}, "");
        int status = 0;
        if (probe > 0 && waitpid(probe, &status, 0) == probe && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0) {
          return true;
        }
      }
      if (waitpid(server_pid_, nullptr, WNOHANG) == server_pid_) {
        // The server has exited and is now reaped; forgetting its pid keeps the destructor from
        // signalling a number the system may reuse.
        server_pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  static std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Declared first, so it is there before the server starts and is destroyed after the other
  // members.
  TempDir dir_;
  std::string server_;
  pid_t server_pid_ = -1;
  pid_t capture_pid_ = -1;
  std::string capture_path_;
  bool ready_ = false;
};
