// Implements: GetModuleFileName, lstrcat, and the module path put in the
// executable's place (module_path.h).
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "win16/kernel/kernel.h"
#include "win16/kernel/module_path.h"

namespace {

// Only tests set it; the running executable's own path otherwise.
std::optional<std::string>& PretendedPath() {
  static std::optional<std::string> path;
  return path;
}

// The executable's real path: the kernel's link resolves any launcher
// symlink. Empty when it cannot be read.
std::string ExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);  // it may have been cut: try again with room to spare
  }
}

}  // namespace

void win16::ReplaceModulePath(std::optional<std::string> path) {
  PretendedPath() = std::move(path);
}

// There is one module, the executable, whatever the instance handle.
int GetModuleFileName(HINSTANCE /*hInstance*/, LPSTR lpFilename, int nSize) {
  if (lpFilename == nullptr || nSize <= 0) return 0;
  const std::string path = PretendedPath() ? *PretendedPath() : ExecutablePath();
  const size_t count = std::min(path.size(), static_cast<size_t>(nSize) - 1);
  std::memcpy(lpFilename, path.data(), count);
  lpFilename[count] = '\0';
  return static_cast<int>(count);
}

LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2) {
  std::strcat(lpString1, lpString2);
  return lpString1;
}
