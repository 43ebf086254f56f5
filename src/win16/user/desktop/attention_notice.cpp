// The notices behind attention requests, and the notification sent when
// the desktop refuses to bring a window forward. At most one notification
// per window is ever on the desktop: the next is sent only once the service
// has given the id of the last, which it then replaces, and one taken back
// before its id came is closed when the id comes. Clicking it brings the
// window forward and closes it.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "host_desktop/desktop_notifications.h"
#include "win16/user/attention.h"
#include "win16/user/desktop/attention_followup.h"
#include "win16/user/desktop/come_forward.h"
#include "win16/user/top_level.h"
#include "win16/user/window/user_watch.h"

namespace win16 {

namespace {

// Long enough for a window manager to grant or refuse an activation, which
// reaches the program as a focus change a few milliseconds later.
constexpr int kComeForwardMs = 500;

struct Shown {
  host_desktop::DesktopNotice notice;
  uint32_t id = 0;          // 0 until the service answers, or once it closed it
  bool answered = false;    // the service has answered for it
  bool taken_back = false;  // no longer wanted: close it as soon as its id comes
};

struct WindowAttention {
  QPointer<QWidget> frame;  // what has the focus once the window came forward
  std::optional<host_desktop::DesktopNotice> next;      // for the next SetActiveWindow
  std::optional<host_desktop::DesktopNotice> followed;  // the newest request a follow-up waits on
  std::optional<Shown> shown;                           // ours on the desktop, or on its way there
  std::optional<host_desktop::DesktopNotice> queued;    // to send once `shown` has its answer
  int checks = 0;                                       // follow-ups still waiting: 0 or 1
  bool watched = false;                                 // its going takes the notification back
};

std::map<HWND, WindowAttention> attention;

// The window, or a dialog it owns, has the keyboard focus.
bool CameForward(const QWidget* frame) {
  if (frame == nullptr) return false;
  for (QWidget* w = QApplication::activeWindow(); w != nullptr; w = w->parentWidget())
    if (w == frame) return true;
  return false;
}

// The notification is no longer wanted: closed now, or once its id comes.
void TakeBack(WindowAttention& state) {
  state.queued.reset();
  if (!state.shown) return;
  if (!state.shown->answered) {
    state.shown->taken_back = true;
    return;
  }
  host_desktop::CloseDesktopNotice(state.shown->id);
  state.shown.reset();
}

// Once the user has come to a window, its notification has done its job,
// and the next refusal is news again.
void TakeBackAnsweredNotices() {
  for (auto& [hwnd, state] : attention)
    if (state.shown && CameForward(state.frame)) TakeBack(state);
}

void Notify(HWND hwnd, const host_desktop::DesktopNotice& notice);

// The service's answer for the notification `hwnd` sent last.
void Answered(HWND hwnd, uint32_t id) {
  auto it = attention.find(hwnd);
  if (it == attention.end() || !it->second.shown) {
    host_desktop::CloseDesktopNotice(id);  // the window went meanwhile
    return;
  }
  WindowAttention& state = it->second;
  Shown& shown = *state.shown;
  shown.answered = true;
  shown.id = id;
  if (shown.taken_back) {
    host_desktop::CloseDesktopNotice(id);
    state.shown.reset();
  } else if (id == 0) {
    state.shown.reset();  // nobody showed it: a later alert may try again
  }
  if (std::optional<host_desktop::DesktopNotice> queued = std::exchange(state.queued, std::nullopt))
    Notify(hwnd, *queued);
}

void Notify(HWND hwnd, const host_desktop::DesktopNotice& notice) {
  WindowAttention& state = attention[hwnd];
  if (state.shown && !state.shown->answered) {
    // Sent before the id came, it would stack a second one on the desktop.
    if (state.shown->notice == notice && !state.shown->taken_back) {
      state.queued.reset();
    } else {
      state.queued = notice;
    }
    return;
  }
  if (state.shown && state.shown->notice == notice) return;  // already on the desktop
  const uint32_t replaces = state.shown ? state.shown->id : 0;
  state.shown = Shown{notice};
  host_desktop::SendDesktopNotice(notice, replaces, [hwnd](uint32_t id) { Answered(hwnd, id); });
}

void OnClicked(uint32_t id, const std::string& token) {
  for (auto& [hwnd, state] : attention) {
    if (!state.shown || state.shown->id != id || id == 0) continue;
    BringForwardForUser(hwnd, token);
    TakeBack(state);
    return;
  }
}

void OnClosed(uint32_t id) {
  for (auto& [hwnd, state] : attention) {
    // Gone from the desktop; the same notice is not sent again, a new one
    // is sent as new.
    if (state.shown && state.shown->answered && state.shown->id == id && id != 0)
      state.shown->id = 0;
  }
}

void Watch() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                   [](QWindow*) { TakeBackAnsweredNotices(); });
  host_desktop::WatchDesktopNotices({OnClicked, OnClosed});
}

