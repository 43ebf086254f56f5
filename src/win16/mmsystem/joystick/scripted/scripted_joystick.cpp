// The script is process-wide, as the capture is: the test sets it up before
// the program captures and feeds it while the program runs.
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace win16 {

namespace {

// Holds a process-wide joystick script that test calls write and each driver's polls consume.
// Setup calls and polls take the same mutex, so they may come from different threads. A driver
// copies the facts when it opens and keeps its last position itself, while the queue, the silent
// flag and the count of open drivers stay shared.
struct ScriptedJoystickScript {
  bool fail_capture = false;
  JoystickFacts facts = ScriptedJoystickPortFacts();
  bool silent = false;  // the current position is withdrawn
  std::deque<JoyPosition> queued;
  int open_drivers = 0;
};

std::mutex g_scripted_mutex;  // guards g_scripted
ScriptedJoystickScript g_scripted;

class ScriptedJoystickDriver final : public JoystickDriver {
 public:
  ~ScriptedJoystickDriver() override {
    std::lock_guard lock(g_scripted_mutex);
    // A driver whose Open failed was never counted, so it must not be subtracted here.
    if (opened_) --g_scripted.open_drivers;
  }

  bool Open(std::string* why) override {
    std::lock_guard lock(g_scripted_mutex);
    if (g_scripted.fail_capture) {
      *why = "the scripted joystick was told to fail its capture";
      return false;
    }
    opened_ = true;
    ++g_scripted.open_drivers;
    // Copied so that Facts() needs no lock and a later ScriptedJoystickDescribe changes only
    // drivers opened after it.
    facts_ = g_scripted.facts;
    std::fprintf(stderr, "thermeon: reading %s\n", facts_.words.c_str());
    return true;
  }

  JoystickFacts Facts() const override { return facts_; }

  // A queued position wins over silence. With two queued, the third poll repeats the second; after
  // a fall into silence polls give nullopt.
  std::optional<JoyPosition> Poll() override {
    std::lock_guard lock(g_scripted_mutex);
    if (!g_scripted.queued.empty()) {
      current_ = g_scripted.queued.front();
      g_scripted.queued.pop_front();
      g_scripted.silent = false;
    } else if (g_scripted.silent) {
      current_.reset();
    }
    return current_;
  }

 private:
  bool opened_ = false;
  JoystickFacts facts_;  // as the script said at Open
  std::optional<JoyPosition> current_;
};

}  // namespace

void ScriptedJoystickReset() {
  std::lock_guard lock(g_scripted_mutex);
  const int open_drivers = g_scripted.open_drivers;
  g_scripted = ScriptedJoystickScript();
  // Drivers still open will each subtract one when destroyed, so a count restarted at 0 would end
  // at -1.
  g_scripted.open_drivers = open_drivers;
}

JoystickFacts ScriptedJoystickPortFacts() { return {"the scripted joystick", true, {}, {}}; }

void ScriptedJoystickDescribe(const JoystickFacts& facts) {
  std::lock_guard lock(g_scripted_mutex);
  g_scripted.facts = facts;
}

void ScriptedJoystickFailCapture(bool fail) {
  std::lock_guard lock(g_scripted_mutex);
  g_scripted.fail_capture = fail;
}

void ScriptedJoystickQueue(WORD x, WORD y) {
  std::lock_guard lock(g_scripted_mutex);
  g_scripted.queued.push_back(JoyPosition{x, y, 0});
}

void ScriptedJoystickFallSilent() {
  std::lock_guard lock(g_scripted_mutex);
  // Anything left queued would be taken by the next poll, which also ends the silence.
  g_scripted.queued.clear();
  g_scripted.silent = true;
}

bool ScriptedJoystickCaptured() {
  std::lock_guard lock(g_scripted_mutex);
  return g_scripted.open_drivers > 0;
}

std::unique_ptr<JoystickDriver> ScriptedJoystickCreate() {
  return std::make_unique<ScriptedJoystickDriver>();
}

}  // namespace win16
