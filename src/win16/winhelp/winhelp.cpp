// Implements: WinHelp, over the help viewer (src/helpview), a program of
// its own; and the observer tests watch requests with.
#include "win16/winhelp/winhelp.h"

#include <optional>
#include <string>
#include <utility>

#include "helpview/help_request.h"
#include "win16/winhelp/owner_window.h"
#include "win16/winhelp/viewer_link.h"
#include "win16/winhelp/winhelp_test.h"

namespace {

std::function<void(const win16::test::HelpRequest&)>& Observer() {
  static std::function<void(const win16::test::HelpRequest&)> observer;
  return observer;
}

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

BOOL Quit() {
  helpview::HelpRequest request;
  request.kind = helpview::HelpRequest::Kind::kQuit;
  return win16::winhelp::SendAndRelease(*helpview::FormatRequest(request)) ? TRUE : FALSE;
}

}  // namespace

void win16::test::ObserveHelpRequests(std::function<void(const HelpRequest&)> observer) {
  Observer() = std::move(observer);
}

BOOL WinHelp(HWND hwndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData) {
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
