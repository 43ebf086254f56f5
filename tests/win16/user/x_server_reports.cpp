/*
 * Fills in xcb event and error structures by hand and passes them to the native event filters of
 * the application's event dispatcher, so no X connection is involved.
 */
#include "x_server_reports.h"

#include <xcb/xproto.h>

#include <QAbstractEventDispatcher>
#include <QByteArray>

namespace {

constexpr uint8_t kSentFlag = 0x80;

bool Filter(void* message) {
  // Null until an application object has set up a dispatcher; the report then counts as not taken.
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  qintptr result = 0;
  return dispatcher != nullptr &&
         dispatcher->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), message, &result);
}

}  // namespace

bool ReportDestroyed(QWidget* top, bool sent_by_a_client) {
  xcb_destroy_notify_event_t event{};
  event.response_type = XCB_DESTROY_NOTIFY | (sent_by_a_client ? kSentFlag : 0);
  event.event = static_cast<xcb_window_t>(top->internalWinId());
  event.window = event.event;
  return Filter(&event);
}

bool ReportBadWindow(WId id) {
  xcb_generic_error_t error{};
  // Response type 0 marks an error rather than an event.
  error.response_type = 0;
  error.error_code = XCB_WINDOW;
  error.resource_id = static_cast<uint32_t>(id);
  error.major_code = XCB_MAP_WINDOW;
  return Filter(&error);
}
