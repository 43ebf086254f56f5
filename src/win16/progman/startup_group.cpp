// Implements startup_group.h over the host desktop's autostart entry.
#include "win16/progman/startup_group.h"

#include "host_desktop/autostart.h"

BOOL IsInStartupGroup() { return host_desktop::AutostartEntryActive() ? TRUE : FALSE; }

BOOL AddToStartupGroup() {
  // The installed monitor outlasts a build tree; the build's place for it
  // comes from the install rules (THERMEON_INSTALLED_MONITOR).
  const std::string program = host_desktop::MonitorProgram(THERMEON_INSTALLED_MONITOR);
  return host_desktop::WriteAutostartEntry(program) ? TRUE : FALSE;
}

BOOL RemoveFromStartupGroup() { return host_desktop::RemoveAutostartEntry() ? TRUE : FALSE; }
