// A copy of the real monitor as a process of its own, started with fork and
// exec so it also works inside a private mount namespace (session_folder.h):
// its environment, argv[0] and executable chosen by the test, its standard
// error kept in a file.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

struct MonitorOptions {
  std::string executable = THERMEON_EXECUTABLE;
  std::string argv0;  // empty: the executable's path
  std::vector<std::string> args;
  // Changes to the test's own environment; nullopt unsets the variable.
  std::map<std::string, std::optional<std::string>> env;
  // Runs without the capabilities that let root ignore file modes, so a
  // read-only folder is read-only to it too.
  bool obey_file_modes = false;
  std::string stderr_path;  // where its standard error goes; empty: the test's
  // Signal dispositions and mask it inherits, as a parent may leave them
  // (nohup ignores SIGHUP; a launcher may hold signals back), and a signal
  // already waiting, held, when it starts.
  std::vector<int> ignored_signals;
  std::vector<int> held_signals;
  int waiting_signal = 0;  // one of held_signals, or 0
};

struct MonitorExit {
  bool exited = false;  // ended by itself rather than by a signal
  int code = -1;        // its exit code, when it exited
  int signal = 0;       // the signal that ended it, otherwise
};

class MonitorProcess {
 public:
  MonitorProcess() = default;
  ~MonitorProcess();
  MonitorProcess(const MonitorProcess&) = delete;
  MonitorProcess& operator=(const MonitorProcess&) = delete;

  bool Start(const MonitorOptions& options);
  // How it ended, once it has within `timeout_ms`; nullopt while it runs.
  std::optional<MonitorExit> WaitForExit(int timeout_ms);
  bool Running();
  void Signal(int signal_number);
  pid_t pid() const { return pid_; }
  // Kills and reaps it if it still runs.
  void Stop();

 private:
  pid_t pid_ = -1;
  std::optional<MonitorExit> exit_;
};

// The whole content of a file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// What a monitor said on stderr beyond the start line naming its sensor,
// which every start gives ("thermeon: reading ..."): its complaints.
std::string Complaints(const std::string& said);
