#include "shell/program_host.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#include "core/monitor_state.h"
#include "platform/cues.h"
#include "res/resource_ids.h"
#include "shell/dialog_driver.h"
#include "shell/thermeon.h"
#include "support/win16/user_test.h"
#include "win16/application.h"
#include "win16/kernel/module.h"
#include "win16/mmsystem/joystick/joystick.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/user/loop/message_queue.h"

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
  // Registration and InitThermeon happen once per process, on first use; later hosts share the
  // same instance.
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
  // A variable that was unset is told apart from an empty one, so the destructor can restore
  // either.
  if (const char* previous = std::getenv("THERMEON_JOYSTICK")) {
    had_joystick_ = true;
    previous_joystick_ = previous;
  }
  setenv("THERMEON_JOYSTICK", joystick.c_str(), 1);
  win16::ScriptedJoystickReset();
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
  win16::test::OnDialogShown([this](const win16::test::DialogFacts& facts) {
    // The test's action goes first. Without one, Escape is tried on any dialog but the welcome
    // notice. Enter is the last resort for whatever is still open.
    if (act_) act_(facts);
    // Whatever the test left open closes, so a failed test cannot hang.
    if (act_ == nullptr && facts.template_name != dialogs::TemplateName(IDD_INTRODUCTION))
      dialogs::Key(facts.hdlg, Qt::Key_Escape);
    if (act_ != nullptr && dialogs::IsOpen(facts.hdlg)) dialogs::Key(facts.hdlg, Qt::Key_Escape);
    if (dialogs::IsOpen(facts.hdlg)) dialogs::Key(facts.hdlg, Qt::Key_Return);
  });
}

void ProgramHost::OnDialog(std::function<void(const win16::test::DialogFacts&)> act) {
  act_ = std::move(act);
}

QMenu* ProgramHost::OpenPopup(int popup_key) {
  QWidget* frame = nullptr;
  const std::string title = win16::test::DescribeWindow(hwnd_).title;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // The frame is found by title among the visible top-level widgets; with equal titles the last
    // one wins.
    if (w->isVisible() && w->windowTitle().toStdString() == title) frame = w;
  }
  if (frame == nullptr || frame->windowHandle() == nullptr) return nullptr;
  frame->activateWindow();
  if (!QTest::qWaitForWindowActive(frame)) return nullptr;
  // Sent to the native window rather than the widget, so that Alt and the mnemonic take the path
  // of a real key press.
  QTest::keyClick(frame->windowHandle(), static_cast<Qt::Key>(popup_key), Qt::AltModifier);
  QMenu* popup = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(w); menu != nullptr && menu->isVisible()) popup = menu;
  }
  return popup;
}

bool ProgramHost::MenuKeys(int popup_key, int item_key) {
  QMenu* popup = OpenPopup(popup_key);
  if (popup == nullptr) return false;
  QTest::keyClick(popup, static_cast<Qt::Key>(item_key));
  Drain();
  return true;
}

std::vector<win16::test::MenuItemFacts> ProgramHost::PopupItems(int popup_key) {
  QMenu* popup = OpenPopup(popup_key);
  if (popup == nullptr) return {};
  // Title and items are read while the popup is open, because closing it comes next and the items
  // are wanted as they show then.
  const std::string title = win16::test::OpenMenuTitle(hwnd_);
  std::vector<win16::test::MenuItemFacts> items;
  for (const win16::test::MenuItemFacts& facts : win16::test::MenuBarItems(hwnd_))
    if (facts.text == title) items = facts.items;
  popup->close();
  Drain();
  return items;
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
  // The dialog handler holds this host's address, so both handlers are removed before the host
  // goes away.
  win16::test::OnMessageBoxShown(nullptr);
  win16::test::OnDialogShown(nullptr);
}

bool ProgramHost::Start() {
  // On failure stopped_ stays true, so the destructor does not try to destroy a window.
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
        // hWndMain: the window may still be inside its creation.
        handled = handled ||
                  (msg.hwnd == hWndMain && msg.message == MM_JOY1MOVE && LOWORD(msg.lParam) == x);
      },
      [&] { return handled; }, std::chrono::seconds(5));
  Drain();
  return came;
}

void ProgramHost::RunFor(std::chrono::milliseconds time) {
  // The condition never holds, so the loop runs for the full time unless a quit message ends it.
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
  // Checked before any message, so a condition that already holds returns at once.
  bool finished = done();
  MSG msg;
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has taken the quit message out of the queue; posting it again with the same
      // code lets Stop's loop end.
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
  // Inside window creation (the welcome notice) the window exists already.
  const HWND hwnd = hwnd_ != nullptr ? hwnd_ : hWndMain;
  if (hwnd == nullptr || !IsWindow(hwnd)) return;
  // Posted messages come out in order, so reaching the marker means that those posted earlier are
  // done. Messages posted while draining land behind it and may remain.
  PostMessage(hwnd, kDrainMarker, 0, 0);
  MSG msg;
  // A dialog's loop inside one of these messages may take the marker
  // itself; then everything before it has been handled all the same.
  while (win16::PendingMessageCount(hwnd, kDrainMarker) > 0 && GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.hwnd == hwnd && msg.message == kDrainMarker) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  QCoreApplication::processEvents();
}

int ProgramHost::Stop() {
  // Set first, so the destructor does not stop the program a second time.
  stopped_ = true;
  DestroyWindow(hwnd_);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  FreeCues();
  // GetMessage returned 0 for the quit message, whose wParam is the exit code.
  return msg.wParam;
}

QImage ProgramHost::Surface() const {
  const win16::test::ClientPixels pixels = win16::test::GrabClientArea(hwnd_);
  QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height; ++y) {
    // The alpha byte is set to opaque: a pixel 0x00123456 is stored as 0xFF123456.
    for (int x = 0; x < pixels.width; ++x) image.setPixel(x, y, 0xFF000000u | pixels.At(x, y));
  }
  return image;
}

void ProgramHost::Uncover() {
  // A synchronous repaint of everything in the window, as when the desktop
  // exposes all of it.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // repaint draws at once, where update would only queue the work.
    for (QWidget* part : window->findChildren<QWidget*>()) part->repaint();
  }
  Drain();
}
