// Entry point of every test binary: gives each run private settings,
// runtime and one-copy lock folders, the offscreen Qt platform, no session
// bus and LeakSanitizer's list of leaks that are not ours before any test
// starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

// Read only by a sanitizer build: fontconfig keeps its caches for the life
// of the process once a Qt widget has drawn text, and the D-Bus client
// library its own once a connection was made. Every test binary that starts
// Qt links this.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

// The same list for every process a test starts (the monitor, the help
// viewer, tools), as they inherit the environment.
void SuppressForChildren() {
  const char* given = std::getenv("LSAN_OPTIONS");
  std::string options = given != nullptr ? given : "";
  if (options.find("suppressions=") != std::string::npos) return;
  if (!options.empty()) options += ':';
  options += "suppressions=" THERMEON_LSAN_SUPPRESSIONS;
  setenv("LSAN_OPTIONS", options.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  static TempDir runtime_dir;
  static TempDir config_dir;
  setenv("XDG_RUNTIME_DIR", runtime_dir.path().c_str(), 1);
  // Copies of the monitor a test starts keep to themselves, apart from the
  // user's own and those of other tests running meanwhile.
  setenv("THERMEON_LOCK_DIR", runtime_dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", config_dir.path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // No notification reaches the caller's desktop; tests that want a session
  // bus start their own.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  SuppressForChildren();
  return RUN_ALL_TESTS();
}
