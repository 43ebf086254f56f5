// The monitor's entry in the user's autostart folder, which desktops read
// at login to start the programs it names (the XDG autostart rules). GUI
// thread or not: plain files, no Qt object.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host_desktop {

// $XDG_CONFIG_HOME/autostart, else ~/.config/autostart; a relative
// XDG_CONFIG_HOME is ignored, as the base directory rules say.
std::filesystem::path AutostartFolder();
// The monitor's entry in it, named after its menu entry.
std::filesystem::path AutostartEntryPath();

// Whether the folder holds the monitor's entry now and the desktop will act
// on it: an entry marked Hidden, or switched off by the desktop's own
// startup settings, reads as none.
bool AutostartEntryActive();

// Writes the entry whole (a temporary file renamed into place), starting
// `program`; the folder is made if it is missing. False when it cannot be
// written or `program` cannot be named in it, with the reason on stderr.
bool WriteAutostartEntry(const std::string& program);
// Removes the entry; true when there is none afterwards, else false with
// the reason on stderr.
bool RemoveAutostartEntry();

// The program an entry should start: the installed monitor at `installed`
// when it is there to run, else the executable running now.
std::string MonitorProgram(const std::filesystem::path& installed);

// `program` as an Exec value: quoted where the desktop entry rules ask
// (a reserved character inside), with '%' doubled and the string escapes
// applied. Null for a path no Exec value can hold (a control character,
// or not UTF-8).
std::optional<std::string> ExecValueFor(const std::string& program);

}  // namespace host_desktop
