// Tells whether another copy of a program runs for the same user, for the
// entry point's hPrevInstance. The lock is an flock on the user's own
// folder /tmp/<program>-<uid> (or $THERMEON_LOCK_DIR), which every copy
// finds whatever its environment, and on "<program>.lock" in the runtime
// folder ($XDG_RUNTIME_DIR, else the session's /run/user/<uid>) as well;
// the kernel drops it when the holder dies, so a crashed copy never locks
// the user out.
#pragma once

namespace win16 {

// Takes the lock for `program` (a fixed name, never the executable's, so a
// launcher of another name finds the same lock) and keeps it for the life
// of the process. Returns true when this is the first copy, false when
// another copy holds the lock in either place. A lock file removed while
// held keeps the lock all the same, in the folder. A place where the lock
// cannot be kept (not a folder of the user's, a lock path that is a folder
// or a symlink, a read-only folder without the file) is reported on stderr
// and passed over; when none serves, the program starts anyway, after
// saying that it could not check.
bool AcquireSingleInstanceLock(const char* program);

}  // namespace win16
