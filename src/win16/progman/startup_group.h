// Program Manager's StartUp group, the programs started with the desktop.
// Not a call of the original platform: a program of its time joined the
// group by asking Program Manager over DDE; here the group is the user's
// autostart folder, and these three calls are all a program sees of it.
#pragma once

#include "win16/types.h"

// Whether the desktop starts the program at the user's next login: read
// afresh at every call, so a change made by hand or by the desktop's own
// settings shows at once.
BOOL IsInStartupGroup(void);
// Has the desktop start the program at every login from the next on: the
// installed monitor when there is one, else the executable running now.
// FALSE when it could not, with the reason on stderr.
BOOL AddToStartupGroup(void);
// The desktop no longer starts the program at login. FALSE when it could
// not, with the reason on stderr.
BOOL RemoveFromStartupGroup(void);
