/*
 * Works in 64-bit millidegrees Celsius, so the offsets cannot overflow near the int32_t limits,
 * and converts to Fahrenheit only at the end.
 */
#include "core/chip_levels.h"

#include "core/temperature_units.h"

namespace {

constexpr int32_t kBelowCriticalForLevel1 = 15000;  // millidegrees
constexpr int32_t kBelowCriticalForLevel2 = 5000;
constexpr int32_t kAboveMaxForLevel2 = 10000;
constexpr int32_t kNormalBelowLevel1 = 20000;

int16_t Level(int64_t millicelsius) {
  return static_cast<int16_t>(FahrenheitLevelForMillicelsius(millicelsius));
}

}  // namespace

std::optional<AlarmLevels> LevelsFromChipLimits(std::optional<int32_t> max_millicelsius,
                                                std::optional<int32_t> critical_millicelsius) {
  if (!max_millicelsius && !critical_millicelsius) return std::nullopt;
  const std::optional<int32_t>& max = max_millicelsius;
  const std::optional<int32_t>& critical = critical_millicelsius;
  const int64_t level2 =
      critical ? int64_t{*critical} - kBelowCriticalForLevel2 : int64_t{*max} + kAboveMaxForLevel2;
  int64_t level1 = max && (!critical || *max < *critical)
                       ? int64_t{*max}
                       : int64_t{*critical} - kBelowCriticalForLevel1;
  // Critical is always present here, as max alone puts Level 2 above Level 1. Max 98000 with
  // critical 100000 gives 98000 against 95000, so Level 1 drops to 85000: 185 and 203 °F.
  if (level1 >= level2) level1 = int64_t{*critical} - kBelowCriticalForLevel1;
  return AlarmLevels{Level(level2), Level(level1), Level(level1 - kNormalBelowLevel1)};
}
