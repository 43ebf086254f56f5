// The wire format is the kernel's `struct js_event`, in the machine's own
// byte order. Every decision is made a whole record or a stop at a time,
// so it comes out the same however the stream is cut into reads.
#include "win16/mmsystem/joystick/linux_js/linux_js_event_reader.h"

#include <linux/joystick.h>

#include <algorithm>
#include <cstring>

#include "win16/hot.h"

namespace win16 {

static_assert(sizeof(js_event) == kLinuxJsEventSize);

namespace {

constexpr int kLinuxJsButtons = 4;

WORD RescaleAxis(int16_t value) { return static_cast<WORD>(static_cast<int32_t>(value) + 32768); }

}  // namespace

WIN16_HOT void LinuxJsEventReader::Feed(const uint8_t* data, size_t size) {
  while (size > 0) {
    const size_t take = std::min(size, kLinuxJsEventSize - filled_);
    std::memcpy(record_ + filled_, data, take);
    filled_ += take;
    data += take;
    size -= take;
    if (filled_ == kLinuxJsEventSize) {
      Apply(record_);
      filled_ = 0;
    }
  }
}

void LinuxJsEventReader::CaughtUp() {
  if (filled_ == 0) {
    stopped_ = read_;
    return;
  }
  filled_ = 0;
  read_ = stopped_;
}

// Takes axes 0 and 1 and the first buttons, up or down, either maybe
// flagged as part of the state reported at open; a button neither up nor
// down is no event.
WIN16_HOT void LinuxJsEventReader::Apply(const uint8_t* record) {
  js_event event;
  std::memcpy(&event, record, sizeof event);
  JoyPosition& position = read_.position;
  switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_AXIS:
      if (event.number == 0) {
        position.x = RescaleAxis(event.value);
        read_.x_known = true;
      } else if (event.number == 1) {
        position.y = RescaleAxis(event.value);
      }
      break;
    case JS_EVENT_BUTTON:
      if (event.value != 0 && event.value != 1) break;
      if (event.number < kLinuxJsButtons) {
        const WORD bit = static_cast<WORD>(1u << event.number);
        position.buttons =
            static_cast<WORD>(event.value ? (position.buttons | bit) : (position.buttons & ~bit));
      }
      break;
    default:
      break;
  }
}

WIN16_HOT std::optional<JoyPosition> LinuxJsEventReader::Position() const {
  if (!stopped_.x_known) return std::nullopt;
  return stopped_.position;
}

void LinuxJsEventReader::Reset() { *this = LinuxJsEventReader(); }

}  // namespace win16
