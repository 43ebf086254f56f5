// The help viewer on damaged and hostile help files: each file below the
// viewer's size limit is shown by a viewer process of its own, started as
// the monitor starts it (its requests on a socket pair as standard input).
// For each it reports the time from the start to the viewer's answer once
// the topic is up, the processor time the viewer spends on it in all (its
// layout may go on after the window is up), and its peak resident size.
// Run it on the platform to measure, e.g. offscreen or on a private Xvfb:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_help_file [VIEWER [FILE...]]
//
// VIEWER is the viewer beside the monitor unless given; FILEs, when given,
// are measured instead of the files made here.
//
// A viewer that has not answered or not settled after kGiveUpMs is ended
// and its figures shown as a lower bound ("> ...").
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kGiveUpMs = 120000;
// The viewer counts as settled when its processor time stops growing for
// this long.
constexpr int kSettledMs = 500;

using Clock = std::chrono::steady_clock;

struct Case {
  const char* name;
  std::string text;
};

std::string Random(size_t bytes) {
  std::mt19937 generator(2024);
  std::string text(bytes, '\0');
  for (char& c : text) c = static_cast<char>(generator() & 0xFF);
  return text;
}

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

std::vector<Case> Cases(const std::string& shipped) {
  const std::string head = "@topic 5 Contents\n";
  std::vector<Case> cases;
  cases.push_back({"the shipped help file", shipped});
  cases.push_back({"100 KB of random bytes", head + Random(100 << 10)});
  cases.push_back({"1 MB of random bytes", head + Random(1 << 20)});
  cases.push_back({"4 MB of random bytes", head + Random((4 << 20) - head.size())});
  cases.push_back(
      {"a 200 000-row table", head + "| a | b |\n|---|---|\n" + Repeated("| 1 | 2 |\n", 200000)});
  cases.push_back({"200 000 links", head + Repeated(Repeated("[x](topic:5) ", 10) + "\n", 20000)});
  cases.push_back({"a 1 MB title", "@topic 5 " + std::string(1 << 20, 'x') + "\nbody\n"});
  cases.push_back({"a 1 MB line", head + std::string(1 << 20, 'x') + "\n"});
  cases.push_back({"500 000 headings", head + Repeated("# h\n", 500000)});
  std::string topics;
  for (int i = 100000; i < 350000; ++i) topics += "@topic " + std::to_string(i) + " t\n";
  cases.push_back({"250 000 topics", topics + head});
  // Within a topic's size: the densest Markdown still laid out as such, and
  // what goes past it to plain text.
  cases.push_back({"a 64 KB paragraph of *a*", head + Repeated("*a* ", 16000)});
  cases.push_back(
      {"a 64 KB paragraph, 1000 marks", head + Repeated(std::string(124, 'w') + " *a*", 500)});
  cases.push_back({"a 64 KB line of one word", head + std::string(65000, 'w') + "\n"});
  cases.push_back({"a 333-row table, 999 marks", head + Repeated("| 1 | 2 |\n", 333)});
  cases.push_back({"a quote 999 deep", head + std::string(999, '>') + " deep\n"});
  std::string deep_list;
  for (int level = 0; level < 250; ++level) deep_list += std::string(2 * level, ' ') + "- x\n";
  cases.push_back({"a list 250 deep", head + deep_list});
  cases.push_back({"2000 lines of 1 mark", head + Repeated("a line, with a #\n", 999)});
  return cases;
}

// Processor time of `pid` so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Peak resident size of `pid`, in MB.
double PeakMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

// Reads lines from `fd` until one describes the window, within `deadline`.
bool WaitForDescription(int fd, Clock::time_point deadline) {
  std::string line;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char c;
    if (recv(fd, &c, 1, 0) != 1) return false;
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    if (line.rfind("window=", 0) == 0) return true;
    line.clear();
  }
}

void Measure(const std::string& viewer, const Case& c, const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "thermeon.hlp";
  {
    std::ofstream out(file, std::ios::binary);
    out << c.text;
  }
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* const argv[] = {const_cast<char*>("thermeon-help"), nullptr};
  const Clock::time_point started = Clock::now();
  pid_t pid = -1;
  const int error = posix_spawn(&pid, viewer.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pair[1]);
  if (error != 0) {
    std::fprintf(stderr, "cannot start %s\n", viewer.c_str());
    std::exit(1);
  }
  const std::string requests = "show 5 0 0 0 0 0 " + file.string() + "\ndescribe\n";
  (void)send(pair[0], requests.data(), requests.size(), MSG_NOSIGNAL);
  const Clock::time_point deadline = started + std::chrono::milliseconds(kGiveUpMs);
  const bool answered = WaitForDescription(pair[0], deadline);
  const double answer_s = std::chrono::duration<double>(Clock::now() - started).count();
  double cpu = CpuSeconds(pid);
  Clock::time_point steady_since = Clock::now();
  bool settled = false;
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double now = CpuSeconds(pid);
    if (now > cpu) {
      cpu = now;
      steady_since = Clock::now();
    } else if (Clock::now() - steady_since >= std::chrono::milliseconds(kSettledMs)) {
      settled = true;
      break;
    }
  }
  const double peak = PeakMb(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(pair[0]);
  std::printf("| %s | %zu KB | %s%.2f s | %s%.2f s | %.0f MB |\n", c.name, c.text.size() >> 10,
              answered ? "" : "> ", answer_s, settled ? "" : "> ", cpu, peak);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string viewer =
      argc >= 2 ? argv[1] : (self.parent_path().parent_path() / "src/shell/thermeon-help").string();
  std::vector<Case> cases;
  for (int i = 2; i < argc; ++i) {
    std::ifstream given(argv[i], std::ios::binary);
    cases.push_back({argv[i], std::string((std::istreambuf_iterator<char>(given)), {})});
  }
  if (cases.empty()) {
    std::ifstream shipped(THERMEON_SOURCE_DIR "/res/thermeon.hlp", std::ios::binary);
    cases = Cases(std::string((std::istreambuf_iterator<char>(shipped)), {}));
  }
  char pattern[] = "/tmp/thermeon-help-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path dir = pattern;
  std::printf("| help file | size | to the first answer | processor time | peak resident |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const Case& c : cases) Measure(viewer, c, dir);
  std::filesystem::remove_all(dir);
  return 0;
}
