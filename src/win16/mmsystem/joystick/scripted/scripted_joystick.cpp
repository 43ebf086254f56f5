// The script is process-wide, as the capture is: the test sets it up before
// the program captures and feeds it while the program runs.
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"

#include <deque>
#include <mutex>

namespace win16 {

namespace {

struct ScriptedJoystickScript {
  bool installed = false;
  bool fail_capture = false;
  std::deque<JoyPosition> queued;
};

std::mutex g_scripted_mutex;  // guards g_scripted
ScriptedJoystickScript g_scripted;

class ScriptedJoystickDriver final : public JoystickDriver {
 public:
  bool Open(std::string* why) override {
    std::lock_guard lock(g_scripted_mutex);
    if (!g_scripted.fail_capture) return true;
    *why = "the scripted joystick was told to fail its capture";
    return false;
  }

  std::optional<JoyPosition> Poll() override {
    std::lock_guard lock(g_scripted_mutex);
    if (!g_scripted.queued.empty()) {
      current_ = g_scripted.queued.front();
      g_scripted.queued.pop_front();
    }
    return current_;
  }

  bool PolledByTest() const override { return true; }

 private:
  std::optional<JoyPosition> current_;
};

}  // namespace

void ScriptedJoystickInstall() {
  std::lock_guard lock(g_scripted_mutex);
  g_scripted.installed = true;
}

void ScriptedJoystickUninstall() {
  std::lock_guard lock(g_scripted_mutex);
  g_scripted = ScriptedJoystickScript();
}

bool ScriptedJoystickInstalled() {
  std::lock_guard lock(g_scripted_mutex);
  return g_scripted.installed;
}

void ScriptedJoystickFailCapture(bool fail) {
  std::lock_guard lock(g_scripted_mutex);
  g_scripted.fail_capture = fail;
}

void ScriptedJoystickQueue(WORD x, WORD y) {
  std::lock_guard lock(g_scripted_mutex);
  g_scripted.queued.push_back(JoyPosition{x, y, 0});
}

std::unique_ptr<JoystickDriver> ScriptedJoystickCreate() {
  return std::make_unique<ScriptedJoystickDriver>();
}

}  // namespace win16
