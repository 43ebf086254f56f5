/*
 * Brings a window to the front on the user's behalf, passing along the token that came with the
 * click. Qt's own activation runs first, with the token in the environment. On the xcb platform a
 * window that already exists natively then gets the token as its startup id, and the window
 * manager is asked directly to activate it, provided a time can be read from the token.
 */
#include "host_desktop/window_activation.h"

#include <QtGui/qtguiglobal.h>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <optional>

#if QT_CONFIG(xcb) && defined(THERMEON_HAVE_XCB)
#include <xcb/xcb.h>
#define THERMEON_ACTIVATION_X11 1
#endif

namespace host_desktop {

namespace {

#ifdef THERMEON_ACTIVATION_X11

// The X server time a startup notification id carries after "_TIME".
std::optional<uint32_t> TimeOf(const std::string& id) {
  // The last "_TIME" counts, as the text before it may contain another: "a_TIME1_TIME4711" gives
  // 4711.
  const size_t at = id.rfind("_TIME");
  if (at == std::string::npos) return std::nullopt;
  const char* digits = id.c_str() + at + 5;
  char* end = nullptr;
  const unsigned long time = std::strtoul(digits, &end, 10);
  // Trailing text, as in "_TIME12x", voids the time; 0 is X's CurrentTime, which dates nothing.
  if (end == digits || *end != '\0' || time == 0 || time > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(time);
}

// Waits for the server's answer on each call, and creates the atom if the server lacks it.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)),
                      name),
      nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The click's startup id as the window's own, and an activation request
// dated with the click, from the application itself (source 1).
void ActivateOnX11(xcb_connection_t* connection, QWidget* window, const std::string& token) {
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t startup_id = Atom(connection, "_NET_STARTUP_ID");
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  if (startup_id != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, startup_id, utf8, 8,
                        static_cast<uint32_t>(token.size()), token.data());
  const std::optional<uint32_t> time = TimeOf(token);
  const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (time && active != XCB_ATOM_NONE && screen != nullptr) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = active;
    request.data.data32[0] = 1;
    request.data.data32[1] = *time;
    // Sent to the root window with the substructure masks, which is how a window manager receives
    // requests about other clients' windows.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
  }
  // xcb only queues requests; without this they could sit in its buffer.
  xcb_flush(connection);
}

xcb_connection_t* X11Connection() {
  // Other platforms may offer the X11 interface too (offscreen does, with
  // no connection): only the xcb platform's windows are X11 windows.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

#endif

}  // namespace

void ActivateForUser(QWidget* window, const std::string& token) {
  if (window == nullptr) return;
  if (!token.empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
  window->activateWindow();
  // Cleared even when no token was given, so neither a later activation nor a child process picks
  // up a stale one.
  qunsetenv("XDG_ACTIVATION_TOKEN");
#ifdef THERMEON_ACTIVATION_X11
  // winId() would create a native window for a widget that has none, hence the attribute test.
  if (xcb_connection_t* connection = X11Connection();
      connection != nullptr && !token.empty() && window->testAttribute(Qt::WA_WState_Created))
    ActivateOnX11(connection, window, token);
#endif
}

}  // namespace host_desktop
