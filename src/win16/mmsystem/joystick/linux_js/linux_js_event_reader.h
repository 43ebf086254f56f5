// Decodes the Linux joystick device's stream of `struct js_event` records
// into joystick 1's position. Pure byte handling: no files, no threads, so
// it builds alone for the fuzzer. It does not open or read the device.
//
// The device never tears a record, and a FIFO writer that sends whole
// records never does either: where the stream stops (the pipe drained) is
// a record boundary. Bytes over at a stop mean a writer left in mid-record
// while another was connected, which shifts what follows: they are
// dropped, so the next write is read in step, and nothing read since the
// last clean stop is believed, as it may have been read out of step.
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
  // between two reads is completed by the next call, and the position after
  // a stream does not depend on how it was cut. Axis 0 becomes X and axis 1
  // Y, each rescaled from -32768..32767 to 0..65535; buttons 0..3 set bits
  // 0..3; init events count as the state they report; other axes and
  // buttons, and records that cannot be events, are skipped.
  void Feed(const uint8_t* data, size_t size);

  // Everything the writer has sent so far has been fed: the stream stopped
  // at the end of a write, which is the end of a record. What was read
  // since the last stop counts from now on, unless the stop fell inside a
  // record.
  void CaughtUp();

  // The position at the last clean stop, once axis 0 has been reported;
  // nullopt before that.
  std::optional<JoyPosition> Position() const;

  // Forgets everything, including half a record: the device went away, and
  // whatever it sends when it comes back starts afresh.
  void Reset();

 private:
  struct State {
    JoyPosition position;
    bool x_known = false;
  };

  void Apply(const uint8_t* record);

  uint8_t record_[kLinuxJsEventSize] = {};  // the record being completed
  size_t filled_ = 0;
  State read_;     // everything read, up to the last whole record
  State stopped_;  // as it was at the last clean stop
};

}  // namespace win16
