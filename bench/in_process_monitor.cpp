/*
 * Builds the monitor on the first call, inside a static's initializer, and gives later calls the
 * same window handle.
 */
#include "in_process_monitor.h"

#include <QCoreApplication>
#include <cstdlib>

#include "shell/thermeon.h"
#include "support/win16/dialog_test.h"
#include "win16/application.h"
#include "win16/kernel/module.h"

namespace bench {

HWND StartMonitor() {
  static const HWND hwnd = [] {
    win16::EnsureApplication();
    setenv("THERMEON_JOYSTICK", "scripted", 1);
    const HINSTANCE instance = win16::RegisterModule(win16::ModuleResources());
    // The welcome notice, inside window creation, is answered at once.
    win16::test::OnDialogShown(
        [](const win16::test::DialogFacts& facts) { EndDialog(facts.hdlg, TRUE); });
    if (!InitThermeon(instance) || !InitInstance(instance, SW_SHOWNORMAL)) std::abort();
    // Left in place, the handler would go on ending every dialog a benchmark opens later, with
    // TRUE as its result.
    win16::test::OnDialogShown(nullptr);
    QCoreApplication::processEvents();
    return hWndMain;
  }();
  return hwnd;
}

}  // namespace bench
