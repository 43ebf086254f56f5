// The wire format is the kernel's `struct js_event`, in the machine's own
// byte order.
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
  if (partial_size_ > 0) {
    size_t take = std::min(size, kLinuxJsEventSize - partial_size_);
    std::memcpy(partial_ + partial_size_, data, take);
    partial_size_ += take;
    data += take;
    size -= take;
    if (partial_size_ < kLinuxJsEventSize) return;
    Apply(partial_);
    partial_size_ = 0;
  }
  for (; size >= kLinuxJsEventSize; data += kLinuxJsEventSize, size -= kLinuxJsEventSize) {
    Apply(data);
  }
  std::memcpy(partial_, data, size);
  partial_size_ = size;
}

void LinuxJsEventReader::Apply(const uint8_t* record) {
  js_event event;
  std::memcpy(&event, record, sizeof event);
  switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_AXIS:
      if (event.number == 0) {
        position_.x = RescaleAxis(event.value);
        x_known_ = true;
      } else if (event.number == 1) {
        position_.y = RescaleAxis(event.value);
      }
      break;
    case JS_EVENT_BUTTON:
      if (event.number < kLinuxJsButtons) {
        WORD bit = static_cast<WORD>(1u << event.number);
        position_.buttons =
            static_cast<WORD>(event.value ? (position_.buttons | bit) : (position_.buttons & ~bit));
      }
      break;
    default:
      break;
  }
}

WIN16_HOT std::optional<JoyPosition> LinuxJsEventReader::Position() const {
  if (!x_known_) return std::nullopt;
  return position_;
}

void LinuxJsEventReader::Reset() { *this = LinuxJsEventReader(); }

}  // namespace win16
