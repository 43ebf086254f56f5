#include "win16/user/loop/close_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "win16/hot.h"
#include "win16/user/window/window.h"

namespace win16 {

namespace {

// How long the program has to close once asked before the signal ends it
// the hard way: a shutdown takes milliseconds, but a thread held elsewhere
// (a desktop or sound server that stopped answering) may never get back to
// the loop where the close happens.
constexpr unsigned kCloseGraceSeconds = 3;

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipe_ends[2] = {-1, -1};
bool close_requested = false;
// The first signal that asked for the close; 0 until one has.
volatile sig_atomic_t first_signal = 0;

// Async-signal-safe: one write, errno kept for the code it interrupted.
void OnCloseSignal(int signal_number) {
  const int saved = errno;
  const char byte = static_cast<char>(signal_number);
  [[maybe_unused]] const ssize_t written = write(pipe_ends[1], &byte, 1);
  if (first_signal == 0) {
    first_signal = signal_number;
    alarm(kCloseGraceSeconds);
  }
  errno = saved;
}

// The close did not happen in time: the signal that asked for it takes its
// usual effect. Nothing is lost: settings are written whole when saved, and
// the kernel releases the lock and the devices.
void OnCloseOverdue(int) {
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  sigaction(first_signal, &usual, nullptr);
  raise(first_signal);
}

void TakeSignals() {
  char bytes[16];
  while (read(pipe_ends[0], bytes, sizeof bytes) > 0) {
  }
  close_requested = true;
}

}  // namespace

void CatchCloseSignals() {
  if (pipe_ends[0] >= 0 || pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction overdue {};
  overdue.sa_handler = OnCloseOverdue;
  sigemptyset(&overdue.sa_mask);
  sigaction(SIGALRM, &overdue, nullptr);
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kCloseSignals) sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = SA_RESTART;
  sigset_t held;
  sigemptyset(&held);
  for (int signal_number : kCloseSignals) {
    struct sigaction inherited {};
    sigaction(signal_number, nullptr, &inherited);
    // A hangup or an interrupt the parent chose to ignore (nohup, a shell's
    // background job) stays ignored, as in every Unix program.
    if (signal_number != SIGTERM && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
    sigaddset(&held, signal_number);
  }
  // A parent may have left them blocked; one that came meanwhile is taken
  // here, by the handler.
  sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

void WatchCloseSignals() {
  if (pipe_ends[0] < 0) return;
  // Lives as long as the application it belongs to.
  auto* notifier = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [] { TakeSignals(); });
}

WIN16_HOT bool CloseRequested() { return close_requested; }

void CloseForSignal() {
  close_requested = false;
  const HWND main = OldestWindow();
  if (main == nullptr) {
    PostQuitMessage(0);  // nothing to close: the loop simply ends
    return;
  }
  SendMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace win16
