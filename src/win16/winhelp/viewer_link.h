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

// The viewer program's path: beside the executable unless a test chose.
std::string ViewerPath();

}  // namespace win16::winhelp
