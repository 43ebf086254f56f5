// Decodes the Linux joystick device's stream of `struct js_event` records
// into joystick 1's position. Pure byte handling: no files, no threads, so
// it builds alone for the fuzzer. It does not open or read the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

// Size of one record on the wire (time, value, type, number).
inline constexpr size_t kLinuxJsEventSize = 8;

class LinuxJsEventReader {
 public:
  // Takes the next bytes read from the device, in any split: a record cut
  // between two reads is completed by the next call. Axis 0 becomes X and
  // axis 1 Y, each rescaled from -32768..32767 to 0..65535; buttons 0..3
  // set bits 0..3; init events count as the state they report; other axes,
  // buttons and unknown event types are skipped.
  void Feed(const uint8_t* data, size_t size);

  // The position, once axis 0 has been reported; nullopt before that.
  std::optional<JoyPosition> Position() const;

  // Forgets everything, including half a record: the device went away, and
  // whatever it sends when it comes back starts afresh.
  void Reset();

 private:
  void Apply(const uint8_t* record);

  uint8_t partial_[kLinuxJsEventSize] = {};
  size_t partial_size_ = 0;
  bool x_known_ = false;
  JoyPosition position_;
};

}  // namespace win16
