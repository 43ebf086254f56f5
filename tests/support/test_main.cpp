// Entry point of every test binary: gives each run private settings,
// runtime and one-copy lock folders, the offscreen Qt platform and no
// session bus before any test starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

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
  return RUN_ALL_TESTS();
}
