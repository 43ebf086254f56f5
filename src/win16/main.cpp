// The monitor's main(): the stand-in's start-up, which calls the program's
// WinMain. Kept in its own library (win16_start) so tests, which have their
// own main(), can link everything else.
//
// The close signals' handlers come first, so from the first instruction of
// main() on, SIGTERM, SIGINT and SIGHUP close the program as its main
// window's Close does. One that arrives earlier, while the dynamic loader is
// still mapping Qt and the rest, takes its default effect: nothing exists
// yet that could be lost.
#include <cstdlib>
#include <string>

#include "win16/application.h"
#include "win16/kernel/module.h"
#include "win16/kernel/single_instance.h"
#include "win16/user/desktop/come_forward.h"
#include "win16/user/loop/close_signals.h"
#include "win16/user/user.h"
#include "win16/winmain.h"

namespace {

// What hPrevInstance points at when another copy runs: only its being
// nonzero means anything, as the other copy's instance is not ours to use.
char other_copy;

// The desktop's activation token for this start (Wayland's, else the X11
// startup id), which Qt takes out of the environment as it starts: with
// it, a copy that runs already may come forward where the desktop
// prevents focus stealing.
std::string StartToken() {
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const char* token = std::getenv(name);
    if (token != nullptr && token[0] != '\0') return token;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  win16::CatchCloseSignals();
  const std::string token = StartToken();
  // Qt gets the program's name alone: no argument reaches it.
  win16::EnsureApplication();
  win16::WatchCloseSignals();
  // A second copy has asked the first to come forward by now, and WinMain
  // sends it on its way; the first listens for later starts.
  const bool first = win16::AcquireSingleInstanceLock(win16::kProgramName, token);
  if (first) win16::OnLaterStart(win16::BringProgramForward);
  HINSTANCE previous = first ? nullptr : reinterpret_cast<HINSTANCE>(&other_copy);
  HINSTANCE instance = win16::RegisterModule(win16::ModuleResources());

  // WinMain gets the command line as the original platform gave it; the
  // program ignores it.
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  const int status = WinMain(instance, previous, command_line.data(), SW_SHOWNORMAL);
  win16::EndApplication();
  return status;
}
