// The alarm's levels a new user starts with on the processor's sensor: from
// the limits its chip publishes, so the alarm works from the first start.
// No settings file here; the caller decides when these apply.
#pragma once

#include <cstdint>
#include <optional>

struct AlarmLevels {
  int16_t level2;  // degrees Fahrenheit, as the monitor state keeps them
  int16_t level1;
  int16_t normal;
};

// Level 1 at the chip's max when that is below its critical limit, else
// 15 °C below critical; Level 2 5 °C below critical, else 10 °C above max;
// Normal 20 °C below Level 1, so the levels are in the order the Configure
// dialog takes. A max within 5 °C of critical would put Level 1 at or above
// Level 2: then Level 1 is 15 °C below critical too. Nullopt when the chip
// gives neither limit. Limits in millidegrees Celsius.
std::optional<AlarmLevels> LevelsFromChipLimits(std::optional<int32_t> max_millicelsius,
                                                std::optional<int32_t> critical_millicelsius);
