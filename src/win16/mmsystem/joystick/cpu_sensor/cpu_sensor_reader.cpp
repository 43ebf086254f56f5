#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_reader.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "win16/hot.h"

namespace win16 {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Once the sensor has gone it is searched for at once, then after each of
// these waits, the last repeating for as long as it stays away: a reloaded
// driver is found within a second, and an absent one costs one look at the
// sysfs folders every two seconds.
constexpr std::chrono::milliseconds kCpuSensorSearchWaits[] = {500ms, 1000ms, 2000ms};
constexpr std::chrono::milliseconds kCpuSensorLongestWait =
    kCpuSensorSearchWaits[std::size(kCpuSensorSearchWaits) - 1];

}  // namespace

CpuSensorReader::CpuSensorReader(CpuSensorChoice choice, CpuSensorFinder find_again)
    : choice_(std::move(choice)),
      find_again_(std::move(find_again)),
      widest_(choice_.inputs.size()) {}

bool CpuSensorReader::Open() { return files_.Open(choice_); }

WIN16_HOT std::optional<double> CpuSensorReader::Read() {
  const Clock::time_point now = Clock::now();
  if (lost_) return Search(now);
  std::optional<double> celsius = files_.ReadHottest();
  if (!celsius) return Lose(now);
  if (choice_.inputs.size() < widest_ && now >= next_widening_) {
    // A package went while the others stayed: it is counted again once it
    // is back.
    next_widening_ = now + kCpuSensorLongestWait;
    std::optional<CpuSensorChoice> found = find_again_();
    if (found && found->inputs.size() > choice_.inputs.size()) {
      if (!Adopt(std::move(*found))) return Lose(now);
      celsius = files_.ReadHottest();
      if (!celsius) return Lose(now);
    }
  }
  return celsius;
}

std::optional<double> CpuSensorReader::Lose(Clock::time_point now) {
  lost_ = true;
  searches_ = 0;
  next_search_ = now;
  return Search(now);
}

std::optional<double> CpuSensorReader::Search(Clock::time_point now) {
  if (now < next_search_) return std::nullopt;
  next_search_ =
      now + kCpuSensorSearchWaits[std::min(searches_, std::size(kCpuSensorSearchWaits) - 1)];
  ++searches_;
  std::optional<CpuSensorChoice> found = find_again_();
  if (!found || !Adopt(std::move(*found))) return std::nullopt;
  std::optional<double> celsius = files_.ReadHottest();
  if (celsius) lost_ = false;
  return celsius;
}

bool CpuSensorReader::Adopt(CpuSensorChoice found) {
  // The user was told where to look; a sensor back elsewhere is news.
  if (found.inputs != choice_.inputs) {
    std::fprintf(stderr, "thermeon: now reading %s\n", CpuSensorWhere(found).c_str());
  }
  choice_ = std::move(found);
  widest_ = std::max(widest_, choice_.inputs.size());
  return files_.Open(choice_);
}

}  // namespace win16