// The notice as the window's own: who speaks, and what clicking it does.
void AddressFrom(host_desktop::DesktopNotice& notice, const QWidget* frame) {
  notice.app_name = frame->windowTitle().toStdString();
  notice.click_label = "Show " + notice.app_name;
}

// A window that goes takes its notification with it.
void TakeBackWhenGone(HWND hwnd, WindowAttention& state, QWidget* frame) {
  if (state.watched) return;
  state.watched = true;
  QObject::connect(frame, &QObject::destroyed, qApp, [hwnd] {
    auto gone = attention.find(hwnd);
    if (gone == attention.end()) return;
    TakeBack(gone->second);
    if (!gone->second.shown) attention.erase(gone);
  });
}

}  // namespace

void SetAttentionNotice(HWND hwnd, const char* summary, const char* body,
                        AttentionUrgency urgency) {
  attention[hwnd].next =
      host_desktop::DesktopNotice{{}, summary, body, urgency == AttentionUrgency::kCritical, {}};
}

void ShowAttentionNotice(HWND hwnd, const char* summary, const char* body,
                         AttentionUrgency urgency) {
  QWidget* frame = TopLevelOf(hwnd);
  if (frame == nullptr) return;
  WindowAttention& state = attention[hwnd];
  host_desktop::DesktopNotice notice{{}, summary, body, urgency == AttentionUrgency::kCritical, {}};
  AddressFrom(notice, frame);
  TakeBackWhenGone(hwnd, state, frame);
  // Its job is done once the user has come to the window, as a refused
  // activation's is.
  if (!state.frame) state.frame = frame;
  Watch();
  Notify(hwnd, notice);
}

void FollowAttentionRequest(HWND hwnd, QWidget* frame, QWidget* comes_forward) {
  auto it = attention.find(hwnd);
  if (it == attention.end() || !it->second.next) return;
  WindowAttention& state = it->second;
  state.followed = *std::exchange(state.next, std::nullopt);
  AddressFrom(*state.followed, frame);
  TakeBackWhenGone(hwnd, state, frame);
  state.frame = comes_forward;
  Watch();
  // A continuous alarm asks at every sample, faster than the desktop
  // answers: the follow-up already waiting serves the later requests too,
  // and reports the newest notice.
  if (state.checks > 0) return;
  ++state.checks;
  if (auto* watcher = CurrentUserWatcher()) watcher->AttentionFollowUpBegun(hwnd);
  QTimer::singleShot(kComeForwardMs, qApp, [hwnd] {
    if (auto* watcher = CurrentUserWatcher()) watcher->AttentionFollowUpEnded(hwnd);
    auto followed = attention.find(hwnd);
    if (followed == attention.end()) return;
    WindowAttention& done = followed->second;
    --done.checks;
    const std::optional<host_desktop::DesktopNotice> notice =
        std::exchange(done.followed, std::nullopt);
    if (notice && done.frame && !CameForward(done.frame)) Notify(hwnd, *notice);
  });
}

}  // namespace win16
