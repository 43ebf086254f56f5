// The freedesktop notification service on the session bus, as the
// attention requests use it. GUI thread only. Internal to USER.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace win16 {

struct DesktopNotice {
  std::string app_name;  // who is speaking: the window's title
  std::string summary;
  std::string body;
  bool critical = false;
  bool operator==(const DesktopNotice&) const = default;
};

// Sends `notice` without waiting, in place of notification `replaces`
// (0: a new one). `done` gets the id the service gave, or 0 when there is
// no session bus or no notification service, or the service refused.
void SendDesktopNotice(const DesktopNotice& notice, uint32_t replaces,
                       std::function<void(uint32_t id)> done);

// Takes a notification back from the desktop; nothing happens for 0.
void CloseDesktopNotice(uint32_t id);

}  // namespace win16
