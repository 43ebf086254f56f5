// What tests may watch of Windows Help. Not for the program.
#pragma once

#include <functional>
#include <string>

#include "win16/winhelp/request_watch.h"
#include "win16/winhelp/winhelp.h"

namespace win16::test {

using HelpRequest = winhelp::WatchedRequest;

// Called with every WinHelp request as it is made; null to stop. Nothing
// is kept when no observer is set.
void ObserveHelpRequests(std::function<void(const HelpRequest&)> observer);

// Starts the viewer program at `path` instead of the one beside the
// executable; empty to go back to that one.
void UseHelpViewer(std::string path);

// How long a running viewer, and one just started, may leave a request
// unanswered before it is ended and replaced; 0 for the program's own.
void SetHelpViewerPatience(int answer_ms, int first_answer_ms);

// The process id of the viewer the next request would go to; 0 when there
// is none (never started, told to quit, or gone).
int HelpViewerProcess();

// Asks the running viewer what it shows and waits up to `timeout_ms` for
// its one-line answer, after the answers to the requests before it, e.g. "window=1 active=1 topic=5
// owner=... notice=none back=0 title=..."; empty when no viewer answers.
std::string DescribeHelpViewer(int timeout_ms);

}  // namespace win16::test
