// What the shell's tests share: the settings file on disk, which cue a
// recorded sound was, and the help requests made.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell/help_path.h"
#include "support/win16/winhelp_test.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"

namespace shell_test {

inline std::filesystem::path SettingsPath() {
  return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "thermeon" / "alarm.ini";
}

// Replaces the user's settings file; an empty text removes it.
inline void WriteSettings(const std::string& text) {
  std::filesystem::remove(SettingsPath());
  if (text.empty()) return;
  std::filesystem::create_directories(SettingsPath().parent_path());
  std::ofstream(SettingsPath()) << text;
}

inline std::string SettingsText() {
  std::ifstream in(SettingsPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The PCM samples of cue n's file in res/.
inline std::vector<uint8_t> CueSamples(int n) {
  std::ifstream in(std::string(THERMEON_SOURCE_DIR) + "/res/sound" + std::to_string(n) + ".wav",
                   std::ios::binary);
  const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const size_t size = image[40] | image[41] << 8 | image[42] << 16;
  return {image.begin() + 44, image.begin() + 44 + static_cast<ptrdiff_t>(size)};
}

// The cues (1..4) among the sounds recorded since the last take, in order;
// 0 stands for a beep.
inline std::vector<int> TakeCues() {
  std::vector<int> cues;
  for (const win16::RecordedSound& sound : win16::TakeRecordedSounds()) {
    int cue = 0;
    for (int n = 1; n <= 4 && sound.role == win16::SoundRole::kWave; ++n) {
      if (sound.samples == CueSamples(n)) cue = n;
    }
    if (sound.role == win16::SoundRole::kWave && cue == 0) cue = -1;  // no cue of ours
    cues.push_back(cue);
  }
  return cues;
}

// Records every WinHelp request while it lives.
class HelpRequests {
 public:
  HelpRequests() {
    win16::test::ObserveHelpRequests(
        [this](const win16::test::HelpRequest& r) { requests.push_back(r); });
  }
  ~HelpRequests() { win16::test::ObserveHelpRequests(nullptr); }
  HelpRequests(const HelpRequests&) = delete;
  HelpRequests& operator=(const HelpRequests&) = delete;

  // The one request so far asked for `command` with `data` on the program's
  // help file, owned by `owner`.
  void ExpectOnly(HWND owner, UINT command, DWORD data) const {
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].owner, owner);
    EXPECT_EQ(requests[0].command, command);
    EXPECT_EQ(requests[0].data, data);
    EXPECT_EQ(requests[0].file, szHelpFileName);
  }

  std::vector<win16::test::HelpRequest> requests;
};

}  // namespace shell_test
