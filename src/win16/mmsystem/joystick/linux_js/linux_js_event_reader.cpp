// The wire format is the kernel's `struct js_event`, in the machine's own
// byte order. Decisions about boundaries wait for the bytes they need, so
// they come out the same however the stream is cut into reads.
#include "win16/mmsystem/joystick/linux_js/linux_js_event_reader.h"

#include <linux/joystick.h>

#include <algorithm>
#include <cstring>

#include "win16/hot.h"

namespace win16 {

static_assert(sizeof(js_event) == kLinuxJsEventSize);

namespace {

constexpr int kLinuxJsButtons = 4;
// The joystick device numbers axes below the input layer's count of them.
constexpr uint8_t kLinuxJsMaxAxes = 64;

WORD RescaleAxis(int16_t value) { return static_cast<WORD>(static_cast<int32_t>(value) + 32768); }

js_event LinuxJsRecord(const uint8_t* bytes) {
  js_event event;
  std::memcpy(&event, bytes, sizeof event);
  return event;
}

// What the kernel can send: an axis it has, or a button up or down, either
// maybe flagged as part of the state reported at open.
WIN16_HOT bool LinuxJsIsEvent(const uint8_t* bytes) {
  js_event event = LinuxJsRecord(bytes);
  switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_AXIS:
      return event.number < kLinuxJsMaxAxes;
    case JS_EVENT_BUTTON:
      return event.value == 0 || event.value == 1;
    default:
      return false;
  }
}

}  // namespace

WIN16_HOT void LinuxJsEventReader::Feed(const uint8_t* data, size_t size) {
  fed_since_stop_ = fed_since_stop_ || size > 0;
  while (size > 0) {
    size_t take = std::min(size, sizeof stage_ - staged_);
    std::memcpy(stage_ + staged_, data, take);
    staged_ += take;
    data += take;
    size -= take;
    Consume(Decode(false));
  }
}

void LinuxJsEventReader::CaughtUp() {
  Consume(Decode(true));  // leaves less than a record
  if (!fed_since_stop_) return;
  fed_since_stop_ = false;
  if (staged_ == 0) {
    stops_left_over_ = 0;
  } else if (++stops_left_over_ >= 2) {
    // Bytes over at every stop: the records are shifted, and what is left
    // is the head of a record read at the wrong place. The next byte
    // begins a record. (Once, it may be half a record a writer sends in two
    // writes.)
    staged_ = 0;
    stops_left_over_ = 0;
  }
}

WIN16_HOT size_t LinuxJsEventReader::Decode(bool caught_up) {
  size_t at = 0;
  while (staged_ - at >= kLinuxJsEventSize) {
    if (LinuxJsIsEvent(stage_ + at)) {
      Apply(stage_ + at);
      at += kLinuxJsEventSize;
      continue;
    }
    size_t next = NextBoundary(at, caught_up);
    if (next == at) break;  // waits for the bytes the choice needs
    at = next;
  }
  return at;
}

size_t LinuxJsEventReader::NextBoundary(size_t after, bool caught_up) const {
  if (caught_up) {
    // The stream ends where the writer stopped, at a boundary; so the next
    // one is a whole number of records before the end.
    return after + 1 + (staged_ - after - 1) % kLinuxJsEventSize;
  }
  if (staged_ - after < kLinuxJsEventSize * (1 + kConfirmingEvents)) return after;
  size_t best = after + kLinuxJsEventSize;  // none better: the record is skipped whole
  size_t most = 0;
  for (size_t at = after + 1; at <= after + kLinuxJsEventSize; ++at) {
    size_t events = EventsInARow(at);
    if (events > most) {
      best = at;
      most = events;
    }
  }
  return best;
}

size_t LinuxJsEventReader::EventsInARow(size_t at) const {
  size_t events = 0;
  while (events < kConfirmingEvents && at + kLinuxJsEventSize <= staged_ &&
         LinuxJsIsEvent(stage_ + at)) {
    ++events;
    at += kLinuxJsEventSize;
  }
  return events;
}

WIN16_HOT void LinuxJsEventReader::Consume(size_t used) {
  std::memmove(stage_, stage_ + used, staged_ - used);
  staged_ -= used;
}

WIN16_HOT void LinuxJsEventReader::Apply(const uint8_t* record) {
  js_event event = LinuxJsRecord(record);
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
