#include "shell/program_host.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "core/monitor_state.h"
#include "platform/cues.h"
#include "shell/thermeon.h"
#include "win16/kernel/module.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/user/application.h"
#include "win16/user/user_test.h"

namespace {

// Posted behind the messages a test waits for: when it comes out of the
// queue, everything before it has been handled.
constexpr UINT kDrainMarker = WM_USER + 0x2F0;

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

ProgramHost::ProgramHost() {
  Instance();
  ResetMonitorState();
  win16::ScriptedJoystickInstall();
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
}

ProgramHost::~ProgramHost() {
  if (!stopped_) Stop();
  win16::StopSoundRecording();
  win16::ScriptedJoystickUninstall();
  win16::test::OnMessageBoxShown(nullptr);
}

bool ProgramHost::Start() {
  if (!InitInstance(Instance(), SW_SHOWNORMAL)) return false;
  hwnd_ = hWndMain;
  stopped_ = false;
  Drain();
  return true;
}

void ProgramHost::Sample(WORD x) {
  win16::ScriptedJoystickQueue(x);
  win16::ScriptedJoystickPoll();
  Drain();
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
