/*
 * Works out the settings folder from the environment, afresh at each call, and joins bare file
 * names to it. The path functions create nothing, so a writer calls MakeProfileDirectory before it
 * puts a file there.
 */
#include "win16/kernel/profile_dir.h"

#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFolderName = "thermeon";

// A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory
// rules say; HOME falls back to the password database.
std::string ConfigHome() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* pw = getpwuid(getuid());
    home = (pw != nullptr && pw->pw_dir != nullptr) ? pw->pw_dir : "/";
  }
  return std::string(home) + "/.config";
}

}  // namespace

bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

std::string ProfileDirectory() { return ConfigHome() + "/" + kFolderName; }

std::optional<std::string> ProfilePathFor(std::string_view name) {
  if (!IsBareFileName(name)) return std::nullopt;
  return ProfileDirectory() + "/" + std::string(name);
}

bool MakeProfileDirectory() {
  const std::string dir = ProfileDirectory();
  // Makes each parent in turn, starting past the leading slash: for /home/u/.config/thermeon it
  // tries /home, /home/u, /home/u/.config, then the whole path once find returns npos.
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string prefix = dir.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also what mkdir gives for a plain file of that name, so the last step must be seen
  // to be a directory.
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
