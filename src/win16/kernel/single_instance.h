// Tells whether another copy of a program runs for the same user, for the
// entry point's hPrevInstance. The lock is an flock on a file in
// $XDG_RUNTIME_DIR (else the temp directory); the kernel drops it when the
// holder dies, so a crashed copy never locks the user out.
#pragma once

namespace win16 {

// Takes the lock for `program` and keeps it for the life of the process.
// Returns true when this is the first copy, false when another copy holds
// the lock. Fails open (true) when no lock file can be made at all: a
// missing runtime directory must not stop the program from starting.
bool AcquireSingleInstanceLock(const char* program);

}  // namespace win16
