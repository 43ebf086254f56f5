// The monitor's executable. From its first instruction it holds back the
// signals that end the program: the dynamic loader takes milliseconds to
// bring in Qt and the rest, and a signal meanwhile would end the process
// before it could shut down as the main window's Close does. It then loads
// the program from its module beside itself and starts it; the program
// takes the held signals as soon as its own handlers are in place
// (close_signals.h). Uses the C library alone, so that moment comes early.
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "win16/user/desktop/program_module.h"

namespace {

void HoldCloseSignals() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGHUP);
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

// The module's path beside the running executable, symlinks resolved so the
// launcher on the PATH finds the private folder; never a search path.
bool ModulePath(char* path, size_t size) {
  const ssize_t length = readlink("/proc/self/exe", path, size);
  if (length <= 0 || static_cast<size_t>(length) >= size) return false;
  char* slash = static_cast<char*>(memrchr(path, '/', static_cast<size_t>(length)));
  if (slash == nullptr) return false;
  const size_t folder = static_cast<size_t>(slash - path) + 1;
  if (folder + sizeof win16::kProgramModule > size) return false;
  memcpy(path + folder, win16::kProgramModule, sizeof win16::kProgramModule);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  HoldCloseSignals();
  char path[PATH_MAX];
  if (!ModulePath(path, sizeof path)) {
    fputs("thermeon: cannot find the folder it was started from\n", stderr);
    return 1;
  }
  // Never closed: the program runs in it until the process ends.
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    fprintf(stderr, "thermeon: cannot load the program: %s\n", dlerror());
    return 1;
  }
  auto* start = reinterpret_cast<decltype(&Win16Start)>(dlsym(module, win16::kProgramEntry));
  if (start == nullptr) {
    fprintf(stderr, "thermeon: %s has no entry %s\n", path, win16::kProgramEntry);
    return 1;
  }
  return start(argc, argv);
}
