#include "display/panel_description.h"

#include <string>

#include "core/monitor_state.h"
#include "win16/user/screen_reader.h"

char szSensorName[MAXPNAMELEN];

namespace {

// Said always: the cells show a number, and only this says of what.
std::string SensorWords() {
  if (szSensorName[0] == '\0') return "No sensor found.";
  return std::string("Reading ") + szSensorName + ".";
}

// Said only while the alarm is off: on is what a monitor is expected to be.
std::string AlarmWords() { return DisableAlarm != 0 ? "The alarm is off." : ""; }

}  // namespace

void DescribePanel(HWND hwnd) {
  const std::string parts[] = {SensorWords(), AlarmWords()};
  // Each part a line of its own in the tooltip.
  std::string words;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!words.empty()) words += '\n';
    words += part;
  }
  win16::SetAccessibleDescription(hwnd, words.c_str());
}
