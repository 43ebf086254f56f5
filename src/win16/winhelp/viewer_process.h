// The help viewer as a process: spawned with one end of a private socket
// pair as its standard input, looked at, ended. Internal to WINHELP.
#pragma once

#include <sys/types.h>

#include <string>

namespace win16::winhelp {

struct ViewerProcess {
  pid_t pid = -1;
  int channel = -1;             // our end of the socket pair, non-blocking
  bool reaped_on_exit = false;  // collected by the event loop as soon as it ends
};

// Starts the program at `path`; false (and `viewer` untouched) when it
// cannot be. Returns once the program has been loaded, never waiting for
// its own start-up.
bool StartViewerProcess(const std::string& path, ViewerProcess& viewer);

// False once the viewer has ended, been killed or closed its end; what it
// has said meanwhile waits unread.
bool ViewerProcessAlive(const ViewerProcess& viewer);

// Closes our end and collects the process if it has ended; `viewer` is
// then empty. With `end_it`, the process is killed first.
void ReleaseViewerProcess(ViewerProcess& viewer, bool end_it);

}  // namespace win16::winhelp
