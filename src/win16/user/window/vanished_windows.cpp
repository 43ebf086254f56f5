/*
 * Relays the host desktop's notice to USER, delaying the reaction while a service holds the
 * thread.
 */
#include "win16/user/window/vanished_windows.h"

#include <QPointer>
#include <QWidget>
#include <utility>

#include "host_desktop/vanished_windows.h"
#include "win16/user/window/window.h"

namespace win16 {

void OnWindowVanished(QWidget* top, std::function<void()> react) {
  host_desktop::OnWindowVanished(top, [top = QPointer<QWidget>(top), react = std::move(react)] {
    // Never inside a hold (held_thread.cpp).
    WhenThreadFree([top, react] {
      // The widget may be deleted during the delay; its QPointer then reads null.
      if (top != nullptr) react();
    });
  });
}

}  // namespace win16
