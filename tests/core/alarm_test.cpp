/*
 * Feeds series of temperatures to CheckAlarms and compares the sounds, window activations and
 * announcements of each sample with tables. The settings, the temperature and the alarm's own
 * flags are globals, so a scenario starts from a reset, applies its setup and then carries its
 * state from sample to sample; the order of the steps is part of the test. A recording
 * implementation of the effects turns calls into words for the tables. The last two tests call
 * CheckAlarms directly, to sweep the readings and to look at the flags themselves.
 */
#include "core/alarm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/monitor_state.h"
#include "core/sample.h"

namespace {

// Writes what the alarm did during one sample as words: "cue1", "cue2",
// "exclamation", "hand", "activate1" or "activate2" (the level brought
// forward for), in call order; and apart from them the levels announced to
// screen readers, "1" or "2".
class RecordingEffects : public AlarmEffects {
 public:
  void PlayCue(int n) const override { Add(events_, "cue" + std::to_string(n)); }
  void MessageBeep(uint16_t type) const override {
    // An unknown type becomes "beep?", a word no table expects, so it fails any scenario that
    // compares effects.
    Add(events_, type == kAlarmBeepWarning ? "exclamation"
                 : type == kAlarmBeepAlarm ? "hand"
                                           : "beep?");
  }
  void SetActiveWindow(int level) const override {
    Add(events_, "activate" + std::to_string(level));
  }
  // A sound or activation already recorded in this sample adds "late", which breaks the match with
  // the expected "1" or "2". This relies on the events being taken after every sample; leftovers
  // would make later announcements look late.
  void AnnounceAlert(int level) const override {
    // Before the sound, which a wave cue makes wait for its whole length.
    if (!events_.empty()) Add(announced_, "late");
    Add(announced_, std::to_string(level));
  }

  // Hands the record over and empties it, so the next sample starts from nothing.
  std::string Take() { return std::exchange(events_, std::string()); }
  std::string TakeAnnounced() { return std::exchange(announced_, std::string()); }

 private:
  static void Add(std::string& record, const std::string& word) {
    if (!record.empty()) record += ' ';
    record += word;
  }
  // Mutable because the effects are const methods and still have to record.
  mutable std::string events_;
  mutable std::string announced_;
};

// A change made by `before` stays in force for the rest of the scenario, since nothing is reset
// between steps.
struct Step {
  int16_t temperature;
  const char* expected;                    // what this sample does, "" for nothing
  std::function<void()> before = nullptr;  // a change of settings before the sample
};

// `setup` is called without a check and must be set, unlike a step's `before`, which may be null.
struct Scenario {
  const char* name;
  std::function<void()> setup;
  std::vector<Step> steps;
};

// The re-arm points that the tables probe follow from these: 0.98 * 150 = 147 and 0.98 * 200 =
// 196.
void Levels150And200() {
  Level1 = 150;
  Level2 = 200;
}

// Which record of the effects a scenario's steps expect.
enum class Record { kEffects, kAnnounced };

// The reset comes before the setup, or it would wipe the scenario's settings. One recorder serves
// all the steps, and the traces name the scenario and the sample, counted from 0, in a failure.
void RunScenarios(const std::vector<Scenario>& scenarios, Record record = Record::kEffects) {
  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    ResetMonitorState();
    sc.setup();
    RecordingEffects effects;
    int index = 0;
    for (const auto& step : sc.steps) {
      SCOPED_TRACE("sample " + std::to_string(index++) + ": T=" + std::to_string(step.temperature));
      if (step.before) step.before();
      Temperature = step.temperature;
      CheckAlarms(effects);
      // Both records are emptied at every sample, though only the one chosen by `record` is
      // compared.
      const std::string announced = effects.TakeAnnounced();
      const std::string done = effects.Take();
      EXPECT_EQ(record == Record::kEffects ? done : announced, step.expected);
    }
  }
}

