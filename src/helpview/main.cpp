// The Thermeon! help viewer: started by the monitor's help service, which
// sends it requests on its standard input. Run by hand it shows the help
// file it is given:  thermeon-help FILE [CONTEXT]
#include <signal.h>

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#include <optional>

#include "helpview/help_window.h"
#include "helpview/request_channel.h"
#include "host_desktop/session_bus.h"

int main(int argc, char** argv) {
  // The viewer keeps nothing to save: the signals that end a program end it
  // at once, whatever a parent left blocked.
  sigset_t close_signals;
  sigemptyset(&close_signals);
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&close_signals, signal_number);
  sigprocmask(SIG_UNBLOCK, &close_signals, nullptr);
  host_desktop::SettleSessionBus();
  QApplication app(argc, argv);
  // The same three-dimensional look as the monitor's own windows.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(style);
  helpview::HelpWindow window;
  helpview::RequestChannel channel(STDIN_FILENO, window);
  if (argc >= 2) {
    std::optional<uint32_t> context;
    if (argc >= 3) context = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    window.Open(argv[1], context, 0);
  }
  return app.exec();
}
