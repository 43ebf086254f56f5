// One copy of a program per user, for the entry point's hPrevInstance, and
// the way a later start asks that copy to come forward. The first copy
// binds a datagram socket in the user's own folder, /tmp/<program>-<uid>
// (or $THERMEON_LOCK_DIR), which every copy finds whatever its
// environment; a later copy that reaches it sends its request there and
// ends. The kernel closes the socket when its holder dies, so a crashed
// copy never locks the user out: the next start finds the name refusing
// and binds it afresh.
#pragma once

#include <functional>
#include <string>

namespace win16 {

// Takes the lock for `program` (a fixed name, never the executable's, so a
// launcher of another name finds the same lock) and keeps it for the life
// of the process. Returns true when this is the first copy; false when
// another copy of the user's runs, which has then been asked to come
// forward with `token` (the desktop's activation token this copy was
// started with, or ""). The folder is the user's own (made 0700 if
// missing, never reached through a symlink, nobody else may write to it);
// when it is not, the runtime folder ($XDG_RUNTIME_DIR, else the
// session's /run/user/<uid>) serves instead. A place that cannot serve is
// reported on stderr and passed over; when none serves, the program starts
// anyway, after saying that it could not check.
bool AcquireSingleInstanceLock(const char* program, const std::string& token);

// For the first copy, once the Qt application exists: every later copy's
// request reaches `come_forward` on the GUI thread, with its token. Only
// requests from the user's own processes are taken. A socket or folder
// removed meanwhile (a /tmp cleaner) is noticed and bound again at once.
void OnLaterStart(std::function<void(const std::string& token)> come_forward);

}  // namespace win16
