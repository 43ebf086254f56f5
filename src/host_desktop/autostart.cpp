/*
 * Finds, checks, writes and removes the desktop entry that starts the monitor at login. Writing
 * first turns the program's path into an Exec value, then makes the folder, fills a temporary file
 * and renames it over the entry, so a failure on the way leaves an earlier entry as it was.
 * Failures to write or remove are told on stderr and returned as false.
 */
#include "host_desktop/autostart.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace host_desktop {

namespace {

namespace fs = std::filesystem;

// An entry bigger than this is no entry of ours; it is not read.
constexpr std::uintmax_t kMostEntryBytes = 64 * 1024;

void SayNot(const char* what, const fs::path& path, const std::string& why) {
  std::fprintf(stderr, "thermeon: cannot %s %s: %s\n", what, path.c_str(), why.c_str());
}

fs::path ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative path is passed over here, as the XDG base directory rules ask, and HOME is held to
  // the same test before the password database is tried.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* pw = getpwuid(getuid());
    home = (pw != nullptr && pw->pw_dir != nullptr) ? pw->pw_dir : "/";
  }
  return fs::path(home) / ".config";
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // A carriage return is cut at the end as well, so a line from a file with CRLF endings still
  // compares equal.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// What the entry's [Desktop Entry] group says to `key`, or "".
std::string ValueOf(const fs::path& entry, const std::string& key) {
  std::ifstream in(entry);
  bool in_group = false;
  for (std::string line; std::getline(in, line);) {
    line = Trimmed(line);
    // Each group header switches this on or off, so the same key in another group is not taken.
    // The first match wins, and a file that cannot be opened yields "" like a missing key.
    if (!line.empty() && line[0] == '[') in_group = line == "[Desktop Entry]";
    const size_t equals = line.find('=');
    if (in_group && equals != std::string::npos && Trimmed(line.substr(0, equals)) == key)
      return Trimmed(line.substr(equals + 1));
  }
  return "";
}

// Makes the folder and those above it, each new one private to the user.
bool MakeFolder(const fs::path& folder) {
  std::string made;
  for (const fs::path& part : folder) {
    // For /home/u/.config, made grows from / to /home, /home/u and /home/u/.config, with mkdir
    // tried at each step but the root. Folders already there keep their mode.
    if (made.empty() || made.back() != '/') made += '/';
    if (part == "/") continue;
    made += part.string();
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      SayNot("make", made, std::strerror(errno));
      return false;
    }
  }
  return true;
}

// Takes exec as it stands, so it must already be escaped by ExecValueFor.
std::string EntryText(const std::string& exec) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Thermeon!\n"
         "Comment=Shows the processor's temperature and sounds an alarm when it runs hot\n"
         "Exec=" +
         exec +
         "\n"
         "Icon=" THERMEON_DESKTOP_ENTRY
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace

fs::path AutostartFolder() { return ConfigHome() / "autostart"; }

// The literals join before the slash operator applies, so the macro must be a string literal.
fs::path AutostartEntryPath() { return AutostartFolder() / THERMEON_DESKTOP_ENTRY ".desktop"; }

bool AutostartEntryActive() {
  const fs::path entry = AutostartEntryPath();
  std::error_code error;
  if (!fs::is_regular_file(entry, error)) return false;
  // Too big to be ours: the desktop is left to make of it what it will.
  if (fs::file_size(entry, error) > kMostEntryBytes) return true;
  // A key that is absent reads as "", which leaves the entry active; only these exact values turn
  // it off.
  return ValueOf(entry, "Hidden") != "true" &&
         ValueOf(entry, "X-GNOME-Autostart-enabled") != "false";
}

bool WriteAutostartEntry(const std::string& program) {
  const fs::path entry = AutostartEntryPath();
  const std::optional<std::string> exec = ExecValueFor(program);
  if (!exec) {
    SayNot("write", entry, "the program's path holds what no desktop entry can name");
    return false;
  }
  if (!MakeFolder(entry.parent_path())) return false;
  const std::string text = EntryText(*exec);
  // It sits in the entry's own folder because rename cannot cross file systems. mkstemp writes the
  // chosen name back into this string, which rename and unlink use later.
  std::string temporary = (entry.parent_path() / ".thermeon-autostart-XXXXXX").string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    SayNot("write", entry, std::strerror(errno));
    return false;
  }
  // mkstemp creates the file with mode 0600.
  bool ok = fchmod(fd, 0644) == 0;
  // write may take only part of the text, so at advances by what was taken; an interrupted call is
  // tried again.
  for (size_t at = 0; ok && at < text.size();) {
    const ssize_t wrote = write(fd, text.data() + at, text.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    ok = wrote > 0;
    if (ok) at += static_cast<size_t>(wrote);
  }
  // The data must reach the disk before the rename, or a crash could leave the entry's name on an
  // empty file.
  ok = ok && fsync(fd) == 0;
  // close may overwrite errno, so the earlier reason is kept. close stands first in the next
  // condition so that the descriptor is released after a failure too.
  const int saved = errno;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), entry.c_str()) == 0) return true;
  // If ok is still true, it was rename that failed and errno is its own.
  SayNot("write", entry, std::strerror(ok ? errno : saved));
  unlink(temporary.c_str());
  return false;
}

bool RemoveAutostartEntry() {
  const fs::path entry = AutostartEntryPath();
  // An entry that is already gone counts as removed.
  if (unlink(entry.c_str()) == 0 || errno == ENOENT) return true;
  SayNot("remove", entry, std::strerror(errno));
  return false;
}

std::string MonitorProgram(const fs::path& installed) {
  if (access(installed.c_str(), X_OK) == 0) return installed.string();
  std::error_code error;
  // A failed read gives an empty string, which ExecValueFor refuses.
  return fs::read_symlink("/proc/self/exe", error).string();
}

std::optional<std::string> ExecValueFor(const std::string& program) {
  // Bytes that are not valid UTF-8 come back from QString as replacement characters, so the
  // comparison fails.
  if (program.empty() || QString::fromUtf8(program.c_str()).toUtf8().toStdString() != program)
    return std::nullopt;
  constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";
  bool quote = false;
  for (const char c : program) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    quote = quote || std::strchr(kReserved, c) != nullptr;
  }
  // Inside the quotes a backslash frees the four characters that keep a
  // meaning there; '%' starts a field code anywhere and stands for itself
  // doubled. The value's own escapes then double every backslash.
  std::string argument = quote ? "\"" : "";
  // With /opt/a $b% the space forces quotes and this loop gives "/opt/a \$b%%"; the next one makes
  // it "/opt/a \\$b%%". A backslash in the path ends up as four.
  for (const char c : program) {
    if (quote && std::strchr("\"`$\\", c) != nullptr) argument += '\\';
    argument += c;
    if (c == '%') argument += '%';
  }
  if (quote) argument += '"';
  std::string value;
  for (const char c : argument) {
    value += c;
    if (c == '\\') value += '\\';
  }
  return value;
}

}  // namespace host_desktop
