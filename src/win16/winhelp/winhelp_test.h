// What tests may watch of Windows Help. Not for the program.
#pragma once

#include <functional>
#include <string>

#include "win16/winhelp/winhelp.h"

namespace win16::test {

struct HelpRequest {
  HWND owner = nullptr;
  std::string file;
  UINT command = 0;
  DWORD data = 0;
};

// Called with every WinHelp request as it is made; null to stop. Nothing
// is kept when no observer is set.
void ObserveHelpRequests(std::function<void(const HelpRequest&)> observer);

}  // namespace win16::test
