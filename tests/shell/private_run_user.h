// Runs part of a test in a child process that has a private, empty
// /run/user (a tmpfs in a mount namespace of its own), so the session folder
// /run/user/<uid> is there or not as the test needs, whatever the machine
// has, and no real monitor of the user's can be met.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The body's verdict: empty for success, else what went wrong. nullopt when
// the system allows no private mount namespace (the test is then skipped).
std::optional<std::string> WithPrivateRunUser(bool with_session_folder,
                                              const std::function<std::string()>& body);

// The session folder of this user, /run/user/<uid>.
std::string SessionFolder();
