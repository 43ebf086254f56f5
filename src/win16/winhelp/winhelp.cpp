// Implements: WinHelp. No help viewer yet: every request is refused, and
// shown to an observer for tests.
#include "win16/winhelp/winhelp.h"

#include <utility>

#include "win16/winhelp/winhelp_test.h"

namespace {
std::function<void(const win16::test::HelpRequest&)>& Observer() {
  static std::function<void(const win16::test::HelpRequest&)> observer;
  return observer;
}
}  // namespace

void win16::test::ObserveHelpRequests(std::function<void(const HelpRequest&)> observer) {
  Observer() = std::move(observer);
}

BOOL WinHelp(HWND hwndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData) {
  if (Observer()) Observer()({hwndMain, lpszHelp != nullptr ? lpszHelp : "", uCommand, dwData});
  return FALSE;
}
