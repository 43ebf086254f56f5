// How long DialogBox takes from its call until the dialog is on the screen
// and active (the widgets made from the template, WM_INITDIALOG, shown),
// and a whole open-and-close, on the offscreen platform or any other given
// in QT_QPA_PLATFORM. The dialogs come from the dialog manager's test
// script: a form with edits, one with radio buttons and check boxes, and a
// notice with an icon.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "win16/kernel/module.h"
#include "win16/kernel/resource_table.h"
#include "win16/user/application.h"
#include "win16/user/dialog_test.h"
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
BENCHMARK(BM_DialogBoxToShown)->Arg(101)->Arg(103)->Arg(114)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void BM_DialogBoxOpenAndClose(benchmark::State& state) {
  const HINSTANCE instance = Instance();
  win16::test::OnDialogShown(
      [](const win16::test::DialogFacts& facts) { EndDialog(facts.hdlg, IDOK); });
  for (auto _ : state) DialogBox(instance, MAKEINTRESOURCE(state.range(0)), nullptr, Procedure);
  win16::test::OnDialogShown(nullptr);
}
BENCHMARK(BM_DialogBoxOpenAndClose)->Arg(101)->Unit(benchmark::kMillisecond);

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
  return 0;
}