// A warning re-arms strictly below 147: after 147 a return to 150 stays silent, after 146 it
// sounds again.
TEST(AlarmTest, Level1FiresOnceAndRearmsBelowNinetyEightPercent) {
  RunScenarios({
      {"band entry, 147 keeps, 146 re-arms",
       Levels150And200,
       {{149, ""},
        {150, "exclamation activate1"},
        {160, ""},
        {170, ""},
        {147, ""},
        {146, ""},
        {150, "exclamation activate1"}}},
      {"147 is not below 147",
       Levels150And200,
       {{150, "exclamation activate1"}, {147, ""}, {150, ""}, {199, ""}}},
      {"AlertLow off: sound only",
       [] {
         Levels150And200();
         AlertLow = 0;
       },
       {{150, "exclamation"}, {146, ""}, {155, "exclamation"}}},
      {"activation re-arms with the sound",
       [] {
         // Sound and activation are remembered apart: the sound was given at 150, so switching
         // AlertLow on at 151 brings only the activation. Falling to 146 re-arms both.
         Levels150And200();
         AlertLow = 0;
       },
       {{150, "exclamation"},
        {151, "activate1", [] { AlertLow = 1; }},
        {152, ""},
        {146, ""},
        {150, "exclamation activate1"}}},
      {"wave cues",
       [] {
         Levels150And200();
         UseWaveFile = 1;
       },
       {{150, "cue1 activate1"}, {146, ""}, {199, "cue1 activate1"}, {200, "cue2 activate2"}}},
  });
}

// In the first scenario 195 re-arms Level 2 but gives no warning, because the one from 150 still
// stands: 195 is not below 147.
TEST(AlarmTest, Level2FiresOnceAndRearmsBelow196) {
  RunScenarios({
      {"after a Level 1 warning",
       Levels150And200,
       {{150, "exclamation activate1"},
        {200, "hand activate2"},
        {197, ""},
        {200, ""},
        {196, ""},
        {200, ""},
        {195, ""},
        {200, "hand activate2"},
        {32767, ""}}},
      {"AlertHigh off: sound only",
       [] {
         // Here Level 1 has not warned yet, so 195 does two things: it re-arms Level 2 and, being
         // inside the Level 1 band, gives the first warning.
         Levels150And200();
         AlertHigh = 0;
       },
       {{200, "hand"}, {250, ""}, {195, "exclamation activate1"}, {201, "hand"}}},
      {"wave cue 2",
       [] {
         Levels150And200();
         UseWaveFile = 1;
       },
       {{200, "cue2 activate2"}, {200, ""}, {195, "cue1 activate1"}, {200, "cue2 activate2"}}},
  });
}

// Only Level 2 repeats. The sample at 199 is silent because Level 1 was already given at 150, and
// 140 re-arms both levels.
TEST(AlarmTest, ContinuousRepeatsLevel2OnEverySample) {
  RunScenarios({
      {"beeps",
       [] {
         Levels150And200();
         Continuous = 1;
       },
       {{150, "exclamation activate1"},
        {200, "hand activate2"},
        {200, "hand activate2"},
        {230, "hand activate2"},
        {199, ""},
        {200, "hand activate2"},
        {140, ""},
        {150, "exclamation activate1"}}},
      {"cues, no activation",
       [] {
         Levels150And200();
         Continuous = 1;
         AlertHigh = 0;
         UseWaveFile = 1;
       },
       {{205, "cue2"}, {205, "cue2"}, {210, "cue2"}}},
      {"switched off again",
       [] {
         // The repeats still mark the alarm as given, so once Continuous is off the same
         // temperature is silent.
         Levels150And200();
         Continuous = 1;
       },
       {{200, "hand activate2"}, {200, "", [] { Continuous = 0; }}, {201, ""}}},
  });
}

