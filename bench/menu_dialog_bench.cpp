// The program's own dialogs, opened from its menu: how long from choosing a
// menu item (the posted WM_COMMAND) until its dialog is on the screen and
// active, and what one sample costs while a dialog is open against none.
// A sample here goes the whole way: the joystick's post, the queue, WndProc
// (conversion, three glyph copies, the alarm check) and Qt's events, the
// dialog's loop included when one is open.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "in_process_monitor.h"

#include "core/monitor_state.h"
#include "res/resource_ids.h"
#include "shell/thermeon.h"
#include "support/win16/dialog_test.h"
#include "support/win16/menu_test.h"
#include "win16/mmsystem.h"
#include "win16/user/loop/message_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kHandledMarker = WM_USER + 0x2F1;

// Handles messages until everything posted before now has been handled,
// whichever loop takes them (the program's, or a dialog's inside one).
void HandlePosted(HWND hwnd) {
  PostMessage(hwnd, kHandledMarker, 0, 0);
  MSG msg;
  while (win16::PendingMessageCount(hwnd, kHandledMarker) > 0 && GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == kHandledMarker) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Readings 50 and 500 in turn, so every cell changes, posted as a poll
// posts them.
void PostSample(HWND hwnd, int64_t i) {
  PostMessage(hwnd, MM_JOY1MOVE, 0, MAKELPARAM((i & 1) ? 50 * 64 + 32 : 500 * 64 + 32, 0));
}

void BM_MenuCommandToDialogShown(benchmark::State& state) {
  const HWND hwnd = bench::StartMonitor();
  const UINT command = static_cast<UINT>(state.range(0));
  Clock::time_point chosen;
  Clock::duration shown{};
  // Ended at once: Cancel for the levels (whose command then stores them)
  // and for calibration's first step, which ends the command.
  win16::test::OnDialogShown([&](const win16::test::DialogFacts& facts) {
    shown = Clock::now() - chosen;
    EndDialog(facts.hdlg, FALSE);
  });
  for (auto _ : state) {
    chosen = Clock::now();
    win16::test::ChooseMenuItem(hwnd, command);
    HandlePosted(hwnd);
    state.SetIterationTime(std::chrono::duration<double>(shown).count());
  }
  win16::test::OnDialogShown(nullptr);
}
BENCHMARK(BM_MenuCommandToDialogShown)
    ->Arg(IDM_CONFIGURE)
    ->Arg(IDM_ALARMSETTINGS)
    ->Arg(IDM_ABOUT)
    ->Arg(IDM_CALIBRATE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void SamplesFor(benchmark::State& state, HWND hwnd) {
  int64_t i = 0;
  for (int n = 0; n < 16; ++n) {  // settle the drawing path
    PostSample(hwnd, i++);
    HandlePosted(hwnd);
  }
  for (auto _ : state) {
    PostSample(hwnd, i++);
    HandlePosted(hwnd);
  }
}

void BM_SampleWithoutDialog(benchmark::State& state) {
  const HWND hwnd = bench::StartMonitor();
  ResetMonitorState();
  SamplesFor(state, hwnd);
}
BENCHMARK(BM_SampleWithoutDialog)->Unit(benchmark::kMicrosecond);

// The same with the levels dialog open over the panel: the samples are
// taken from the queue while the dialog runs.
void BM_SampleWhileConfigureIsOpen(benchmark::State& state) {
  const HWND hwnd = bench::StartMonitor();
  ResetMonitorState();
  win16::test::OnDialogShown([&](const win16::test::DialogFacts& facts) {
    SamplesFor(state, hwnd);
    EndDialog(facts.hdlg, FALSE);
  });
  win16::test::ChooseMenuItem(hwnd, IDM_CONFIGURE);
  HandlePosted(hwnd);
  win16::test::OnDialogShown(nullptr);
}
BENCHMARK(BM_SampleWhileConfigureIsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The levels command stores the levels: never in the user's own files.
  char home[] = "/tmp/thermeon-bench-XXXXXX";
  if (mkdtemp(home) == nullptr) return 1;
  setenv("XDG_RUNTIME_DIR", home, 1);
  setenv("XDG_CONFIG_HOME", home, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
