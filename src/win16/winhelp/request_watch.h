// Who watches the WinHelp requests as the program makes them: tests
// follow them this way. Nothing is kept when no one watches. Internal to
// the stand-in.
#pragma once

#include <functional>
#include <string>

#include "win16/types.h"

namespace win16::winhelp {

struct WatchedRequest {
  HWND owner = nullptr;
  std::string file;
  UINT command = 0;
  DWORD data = 0;
};

// Called with every WinHelp request as it is made; null to stop.
void WatchRequests(std::function<void(const WatchedRequest&)> watcher);

}  // namespace win16::winhelp
