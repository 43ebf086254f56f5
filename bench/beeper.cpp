// The yardstick for the continuous alarm's process figures: what the beeps
// of an alarm repeated at every poll cost by themselves. MessageBeep at the
// joystick's shortest period, from a thread timer of the stand-in's own loop
// and with no window; with --silent the same loop without the beep, so the
// difference between the two is the beeps' own cost.
#include <cstring>

#include "win16/mmsystem/joystick/joystick_capture.h"
#include "win16/windows.h"

namespace {

bool beeping = true;

void CALLBACK Tick(HWND, UINT, UINT, DWORD) {
  if (beeping) MessageBeep(MB_ICONHAND);
}

}  // namespace

int main(int argc, char** argv) {
  beeping = !(argc > 1 && std::strcmp(argv[1], "--silent") == 0);
  SetTimer(nullptr, 0, static_cast<UINT>(win16::kShortestJoyPeriod.count()), Tick);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return 0;
}
