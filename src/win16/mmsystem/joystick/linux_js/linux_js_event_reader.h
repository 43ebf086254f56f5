// Decodes the Linux joystick device's stream of `struct js_event` records
// into joystick 1's position. Pure byte handling: no files, no threads, so
// it builds alone for the fuzzer. It does not open or read the device.
//
// A stream can fall out of step with its records: a FIFO writer that leaves
// halfway through a record while the next writer is already connected
// shifts everything that follows. The reader finds the boundaries again. A
// record that cannot be an event is never taken, and the next boundary is
// looked for where the most events in a row begin. Writers send whole
// records, so where a writer stopped is a boundary too: a boundary looked
// for is found a whole number of records before the stop, and bytes left
// over at two stops in a row are dropped.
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
  // buttons are skipped.
  void Feed(const uint8_t* data, size_t size);

  // Everything the writer has sent so far has been fed: the stream stopped
  // at the end of a write, which is the end of a record. Decides what waited
  // for more bytes.
  void CaughtUp();

  // The position, once axis 0 has been reported; nullopt before that.
  std::optional<JoyPosition> Position() const;

  // Forgets everything, including half a record: the device went away, and
  // whatever it sends when it comes back starts afresh.
  void Reset();

 private:
  // Bytes a decision may wait for: the next boundary is chosen among the
  // eight offsets after a record that is no event, by the events in a row
  // that start at each, up to four.
  static constexpr size_t kConfirmingEvents = 4;
  static constexpr size_t kStageSize = 32 * kLinuxJsEventSize;

  size_t Decode(bool caught_up);
  size_t NextBoundary(size_t after, bool caught_up) const;
  size_t EventsInARow(size_t at) const;
  void Consume(size_t used);
  void Apply(const uint8_t* record);

  uint8_t stage_[kStageSize] = {};  // bytes fed and not yet decoded
  size_t staged_ = 0;
  int stops_left_over_ = 0;  // stops in a row that left bytes over
  bool fed_since_stop_ = false;
  bool x_known_ = false;
  JoyPosition position_;
};

}  // namespace win16
