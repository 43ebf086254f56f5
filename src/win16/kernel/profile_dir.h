// Where the profile services keep a file the program names without a path:
// the stand-in's "Windows directory", $XDG_CONFIG_HOME/thermeon (by default
// ~/.config/thermeon). Names with a directory part are refused, so a name can
// never reach a file outside that folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A plain file name: not empty, not "." or "..", no '/' or '\\'.
bool IsBareFileName(std::string_view name);

// The folder itself, whether or not it exists yet.
std::string ProfileDirectory();

// The full path for a bare name; nothing for any other name.
std::optional<std::string> ProfilePathFor(std::string_view name);

// Creates the folder and any missing parents (private to the user, as
// configuration folders are). False when it cannot be made.
bool MakeProfileDirectory();
