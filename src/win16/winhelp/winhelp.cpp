// Implements: WinHelp, over the help viewer (src/helpview), a program of
// its own; and the watcher of its requests (request_watch.h).
#include "win16/winhelp/winhelp.h"

#include <optional>
#include <string>
#include <utility>

#include "helpview/help_request.h"
#include "win16/winhelp/owner_window.h"
#include "win16/winhelp/request_watch.h"
#include "win16/winhelp/viewer_link.h"

namespace {

// Returned by reference, so WatchRequests replaces the very function that WinHelp calls.
std::function<void(const win16::winhelp::WatchedRequest&)>& Observer() {
  static std::function<void(const win16::winhelp::WatchedRequest&)> observer;
  return observer;
}

// Needs a non-null `lpszHelp`, which WinHelp checks before it calls. A request that cannot be
// formatted gives FALSE without a viewer being started for it.
BOOL ShowContext(HWND hwndMain, LPCSTR lpszHelp, DWORD dwData) {
  helpview::HelpRequest request;
  request.kind = helpview::HelpRequest::Kind::kShow;
  request.context = dwData;
  request.owner = win16::winhelp::NativeWindowOf(hwndMain);
  request.owner_frame = win16::winhelp::ScreenFrameOf(hwndMain);
  request.path = lpszHelp;
  const std::optional<std::string> line = helpview::FormatRequest(request);
  return line && win16::winhelp::SendToViewer(*line) ? TRUE : FALSE;
}

// Starts no viewer: with none running there is nobody to tell, and SendAndRelease counts that as
// success, so the result is TRUE.
BOOL Quit() {
  helpview::HelpRequest request;
  request.kind = helpview::HelpRequest::Kind::kQuit;
  return win16::winhelp::SendAndRelease(*helpview::FormatRequest(request)) ? TRUE : FALSE;
}

}  // namespace

void win16::winhelp::WatchRequests(std::function<void(const WatchedRequest&)> watcher) {
  Observer() = std::move(watcher);
}

BOOL WinHelp(HWND hwndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData) {
  // Runs ahead of the switch, so the watcher also sees commands that are then refused with FALSE,
  // and a null file name reaches it as an empty string.
  if (Observer()) Observer()({hwndMain, lpszHelp != nullptr ? lpszHelp : "", uCommand, dwData});
  switch (uCommand) {
    case HELP_CONTEXT:
      return lpszHelp != nullptr ? ShowContext(hwndMain, lpszHelp, dwData) : FALSE;
    case HELP_QUIT:
      return Quit();
    default:
      return FALSE;
  }
}
