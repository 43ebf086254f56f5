#include "win16/mmsystem/joystick/linux_js/linux_js_event_reader.h"

#include <gtest/gtest.h>

#include "win16/mmsystem/joystick/joystick_test_support.h"

namespace {

using joytest::Axis;
using joytest::Event;
using joytest::Join;
using win16::JoyPosition;
using win16::LinuxJsEventReader;

struct ReaderCase {
  const char* name;
  std::vector<uint8_t> stream;
  std::optional<JoyPosition> expected;
};

// Every stream is fed whole, byte by byte and in every other cut, so a
// record split anywhere between two reads must come out the same; then the
// writer stops.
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
      {"records that cannot be events are skipped",
       Join({Axis(0, 10), Event(555, 0x04, 0), Event(555, 0x7F, 0), Event(555, JS_EVENT_INIT, 0),
             Event(555, 0x00, 0), Event(2, JS_EVENT_BUTTON, 1), Axis(64, 20)}),
       JoyPosition{32778, 32768, 0}},
      {"and events after them are taken",
       Join({Axis(0, 10), Event(555, 0x04, 0), Axis(1, 7), Event(-1, JS_EVENT_BUTTON, 0),
             Axis(0, 30)}),
       JoyPosition{32798, 32775, 0}},
      {"a stop inside a record drops it, with what came since the last stop",
       Join({Axis(0, 10), std::vector<uint8_t>{1, 2, 3}}), std::nullopt},
  };
  for (const ReaderCase& c : cases) {
    for (size_t cut = 1; cut <= c.stream.size() + 1; ++cut) {
      LinuxJsEventReader reader;
      for (size_t at = 0; at < c.stream.size(); at += cut) {
        reader.Feed(c.stream.data() + at, std::min(cut, c.stream.size() - at));
      }
      reader.CaughtUp();
      EXPECT_EQ(reader.Position(), c.expected) << c.name << ", reads of " << cut << " bytes";
    }
  }
}

// A record cut between two reads is completed; what was read counts once
// the writer stops.
TEST(LinuxJsEventReader, CompletesARecordSplitAcrossReads) {
  LinuxJsEventReader reader;
  std::vector<uint8_t> record = Axis(0, 1000);
  reader.Feed(record.data(), 5);
  reader.Feed(record.data() + 5, 3);
  EXPECT_EQ(reader.Position(), std::nullopt) << "counted before the writer stopped";
  reader.CaughtUp();
  ASSERT_TRUE(reader.Position());
  EXPECT_EQ(reader.Position()->x, 33768);
}

// Two writers on the FIFO: the first sends events, stops, and leaves after
// the first bytes of another, the second was already connected. Each count
// of bytes left behind, each way the stream is cut into reads; the reader
// catching up before the second writer speaks, or only after it; and two
// kinds of second writer: a joystick replayed with its clock, and a script
// that sends no time at all. Nothing read out of step is ever reported:
// the reading is the second writer's own, or the first's until then; and
// the second writer's next write after the stop is read in step.
TEST(LinuxJsEventReader, FindsItsStepAgainAfterAWriterLeavesMidRecord) {
  auto device = [] {
    std::vector<uint8_t> stream;
    uint32_t ms = 0x0123A000;
    const int16_t xs[] = {-800, -736, -672, 512, 600, -12000, 300};
    for (int16_t x : xs) {
      stream = Join({stream, Event(x, JS_EVENT_AXIS, 0, ms), Event(-x, JS_EVENT_AXIS, 1, ms + 1)});
      ms += 250;
    }
    return Join({Event(0, JS_EVENT_INIT | JS_EVENT_BUTTON, 0, ms), stream});
  };
  auto script = [] {
    std::vector<uint8_t> stream;
    for (int16_t x : {700, 710, 720, 730, 740, 300, 300, 300, 300, 300}) {
      stream = Join({stream, Axis(0, x)});
    }
    return stream;
  };
  const std::vector<uint8_t> first = Join({Axis(0, 5000), Axis(1, 5000), Axis(0, 9000)});
  const std::vector<uint8_t> next = Axis(0, -4000);
  const std::vector<uint8_t> second_writers[] = {device(), script()};
  for (const std::vector<uint8_t>& second : second_writers) {
    for (size_t left = 1; left < joytest::kRecordBytes; ++left) {
      const std::vector<uint8_t> torn = Axis(0, 4321);
      const std::vector<uint8_t> tail(torn.begin(), torn.begin() + left);
      for (bool stop_between : {false, true}) {
        for (size_t cut = 1; cut <= tail.size() + second.size(); ++cut) {
          SCOPED_TRACE(testing::Message() << left << " bytes left, reads of " << cut << " bytes"
                                          << (stop_between ? ", a stop between" : ""));
          LinuxJsEventReader reader;
          auto feed = [&](const std::vector<uint8_t>& bytes) {
            for (size_t at = 0; at < bytes.size(); at += cut) {
              reader.Feed(bytes.data() + at, std::min(cut, bytes.size() - at));
            }
          };
          feed(first);
          reader.CaughtUp();
          feed(tail);
          if (stop_between) reader.CaughtUp();
          feed(second);
          reader.CaughtUp();
          ASSERT_TRUE(reader.Position());
          // With a stop between, the tail alone was dropped and the second
          // writer read in step; without, its words were read shifted and
          // none of them is taken.
          EXPECT_EQ(reader.Position()->x, 32768 + (stop_between ? 300 : 9000));
          feed(next);
          reader.CaughtUp();
          ASSERT_TRUE(reader.Position());
          EXPECT_EQ(reader.Position()->x, 32768 - 4000);
        }
      }
    }
  }
}

// A shift that makes events of other events (here the second writer's
// values, read a byte late, look like events of axis 0) is never taken:
// the stop after it drops the stray byte and keeps the last reading, and
// the next write is read in step.
TEST(LinuxJsEventReader, AStopInsideARecordKeepsTheLastReadingAndPutsTheReaderBackInStep) {
  LinuxJsEventReader reader;
  std::vector<uint8_t> start = Axis(0, 100);
  reader.Feed(start.data(), start.size());
  reader.CaughtUp();
  const uint8_t stray = 0x55;
  reader.Feed(&stray, 1);
  for (int16_t x : {600, 610, 620, 630}) {
    std::vector<uint8_t> burst = Join({Axis(0, x), Axis(0, static_cast<int16_t>(x + 1))});
    reader.Feed(burst.data(), burst.size());
    reader.CaughtUp();
    ASSERT_TRUE(reader.Position());
    EXPECT_EQ(reader.Position()->x, 32768 + (x == 600 ? 100 : x + 1)) << "after the burst of " << x;
  }
}

TEST(LinuxJsEventReader, ResetForgetsThePositionAndHalfARecord) {
  LinuxJsEventReader reader;
  std::vector<uint8_t> stream = Join({Axis(0, 1000), Axis(0, 2000)});
  reader.Feed(stream.data(), 8);
  reader.CaughtUp();
  reader.Feed(stream.data() + 8, 4);  // half of the next
  reader.Reset();
  EXPECT_EQ(reader.Position(), std::nullopt);
  // A fresh record after the reset must not be read as the old tail.
  std::vector<uint8_t> fresh = Axis(0, -2000);
  reader.Feed(fresh.data(), fresh.size());
  reader.CaughtUp();
  ASSERT_TRUE(reader.Position());
  EXPECT_EQ(reader.Position()->x, 30768);
}

}  // namespace