TEST(AlarmTest, AnnouncesEachAlertOnceAsItBegins) {
  RunScenarios(
      {
          {"the warning, then the alarm, then both again after re-arming",
           Levels150And200,
           {{150, "1"}, {160, ""}, {200, "2"}, {200, ""}, {140, ""}, {150, "1"}, {200, "2"}}},
          {"a continuous alarm is announced when it begins, not at every repeat",
           [] {
             // Announcements follow the re-arm point even while the sound repeats: 201 after 199
             // is no news, as 199 is not below 196, but 200 after 150 is announced again.
             Levels150And200();
             Continuous = 1;
             UseWaveFile = 1;
           },
           {{205, "2"}, {205, ""}, {230, ""}, {199, "1"}, {201, ""}, {150, ""}, {200, "2"}}},
          {"without bringing the window forward",
           [] {
             Levels150And200();
             AlertLow = 0;
             AlertHigh = 0;
           },
           {{150, "1"}, {200, "2"}}},
          {"nothing while the alarm is off, and a continuous alarm resumed is no news",
           [] {
             // While off, nothing is marked as given, so the first sample after switching on is
             // announced. The second switch-off leaves that mark in place, and resuming adds
             // nothing.
             Levels150And200();
             Continuous = 1;
             DisableAlarm = 1;
           },
           {{200, ""},
            {200, "2", [] { DisableAlarm = 0; }},
            {200, "", [] { DisableAlarm = 1; }},
            {200, "", [] { DisableAlarm = 0; }}}},
      },
      Record::kAnnounced);
}

// A jump over the band does not count as a Level 1 warning, so falling back into it from 210 to
// 180 gives one, unless it was given on the way up.
TEST(AlarmTest, JumpsAcrossTheBand) {
  RunScenarios({
      {"140, 210, 180: Level 2 only, then the Level 1 warning",
       Levels150And200,
       {{140, ""}, {210, "hand activate2"}, {180, "exclamation activate1"}, {185, ""}}},
      {"fresh flags, 200 then 199",
       Levels150And200,
       {{200, "hand activate2"}, {199, "exclamation activate1"}}},
      {"warning given before the jump: falling back is silent",
       Levels150And200,
       {{150, "exclamation activate1"}, {210, "hand activate2"}, {180, ""}}},
      {"straight down from Level 2 re-arms both",
       Levels150And200,
       {{150, "exclamation activate1"}, {200, "hand activate2"}, {0, ""}, {200, "hand activate2"}}},
  });
}

// Switching the alarm off stops new alerts but neither clears nor sets the marks for alerts given;
// only a temperature below the re-arm point clears them.
TEST(AlarmTest, DisableAlarmSilencesButKeepsRearming) {
  auto off = [] { DisableAlarm = 1; };
  auto on = [] { DisableAlarm = 0; };
  RunScenarios({
      {"nothing while off",
       [] {
         Levels150And200();
         Continuous = 1;
         DisableAlarm = 1;
       },
       {{150, ""}, {200, ""}, {300, ""}, {180, ""}}},
      {"re-arming while off",
       Levels150And200,
       {{150, "exclamation activate1"},
        {200, "hand activate2"},
        {146, "", off},
        {150, "exclamation activate1", on},  // re-armed at 146 while off
        {200, "hand activate2"}}},
      {"re-enabled inside the band",
       [] {
         Levels150And200();
         DisableAlarm = 1;
       },
       {{160, ""}, {160, "exclamation activate1", on}, {160, ""}}},
      {"re-enabled above Level 2, armed",
       [] {
         Levels150And200();
         DisableAlarm = 1;
       },
       {{200, ""}, {200, "hand activate2", on}, {200, ""}}},
      {"re-enabled above Level 2, already given",
       Levels150And200,
       {{200, "hand activate2"}, {200, "", off}, {200, "", on}}},
      {"re-enabled above Level 2 with Continuous",
       [] {
         // With Continuous the mark does not matter, so the alarm sounds again at once when
         // switched back on.
         Levels150And200();
         Continuous = 1;
       },
       {{200, "hand activate2"}, {200, "", off}, {200, "hand activate2", on}}},
      {"any nonzero value is off",
       [] {
         Levels150And200();
         DisableAlarm = 2;
       },
       {{150, ""}, {200, ""}, {200, "", [] { DisableAlarm = -1; }}, {200, "hand activate2", on}}},
  });
}

