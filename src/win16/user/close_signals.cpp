/*
 * Turns SIGTERM, SIGINT and SIGHUP into an ordinary close of the main window. The handler only
 * writes a byte to a pipe; a notifier in the Qt event loop drains it and raises a flag, which
 * CloseForSignal clears before it sends SC_CLOSE to the oldest window. CatchCloseSignals must run
 * before WatchCloseSignals, which does nothing without the pipe.
 */
#include "win16/user/close_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "win16/hot.h"
#include "win16/user/window.h"

namespace win16 {

namespace {

int pipe_ends[2] = {-1, -1};
bool close_requested = false;

// Async-signal-safe: one write, errno kept for the code it interrupted.
void OnCloseSignal(int signal_number) {
  const int saved = errno;
  const char byte = static_cast<char>(signal_number);
  [[maybe_unused]] const ssize_t written = write(pipe_ends[1], &byte, 1);
  errno = saved;
}

void TakeSignals() {
  char bytes[16];
  // The read end does not block, so the loop ends once the pipe is empty, and several signals
  // caught together become one request.
  while (read(pipe_ends[0], bytes, sizeof bytes) > 0) {
  }
  close_requested = true;
}

}  // namespace

void CatchCloseSignals() {
  if (pipe_ends[0] >= 0 || pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

void WatchCloseSignals() {
  if (pipe_ends[0] < 0) return;
  // Lives as long as the application it belongs to.
  auto* notifier = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [] { TakeSignals(); });
}

WIN16_HOT bool CloseRequested() { return close_requested; }

void CloseForSignal() {
  // Cleared first, so a signal taken while SC_CLOSE is being handled counts as a new request.
  close_requested = false;
  const HWND main = OldestWindow();
  if (main == nullptr) {
    PostQuitMessage(0);  // nothing to close: the loop simply ends
    return;
  }
  SendMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace win16
