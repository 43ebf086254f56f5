// Start-up to the first painted panel: the monitor's process, from its
// start to the first paint of its client area, next to the smallest Qt
// Widgets program's first paint of its window, each started afresh as a
// process of its own several times. Run it on the desktop to measure
// (QT_QPA_PLATFORM and DISPLAY as usual), e.g. on a private Xvfb:
//
//   xvfb-run -a build/bench/bench_startup [runs]
//
// A child started with "monitor" or "qt" does the start-up, reports the
// moment of its first paint on stdout and ends.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/thermeon.h"
#include "support/win16/dialog_test.h"
#include "support/win16/user_test.h"
#include "win16/application.h"
#include "win16/kernel/module.h"

extern char** environ;

namespace {

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Notes the first paint of a widget inside a top-level window and reports
// it; the process then ends.
class FirstPaint : public QObject {
 public:
  // The monitor's client area (the panel), or the bare window itself.
  explicit FirstPaint(bool client_area) : client_area_(client_area) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (event->type() == QEvent::Paint && widget != nullptr && !reported_) {
      const bool client = qobject_cast<QMainWindow*>(widget->parentWidget()) != nullptr;
      if (client_area_ ? client : widget->isWindow()) {
        reported_ = true;
        const long long at = NowNs();
        QApplication::instance()->removeEventFilter(this);
        // After this paint has been handled, not in the middle of it.
        QMetaObject::invokeMethod(
            QApplication::instance(),
            [at] {
              std::printf("%lld\n", at);
              std::fflush(stdout);
              std::_Exit(0);
            },
            Qt::QueuedConnection);
      }
    }
    return false;
  }

 private:
  bool client_area_;
  bool reported_ = false;
};

int RunMonitor() {
  win16::EnsureApplication();
  // A notice of the start-up (the welcome, a missing sensor) is answered at
  // once, as the quickest user would, so the figure is the machine's.
  win16::test::OnDialogShown(
      [](const win16::test::DialogFacts& facts) { EndDialog(facts.hdlg, IDOK); });
  win16::test::OnMessageBoxShown(
      [](const win16::test::MessageBoxFacts&) { win16::test::CloseMessageBox(); });
  static FirstPaint watch(true);
  QApplication::instance()->installEventFilter(&watch);
  const HINSTANCE instance = win16::RegisterModule(win16::ModuleResources());
  if (!InitThermeon(instance) || !InitInstance(instance, SW_SHOWNORMAL)) return 1;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return 1;  // the window went without ever being painted
}

int RunBareQt(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstPaint watch(false);
  app.installEventFilter(&watch);
  QWidget window;
  window.setFixedSize(194, 174);
  window.show();
  return app.exec();
}

// Starts this program as `role` and gives the nanoseconds from just before
// the start to the child's first paint; -1 when it reports none.
long long TimeChild(const char* self, const char* role) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* const args[] = {const_cast<char*>(self), const_cast<char*>(role), nullptr};
  const long long started = NowNs();
  pid_t child = 0;
  const int failed = posix_spawn(&child, self, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (failed != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const long long painted = std::atoll(text.c_str());
  return painted > started ? painted - started : -1;
}

double MedianMs(std::vector<long long> ns) {
  std::sort(ns.begin(), ns.end());
  return ns.empty() ? 0 : ns[ns.size() / 2] / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  // A child that never paints is ended rather than waited for.
  if (argc > 1 && (std::strcmp(argv[1], "monitor") == 0 || std::strcmp(argv[1], "qt") == 0)) {
    alarm(10);
  }
  if (argc > 1 && std::strcmp(argv[1], "monitor") == 0) return RunMonitor();
  if (argc > 1 && std::strcmp(argv[1], "qt") == 0) return RunBareQt(argc, argv);

  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  // A private settings and runtime folder, and the simulated sensor, so the
  // start-up takes its usual path and meets no notice.
  const std::string home = (std::filesystem::temp_directory_path() /
                            ("thermeon-startup-bench-" + std::to_string(getpid())))
                               .string();
  std::filesystem::create_directories(home);
  std::filesystem::permissions(home, std::filesystem::perms::owner_all);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
  setenv("THERMEON_JOYSTICK", "sim", 1);

  const char* const roles[] = {"monitor", "qt"};
  const char* const names[] = {"thermeon, start to first painted panel",
                               "bare Qt Widgets window, start to first paint"};
  std::printf("| program (median of %d starts) | ms |\n|---|---|\n", runs);
  for (int r = 0; r < 2; ++r) {
    std::vector<long long> times;
    for (int i = 0; i < runs; ++i) {
      const long long ns = TimeChild(argv[0], roles[r]);
      if (ns > 0) times.push_back(ns);
    }
    std::printf("| %s | %.1f |\n", names[r], MedianMs(times));
  }
  std::filesystem::remove_all(home);
  return 0;
}
