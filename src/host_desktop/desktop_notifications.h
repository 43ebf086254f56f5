// The freedesktop notification service on the session bus, as the
// attention requests use it. Nothing here waits: the bus is asked whether it
// answers before it is connected to (host_desktop/session_bus.h), and every call
// is answered later or not at all. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace host_desktop {

struct DesktopNotice {
  std::string app_name;  // who is speaking: the window's title
  std::string summary;
  std::string body;
  bool critical = false;
  // What clicking the notification does, for services that show it; empty:
  // clicking it does nothing of ours.
  std::string click_label;
  bool operator==(const DesktopNotice&) const = default;
};

// Sends `notice` without waiting, in place of notification `replaces`
// (0: a new one). `done` gets the id the service gave, or 0 when there is
// no session bus, no notification service, the service refused, or it did
// not answer in D-Bus's usual time.
void SendDesktopNotice(const DesktopNotice& notice, uint32_t replaces,
                       std::function<void(uint32_t id)> done);

// Takes a notification back from the desktop; nothing happens for 0.
void CloseDesktopNotice(uint32_t id);

// What the service says of notifications, ours or not: a caller matches the
// ids it was given.
struct DesktopNoticeEvents {
  // The user clicked notification `id`, with the activation token the
  // service gave for the click, or "" when it gave none.
  std::function<void(uint32_t id, const std::string& token)> clicked;
  // Notification `id` has left the desktop (expired, dismissed, closed).
  std::function<void(uint32_t id)> closed;
};
void WatchDesktopNotices(DesktopNoticeEvents events);

}  // namespace host_desktop
