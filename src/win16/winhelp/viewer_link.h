// The link to the help viewer process: started on the first request, used
// while it lives, started again once it has gone. GUI thread only.
// Internal to WINHELP.
#pragma once

#include <cstdint>
#include <string>

namespace win16::winhelp {

// Sends `line` to the running viewer, starting one first when there is
// none; false when no viewer could be started or reached. Never waits for
// the viewer itself.
bool SendToViewer(const std::string& line);

// Sends `line` to a running viewer, then lets it go (it is not needed any
// more); true when there was none to tell.
bool SendAndRelease(const std::string& line);

// The viewer program's path: beside the executable unless one was chosen.
std::string ViewerPath();

// Starts the viewer program at `path` instead of the one beside the
// executable; empty to go back to that one.
void ChooseViewer(std::string path);

// How long a running viewer, and one just started, may leave a request
// unanswered before it is ended and replaced; 0 for the usual.
void ChoosePatience(int answer_ms, int first_answer_ms);

// The process id of the viewer the next request would go to; 0 when there
// is none.
int ViewerPid();

// Asks the running viewer what it shows and waits up to `timeout_ms` for
// its one-line answer, after the answers to the requests before it; empty
// when no viewer answers.
std::string AskViewerToDescribe(int timeout_ms);

}  // namespace win16::winhelp
