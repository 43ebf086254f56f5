// Implements PostMessage, PostQuitMessage, GetMessage, TranslateMessage,
// DispatchMessage, win16::PendingMessageCount and win16::PostLatestMessage,
// and the modal loop.
//
// Between messages Qt's own events are processed, so widgets paint and Qt
// timers fire; while there is nothing to take, the GUI thread sleeps in Qt's
// event dispatcher, and a post (from any thread) wakes it.
#include "win16/user/loop/message_queue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <chrono>

#include "win16/application.h"
#include "win16/gdi/window_surface.h"
#include "win16/hot.h"
#include "win16/kernel/balance_check.h"
#include "win16/user/loop/close_signals.h"
#include "win16/user/loop/message_loop.h"
#include "win16/user/window/posted_queue.h"
#include "win16/user/window/timers.h"
#include "win16/user/window/window.h"

namespace win16 {

namespace {

// Milliseconds on a steady clock, wrapping like the original tick count.
WIN16_HOT DWORD TickCount() {
  using namespace std::chrono;
  return static_cast<DWORD>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

enum class Got { kMessage, kQuit, kStopped, kClosing };

// The one loop behind GetMessage and the modal loops. `stop`, when given,
// ends the wait as soon as it turns true.
WIN16_HOT Got WaitForMessage(MSG* out, const MessageFilter& filter, const bool* stop) {
  EnsureApplication();
  PostedQueue& queue = PostedQueue::Instance();
  // Qt's events have just been processed when the wait below returns, and
  // the wait processes them first when there is nothing to take: a turn of
  // them here is needed only between messages that are already waiting.
  // Each turn costs a few system calls, and the monitor wakes at every poll.
  bool just_waited = false;
  for (;;) {
    ShowChangedSurfaces();
    // Frames of destroyed windows go once no window procedure runs, so none
    // is deleted while one of its own events is still being handled.
    if (DispatchDepth() == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!just_waited && queue.HasWaiting(filter)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    just_waited = false;
    if (stop != nullptr && *stop) return Got::kStopped;
    if (CloseRequested()) {
      // A signal asked to close: modal loops end first, then the program's
      // own loop closes the main window between two messages.
      if (stop != nullptr) return Got::kClosing;
      if (DispatchDepth() == 0) CloseForSignal();
    }
    if (queue.Take(filter, out)) return out->message == WM_QUIT ? Got::kQuit : Got::kMessage;
    int code = 0;
    if (queue.TakeQuit(filter, &code)) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0, TickCount(), {0, 0}};
      return Got::kQuit;
    }
    if (TakeDueTimer(filter, TickCount(), out)) return Got::kMessage;
    if (queue.ArmWakeUp(QAbstractEventDispatcher::instance(), filter)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      queue.DisarmWakeUp();
      just_waited = true;
    }
  }
}

}  // namespace

int PendingMessageCount(HWND hwnd, UINT msg) { return PostedQueue::Instance().Count(hwnd, msg); }

WIN16_HOT void PostLatestMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int cap) {
  PostedQueue::Instance().PostLatest(MSG{hwnd, msg, wParam, lParam, TickCount(), {0, 0}}, cap);
}

bool RunModalLoop(const bool& done) {
  MSG msg;
  while (!done) {
    switch (WaitForMessage(&msg, MessageFilter{nullptr, 0, 0}, &done)) {
      case Got::kStopped:
        return true;
      case Got::kClosing:
        return false;
      case Got::kQuit:
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      case Got::kMessage:
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        break;
    }
  }
  return true;
}

}  // namespace win16

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return win16::PostedQueue::Instance().Post(
             MSG{hwnd, msg, wParam, lParam, win16::TickCount(), {0, 0}})
             ? TRUE
             : FALSE;
}

void PostQuitMessage(int nExitCode) { win16::PostedQueue::Instance().RequestQuit(nExitCode); }

WIN16_HOT BOOL GetMessage(MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) return -1;  // as the original platform reports a bad argument
  const win16::MessageFilter filter{hwnd, wMsgFilterMin, wMsgFilterMax};
  return win16::WaitForMessage(lpMsg, filter, nullptr) == win16::Got::kQuit ? FALSE : TRUE;
}

WIN16_HOT BOOL TranslateMessage(const MSG* lpMsg) {
  // Keys reach the stand-in's widgets through Qt, already as characters; no
  // key-down message ever enters this queue, so there is nothing to turn
  // into WM_CHAR.
  return FALSE;
}

WIN16_HOT LRESULT DispatchMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr) return 0;
  if (lpMsg->message == WM_TIMER) {
    if (TIMERPROC proc = win16::FindTimerProc(lpMsg->hwnd, static_cast<UINT>(lpMsg->wParam))) {
      proc(lpMsg->hwnd, WM_TIMER, static_cast<UINT>(lpMsg->wParam), lpMsg->time);
      return 0;
    }
  }
  auto window = win16::LookUpWindow(lpMsg->hwnd);
  if (window == nullptr) return 0;  // a message left behind by a destroyed window
  const int dcs_before = win16::WindowDcsOut();
  LRESULT result = win16::CallWindowProcedure(window, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
  // A window's device context belongs to one drawing step, never to the
  // time between messages.
  win16::CheckBalance(win16::WindowDcsOut() <= dcs_before, "DispatchMessage",
                      "a window device context was got and not released while handling the message",
                      win16::SourceLocation::current());
  return result;
}
