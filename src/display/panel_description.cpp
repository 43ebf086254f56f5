#include "display/panel_description.h"

#include <string>

#include "core/monitor_state.h"
#include "win16/user/screen_reader.h"

namespace {

// Said only while the alarm is off: on is what a monitor is expected to be.
const char* AlarmWords() { return DisableAlarm != 0 ? "The alarm is off." : ""; }

}  // namespace

void DescribePanel(HWND hwnd) {
  const char* const parts[] = {AlarmWords()};
  // Each part a line of its own in the tooltip.
  std::string words;
  for (const char* part : parts) {
    if (*part == '\0') continue;
    if (!words.empty()) words += '\n';
    words += part;
  }
  win16::SetAccessibleDescription(hwnd, words.c_str());
}
