// Implements what tests may watch of Windows Help (winhelp_test.h).
#include "support/win16/winhelp_test.h"

#include <utility>

#include "win16/winhelp/viewer_link.h"

namespace win16::test {

// Taken by value and moved on, so a lambda or nullptr can be passed without another copy here.
void ObserveHelpRequests(std::function<void(const HelpRequest&)> observer) {
  winhelp::WatchRequests(std::move(observer));
}

void UseHelpViewer(std::string path) { winhelp::ChooseViewer(std::move(path)); }

void SetHelpViewerPatience(int answer_ms, int first_answer_ms) {
  // Both limits are plain ints, so swapping them would still compile; the running viewer's limit
  // goes first.
  winhelp::ChoosePatience(answer_ms, first_answer_ms);
}

int HelpViewerProcess() { return winhelp::ViewerPid(); }

std::string DescribeHelpViewer(int timeout_ms) { return winhelp::AskViewerToDescribe(timeout_ms); }

}  // namespace win16::test