// These settings count as on only when exactly 1, whereas DisableAlarm takes any nonzero value, as
// the scenario before this test shows.
TEST(AlarmTest, FlagsOtherThanOneCountAsOff) {
  RunScenarios({
      {"UseWaveFile 2 beeps",
       [] {
         Levels150And200();
         UseWaveFile = 2;
       },
       {{150, "exclamation activate1"}, {200, "hand activate2"}}},
      {"UseWaveFile -1 beeps",
       [] {
         Levels150And200();
         UseWaveFile = -1;
       },
       {{150, "exclamation activate1"}, {200, "hand activate2"}}},
      {"AlertLow and AlertHigh 2 do not activate",
       [] {
         Levels150And200();
         AlertLow = 2;
         AlertHigh = 2;
       },
       {{150, "exclamation"}, {200, "hand"}}},
      {"Continuous 2 does not repeat",
       [] {
         Levels150And200();
         Continuous = 2;
       },
       {{200, "hand activate2"}, {200, ""}}},
  });
}

TEST(AlarmTest, NegativeLevelsUseTheFloatingPointRearmPoint) {
  // At -10 the re-arm point is -9.8, so -10 itself re-arms and fires on every
  // sample, while -9 fires once.
  RunScenarios({
      {"Level 1 at -10",
       [] {
         Level1 = -10;
         Level2 = 10;
       },
       {{-10, "exclamation activate1"}, {-10, "exclamation activate1"}, {-9, ""}, {-9, ""}}},
      {"Level 2 at -10",
       [] {
         // Level 1 stays out of it: -10 and -9 are both at or above Level 2, so neither lies in
         // the warning band.
         Level1 = -20;
         Level2 = -10;
         AlertLow = 0;
       },
       {{-10, "hand activate2"}, {-10, "hand activate2"}, {-9, ""}}},
  });
}

TEST(AlarmTest, ExtremeLevelsDoNotOverflow) {
  RunScenarios({
      {"Level 2 at the top of the range",
       [] {
         // 0.98 * 32767 is 32111.66, so 32112 keeps Level 2 given and 32111 re-arms it. The last
         // step shows that by firing again.
         Level1 = 32000;
         Level2 = 32767;
         AlertLow = 0;
       },
       {{32767, "hand activate2"}, {32112, "exclamation"}, {32111, ""}, {32767, "hand activate2"}}},
  });
}

TEST(AlarmTest, DefaultLevelsNeverFireForAnyReading) {
  ResetMonitorState();
  RecordingEffects effects;
  int16_t digits[3];
  // The record is not taken inside the loop, so a single effect at any of the 1024 readings would
  // show in the check after it.
  for (int reading = 0; reading <= 1023; ++reading) {
    ProcessSample(reading << 6, digits);
    CheckAlarms(effects);
  }
  EXPECT_EQ(effects.Take(), "");
  EXPECT_EQ(SentAlert, 0);
  EXPECT_EQ(UserAlertedHigh, 0);
}

TEST(AlarmTest, FlagsAfterFiring) {
  ResetMonitorState();
  Levels150And200();
  RecordingEffects effects;
  Temperature = 150;
  CheckAlarms(effects);
  EXPECT_EQ(SentAlert, 1);
  EXPECT_EQ(UserAlertedLow, 1);
  EXPECT_EQ(UserAlertedHigh, 0);
  Temperature = 200;
  CheckAlarms(effects);
  EXPECT_EQ(SentAlert, 1);  // Level 2 leaves the Level 1 flags alone
  EXPECT_EQ(UserAlertedLow, 1);
  EXPECT_EQ(UserAlertedHigh, 1);
  Temperature = 195;
  // 195 is below 196 but not below 147, so only the Level 2 flag clears, and it does so with the
  // alarm off.
  DisableAlarm = 1;
  CheckAlarms(effects);
  EXPECT_EQ(UserAlertedHigh, 0);
  EXPECT_EQ(SentAlert, 1);
  // Below 147 both Level 1 flags clear together, the one for the sound and the one for the
  // activation.
  Temperature = 146;
  CheckAlarms(effects);
  EXPECT_EQ(SentAlert, 0);
  EXPECT_EQ(UserAlertedLow, 0);
}

}  // namespace
