/*
 * Checks how a stream of js_event bytes becomes a joystick position. The tests build records with
 * the support helpers, push the bytes through Feed and compare what Position then gives. An axis
 * value v comes out as v + 32768, so -32768..32767 maps to 0..65535, and a pressed button n from 0
 * to 3 sets bit n of the mask. The reader carries an unfinished record from one Feed to the next
 * until Reset drops it.
 */
#include "win16/mmsystem/joystick/linux_js/linux_js_event_reader.h"

#include <gtest/gtest.h>

#include "win16/joystick/joystick_test_support.h"

namespace {

using joytest::Axis;
using joytest::Event;
using joytest::Join;
using win16::JoyPosition;
using win16::LinuxJsEventReader;

struct ReaderCase {
  const char* name;
  std::vector<uint8_t> stream;
  // No value until X has been reported; after that an unreported Y reads as the centre, 32768.
  std::optional<JoyPosition> expected;
};

// Every stream is fed whole, byte by byte and in every other cut, so a
// record split anywhere between two reads must come out the same.
TEST(LinuxJsEventReader, DecodesStreamsWhateverTheCut) {
  const ReaderCase cases[] = {
      {"nothing yet", {}, std::nullopt},
      {"axis 0 at both ends and the middle", Join({Axis(0, -32768), Axis(0, 32767), Axis(0, 0)}),
       JoyPosition{32768, 32768, 0}},
      {"lowest X", Axis(0, -32768), JoyPosition{0, 32768, 0}},
      {"highest X", Axis(0, 32767), JoyPosition{65535, 32768, 0}},
      {"axis 1 is Y", Join({Axis(0, 100), Axis(1, -100)}), JoyPosition{32868, 32668, 0}},
      {"Y alone is no position", Axis(1, 5), std::nullopt},
      {"init events report the state",
       Join({Event(-16384, JS_EVENT_INIT | JS_EVENT_AXIS, 0),
             Event(1, JS_EVENT_INIT | JS_EVENT_BUTTON, 2)}),
       JoyPosition{16384, 32768, 4}},
      {"buttons press and release",
       Join({Axis(0, 0), Event(1, JS_EVENT_BUTTON, 0), Event(1, JS_EVENT_BUTTON, 3),
             Event(0, JS_EVENT_BUTTON, 0)}),
       JoyPosition{32768, 32768, 8}},
      {"other axes and buttons are skipped",
       Join({Axis(0, 10), Axis(2, 999), Axis(7, -999), Event(1, JS_EVENT_BUTTON, 4),
             Event(1, JS_EVENT_BUTTON, 200)}),
       JoyPosition{32778, 32768, 0}},
      {"unknown types are skipped",
       Join({Axis(0, 10), Event(555, 0x04, 0), Event(555, 0x7F, 0), Event(555, JS_EVENT_INIT, 0),
             Event(555, 0x00, 0)}),
       JoyPosition{32778, 32768, 0}},
      {"a trailing half record waits", Join({Axis(0, 10), std::vector<uint8_t>{1, 2, 3}}),
       JoyPosition{32778, 32768, 0}},
  };
  for (const ReaderCase& c : cases) {
    // An 8-byte record is fed in cuts of 1 to 9, and a cut of 3 gives reads of 3, 3 and 2 bytes.
    // The + 1 lets an empty stream run once too, with no Feed at all.
    for (size_t cut = 1; cut <= c.stream.size() + 1; ++cut) {
      LinuxJsEventReader reader;
      for (size_t at = 0; at < c.stream.size(); at += cut) {
        reader.Feed(c.stream.data() + at, std::min(cut, c.stream.size() - at));
      }
      EXPECT_EQ(reader.Position(), c.expected) << c.name << ", reads of " << cut << " bytes";
    }
  }
}

TEST(LinuxJsEventReader, CompletesARecordSplitAcrossReads) {
  LinuxJsEventReader reader;
  std::vector<uint8_t> record = Axis(0, 1000);
  // Five bytes hold the time and half of the 16-bit value, so nothing may be decoded yet.
  reader.Feed(record.data(), 5);
  EXPECT_EQ(reader.Position(), std::nullopt);
  reader.Feed(record.data() + 5, 3);
  ASSERT_TRUE(reader.Position());
  EXPECT_EQ(reader.Position()->x, 33768);
}

TEST(LinuxJsEventReader, ResetForgetsThePositionAndHalfARecord) {
  LinuxJsEventReader reader;
  std::vector<uint8_t> stream = Join({Axis(0, 1000), Axis(0, 2000)});
  reader.Feed(stream.data(), 12);  // one record and half of the next
  // If the four leftover bytes survived, the fresh record's zero time would fill the old record up
  // as type 0, and no position would appear below.
  reader.Reset();
  EXPECT_EQ(reader.Position(), std::nullopt);
  // A fresh record after the reset must not be read as the old tail.
  std::vector<uint8_t> fresh = Axis(0, -2000);
  reader.Feed(fresh.data(), fresh.size());
  ASSERT_TRUE(reader.Position());
  EXPECT_EQ(reader.Position()->x, 30768);
}

}  // namespace
