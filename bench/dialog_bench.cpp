// How long DialogBox takes from its call until the dialog is on the screen
// and active (the widgets made from the template, WM_INITDIALOG, shown),
// a whole open-and-close, and what a posted message (a sample) costs on its
// way through a dialog's nested loop against the program's own loop, with
// the heap allocations per message. On the offscreen platform or any other
// given in QT_QPA_PLATFORM. The dialogs come from the dialog manager's test
// script: a form with edits, one with radio buttons and check boxes, and a
// notice with an icon.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "support/win16/dialog_test.h"
#include "win16/application.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource_table.h"
#include "win16/windows.h"

namespace dialog_bench {
const win16::ResourceDirectory& Resources();
}

namespace {

using Clock = std::chrono::steady_clock;

BOOL CALLBACK Procedure(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && wParam == IDOK) EndDialog(hdlg, IDOK);
  return FALSE;
}

HINSTANCE Instance() {
  win16::EnsureApplication();
  return win16::RegisterModule(dialog_bench::Resources());
}

void BM_DialogBoxToShown(benchmark::State& state) {
  const HINSTANCE instance = Instance();
  const LPCSTR name = MAKEINTRESOURCE(state.range(0));
  Clock::time_point start;
  Clock::duration shown{};
  win16::test::OnDialogShown([&](const win16::test::DialogFacts& facts) {
    shown = Clock::now() - start;
    EndDialog(facts.hdlg, IDOK);
  });
  for (auto _ : state) {
    start = Clock::now();
    DialogBox(instance, name, nullptr, Procedure);
    state.SetIterationTime(std::chrono::duration<double>(shown).count());
  }
  win16::test::OnDialogShown(nullptr);
}
BENCHMARK(BM_DialogBoxToShown)
    ->Arg(101)
    ->Arg(103)
    ->Arg(114)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DialogBoxOpenAndClose(benchmark::State& state) {
  const HINSTANCE instance = Instance();
  win16::test::OnDialogShown(
      [](const win16::test::DialogFacts& facts) { EndDialog(facts.hdlg, IDOK); });
  for (auto _ : state) DialogBox(instance, MAKEINTRESOURCE(state.range(0)), nullptr, Procedure);
  win16::test::OnDialogShown(nullptr);
}
BENCHMARK(BM_DialogBoxOpenAndClose)->Arg(101)->Unit(benchmark::kMillisecond);

// A window whose procedure posts itself the next message until a round of
// kRound is done, so every message makes a full turn of whichever loop runs;
// the round's time and allocations are taken from its first message to its
// last.
constexpr UINT kSample = WM_USER + 1;
constexpr int kRound = 200;

struct Round {
  int remaining = 0;
  HWND dialog = nullptr;  // ended when the round is done, if set
  Clock::time_point start;
  Clock::duration took{};
  long allocations_before = 0;
  long allocations = 0;
};
Round round;

LRESULT CALLBACK SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kSample) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (--round.remaining > 0) {
    PostMessage(hwnd, kSample, 0, 0);
    return 0;
  }
  round.took = Clock::now() - round.start;
  round.allocations = bench::AllocationCount() - round.allocations_before;
  if (round.dialog != nullptr) {
    EndDialog(round.dialog, IDOK);
  } else {
    PostQuitMessage(0);
  }
  return 0;
}

HWND SampleWindow() {
  static const HWND hwnd = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = SampleProc;
    wc.lpszClassName = "BenchSampleWindow";
    RegisterClass(&wc);
    HWND made = CreateWindow(wc.lpszClassName, "samples", WS_POPUP | WS_CAPTION, 0, 0, 194, 174,
                             nullptr, nullptr, nullptr, nullptr);
    ShowWindow(made, SW_SHOW);
    return made;
  }();
  return hwnd;
}

void StartRound(HWND hwnd, HWND dialog) {
  round.remaining = kRound;
  round.dialog = dialog;
  round.allocations_before = bench::AllocationCount();
  round.start = Clock::now();
  PostMessage(hwnd, kSample, 0, 0);
}

// An iteration is a round; the counters give the time and allocations per
// message over all rounds.
void Finish(benchmark::State& state, double seconds, long allocations) {
  const double messages = static_cast<double>(state.iterations()) * kRound;
  state.counters["us_per_message"] = benchmark::Counter(seconds * 1e6 / messages);
  state.counters["allocs_per_message"] =
      benchmark::Counter(static_cast<double>(allocations) / messages);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The messages go round while the Alarm Settings form is open, owned by the
// window they go to (its check boxes and radio buttons drawn, the focus on
// OK).
void BM_MessageThroughDialogLoop(benchmark::State& state) {
  const HINSTANCE instance = Instance();
  const HWND hwnd = SampleWindow();
  win16::test::OnDialogShown(
      [hwnd](const win16::test::DialogFacts& facts) { StartRound(hwnd, facts.hdlg); });
  DialogBox(instance, MAKEINTRESOURCE(103), hwnd, Procedure);  // settles caches
  long allocations = 0;
  double seconds = 0;
  for (auto _ : state) {
    DialogBox(instance, MAKEINTRESOURCE(103), hwnd, Procedure);
    state.SetIterationTime(Seconds(round.took));
    seconds += Seconds(round.took);
    allocations += round.allocations;
  }
  win16::test::OnDialogShown(nullptr);
  Finish(state, seconds, allocations);
}
BENCHMARK(BM_MessageThroughDialogLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same messages through GetMessage and DispatchMessage, as the
// program's own loop takes them.
void BM_MessageThroughMainLoop(benchmark::State& state) {
  const HWND hwnd = SampleWindow();
  MSG msg;
  const auto run_round = [&] {
    StartRound(hwnd, nullptr);
    while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  };
  run_round();
  long allocations = 0;
  double seconds = 0;
  for (auto _ : state) {
    run_round();
    state.SetIterationTime(Seconds(round.took));
    seconds += Seconds(round.took);
    allocations += round.allocations;
  }
  Finish(state, seconds, allocations);
}
BENCHMARK(BM_MessageThroughMainLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char runtime[] = "/tmp/thermeon-bench-XXXXXX";
  if (mkdtemp(runtime) == nullptr) return 1;
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(runtime);
  // Making dialogs allocates plenty: a count of zero would mean the counting
  // hook is not in place, and a zero per message would prove nothing.
  if (bench::AllocationCount() == 0) {
    std::fputs("the allocation counter saw nothing: figures are void\n", stderr);
    return 1;
  }
  return 0;
}
