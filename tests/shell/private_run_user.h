// Runs part of a test in a child process that has a private, empty
// /run/user (a tmpfs in a mount namespace of its own), so the session folder
// /run/user/<uid> is there or not as the test needs, whatever the machine
// has, and no real monitor of the user's can be met; and, when asked, an
// empty /tmp of its own too, for what the program keeps in /tmp whatever
// its environment.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct PrivateFolders {
  bool session_folder = false;  // /run/user/<uid> is made, the user's own
  bool tmp = false;             // /tmp is a fresh tmpfs (make temp folders inside the body)
};

// The body's verdict: empty for success, else what went wrong. nullopt when
// the system allows no private mount namespace, or when a private /tmp
// would hide the program itself (the test is then skipped).
std::optional<std::string> WithPrivateRunUser(PrivateFolders folders,
                                              const std::function<std::string()>& body);

// The session folder of this user, /run/user/<uid>.
std::string SessionFolder();
