// The entry point: the 3-D look, one copy per user, the main window, the
// message loop, and the release of the cues once the window is gone.
#include "shell/thermeon.h"
#include "platform/cues.h"
#include "win16/ctl3d/ctl3d.h"

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int cmdShow) {
  MSG msg;
  Ctl3dRegister(hInstance);
  Ctl3dAutoSubclass(hInstance);
  // One monitor per sensor: a second copy leaves quietly.
  if (hPrevInstance != nullptr) return 0;
  if (!InitThermeon(hInstance)) return 0;
  if (!InitInstance(hInstance, cmdShow)) return 0;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  FreeCues();
  return msg.wParam;
}
