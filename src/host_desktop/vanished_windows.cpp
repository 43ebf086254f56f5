// Implements OnWindowVanished over a native event filter, the one public
// way Qt shows the X events it does not act on.
#include "host_desktop/vanished_windows.h"

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(xcb) && defined(THERMEON_HAVE_XCB)
#include <xcb/xproto.h>
#define THERMEON_VANISHED_WINDOWS_X11 1
#endif

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace host_desktop {

#ifdef THERMEON_VANISHED_WINDOWS_X11

namespace {

constexpr uint8_t kErrorResponse = 0;  // an X error, rather than an event
constexpr uint8_t kSentFlag = 0x80;    // marks an event sent by a client

class VanishWatch : public QAbstractNativeEventFilter {
 public:
  void Watch(QWidget* top, std::function<void()> react) {
    std::erase_if(watched_, [](const Watched& w) { return w.top == nullptr; });
    watched_.push_back({top, std::move(react)});
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & ~kSentFlag;
    if (kind == kErrorResponse) {
      // Qt goes on drawing on, hiding and finally destroying the window it
      // thinks it has; every such request fails, and that is expected.
      const auto* error = static_cast<const xcb_generic_error_t*>(message);
      return std::find(gone_.begin(), gone_.end(), error->resource_id) != gone_.end();
    }
    // A sent event is anyone's word, not the server's.
    if (event->response_type != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    for (auto it = watched_.begin(); it != watched_.end(); ++it) {
      if (it->top == nullptr || it->top->internalWinId() != destroyed->window) continue;
      gone_.push_back(destroyed->window);
      RunLater(it->top, std::move(it->react));
      watched_.erase(it);
      break;
    }
    return false;
  }

 private:
  struct Watched {
    QPointer<QWidget> top;
    std::function<void()> react;
  };

  // Out of Qt's event handling.
  static void RunLater(QPointer<QWidget> top, std::function<void()> react) {
    if (top == nullptr) return;
    QTimer::singleShot(0, top.data(), std::move(react));
  }

  std::vector<Watched> watched_;
  std::vector<uint32_t> gone_;  // X ids of windows destroyed from outside
};

}  // namespace

void OnWindowVanished(QWidget* top, std::function<void()> react) {
  auto* app = QCoreApplication::instance();
  if (top == nullptr || app == nullptr) return;
  // Lives as long as the application it is installed in.
  static VanishWatch* watch = nullptr;
  if (watch == nullptr) {
    watch = new VanishWatch;
    app->installNativeEventFilter(watch);
  }
  watch->Watch(top, std::move(react));
}

#else

// Only an X11 desktop lets another program destroy a window of ours.
void OnWindowVanished(QWidget*, std::function<void()>) {}

#endif

}  // namespace host_desktop
