// The notices behind attention requests, and the notification sent when
// the desktop refuses to bring a window forward.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <map>
#include <optional>
#include <utility>

#include "win16/user/attention.h"
#include "win16/user/attention_followup.h"
#include "win16/user/attention_test.h"
#include "win16/user/desktop_notifications.h"

namespace win16 {

namespace {

// Long enough for a window manager to grant or refuse an activation, which
// reaches the program as a focus change a few milliseconds later.
constexpr int kComeForwardMs = 500;

struct Shown {
  DesktopNotice notice;
  uint32_t id = 0;  // 0 while the service has not answered
};

struct WindowAttention {
  QPointer<QWidget> frame;                // what has the focus once the window came forward
  std::optional<DesktopNotice> next;      // for the next SetActiveWindow
  std::optional<DesktopNotice> followed;  // the newest request a follow-up waits on
  std::optional<Shown> shown;             // the notification on the desktop
  int checks = 0;                         // follow-ups still waiting: 0 or 1
};

std::map<HWND, WindowAttention> attention;

// The window, or a dialog it owns, has the keyboard focus.
bool CameForward(const QWidget* frame) {
  if (frame == nullptr) return false;
  for (QWidget* w = QApplication::activeWindow(); w != nullptr; w = w->parentWidget())
    if (w == frame) return true;
  return false;
}

// Once the user has come to a window, its notification has done its job,
// and the next refusal is news again.
void TakeBackAnsweredNotices() {
  for (auto& [hwnd, state] : attention) {
    if (!state.shown || !CameForward(state.frame)) continue;
    CloseDesktopNotice(state.shown->id);
    state.shown.reset();
  }
}

void WatchFocus() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                   [](QWindow*) { TakeBackAnsweredNotices(); });
}

void Notify(HWND hwnd, const DesktopNotice& notice) {
  WindowAttention& state = attention[hwnd];
  if (state.shown && state.shown->notice == notice) return;  // already on the desktop
  const uint32_t replaces = state.shown ? state.shown->id : 0;
  state.shown = Shown{notice, 0};
  SendDesktopNotice(notice, replaces, [hwnd, notice](uint32_t id) {
    auto it = attention.find(hwnd);
    if (it == attention.end() || !it->second.shown || !(it->second.shown->notice == notice))
      return;  // superseded meanwhile
    if (id == 0) {
      it->second.shown.reset();  // nobody showed it: a later alert may try again
    } else {
      it->second.shown->id = id;
    }
  });
}

}  // namespace

void SetAttentionNotice(HWND hwnd, const char* summary, const char* body,
                        AttentionUrgency urgency) {
  attention[hwnd].next = DesktopNotice{{}, summary, body, urgency == AttentionUrgency::kCritical};
}

void FollowAttentionRequest(HWND hwnd, QWidget* frame, QWidget* comes_forward) {
  auto it = attention.find(hwnd);
  if (it == attention.end() || !it->second.next) return;
  WindowAttention& state = it->second;
  state.followed = *std::exchange(state.next, std::nullopt);
  state.followed->app_name = frame->windowTitle().toStdString();
  state.frame = comes_forward;
  WatchFocus();
  // A continuous alarm asks at every sample, faster than the desktop
  // answers: the follow-up already waiting serves the later requests too,
  // and reports the newest notice.
  if (state.checks > 0) return;
  ++state.checks;
  QTimer::singleShot(kComeForwardMs, qApp, [hwnd] {
    auto followed = attention.find(hwnd);
    if (followed == attention.end()) return;
    WindowAttention& done = followed->second;
    --done.checks;
    const std::optional<DesktopNotice> notice = std::exchange(done.followed, std::nullopt);
    if (notice && done.frame && !CameForward(done.frame)) Notify(hwnd, *notice);
  });
}

namespace test {

int PendingAttentionChecks() {
  int pending = 0;
  for (const auto& [hwnd, state] : attention) pending += state.checks;
  return pending;
}

}  // namespace test

}  // namespace win16
