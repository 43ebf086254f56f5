#include "shell/program_host.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "core/monitor_state.h"
#include "platform/cues.h"
#include "shell/thermeon.h"
#include "win16/kernel/module.h"
#include "win16/mmsystem/joystick/joystick.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/user/application.h"
#include "win16/user/user_test.h"

namespace {

// Posted behind the messages a test waits for: when it comes out of the
// queue, everything before it has been handled.
constexpr UINT kDrainMarker = WM_USER + 0x2F0;
// A thread timer that ends a wait which would otherwise never end.
constexpr UINT kCheckPeriodMs = 20;

}  // namespace

void AnswerNotices(std::function<void(const win16::test::MessageBoxFacts&)> seen) {
  win16::test::OnMessageBoxShown([seen](const win16::test::MessageBoxFacts& facts) {
    seen(facts);
    win16::test::CloseMessageBox();
  });
}

HINSTANCE ProgramHost::Instance() {
  static const HINSTANCE instance = [] {
    win16::EnsureApplication();
    const HINSTANCE registered = win16::RegisterModule(win16::ModuleResources());
    if (!InitThermeon(registered)) std::abort();
    return registered;
  }();
  return instance;
}

ProgramHost::ProgramHost(const std::string& joystick) {
  Instance();
  ResetMonitorState();
  if (const char* previous = std::getenv("THERMEON_JOYSTICK")) {
    had_joystick_ = true;
    previous_joystick_ = previous;
  }
  setenv("THERMEON_JOYSTICK", joystick.c_str(), 1);
  win16::ScriptedJoystickReset();
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
}

ProgramHost::~ProgramHost() {
  if (!stopped_) Stop();
  win16::StopSoundRecording();
  win16::ScriptedJoystickReset();
  if (had_joystick_) {
    setenv("THERMEON_JOYSTICK", previous_joystick_.c_str(), 1);
  } else {
    unsetenv("THERMEON_JOYSTICK");
  }
  win16::test::OnMessageBoxShown(nullptr);
}

bool ProgramHost::Start() {
  if (!InitInstance(Instance(), SW_SHOWNORMAL)) return false;
  hwnd_ = hWndMain;
  stopped_ = false;
  Drain();
  return true;
}

bool ProgramHost::Sample(WORD x) {
  win16::ScriptedJoystickQueue(x);
  bool handled = false;
  const bool came = Pump(
      [&](const MSG& msg) {
        handled =
            handled || (msg.hwnd == hwnd_ && msg.message == MM_JOY1MOVE && LOWORD(msg.lParam) == x);
      },
      [&] { return handled; }, std::chrono::seconds(5));
  Drain();
  return came;
}

void ProgramHost::RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

bool ProgramHost::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
  return Pump([](const MSG&) {}, done, patience);
}

bool ProgramHost::Pump(const std::function<void(const MSG&)>& seen,
                       const std::function<bool()>& done, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // Wakes the loop now and then, so the deadline is seen however quiet it is.
  const UINT timer = SetTimer(nullptr, 0, kCheckPeriodMs, nullptr);
  bool finished = done();
  MSG msg;
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for Stop's loop
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    seen(msg);
    finished = done();
  }
  KillTimer(nullptr, timer);
  return finished;
}

void ProgramHost::Drain() {
  if (hwnd_ == nullptr || !IsWindow(hwnd_)) return;
  PostMessage(hwnd_, kDrainMarker, 0, 0);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.hwnd == hwnd_ && msg.message == kDrainMarker) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  QCoreApplication::processEvents();
}

int ProgramHost::Stop() {
  stopped_ = true;
  DestroyWindow(hwnd_);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  FreeCues();
  return msg.wParam;
}

QImage ProgramHost::Surface() const {
  const win16::test::ClientPixels pixels = win16::test::GrabClientArea(hwnd_);
  QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) image.setPixel(x, y, 0xFF000000u | pixels.At(x, y));
  }
  return image;
}

void ProgramHost::Uncover() {
  // A synchronous repaint of everything in the window, as when the desktop
  // exposes all of it.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    for (QWidget* part : window->findChildren<QWidget*>()) part->repaint();
  }
  Drain();
}
