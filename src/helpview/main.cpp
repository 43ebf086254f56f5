// The Thermeon! help viewer: started by the monitor's help service, which
// sends it requests on its standard input. Run by hand it shows the help
// file it is given:  thermeon-help FILE [CONTEXT]
#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#include <optional>

#include "helpview/help_window.h"
#include "helpview/request_channel.h"

int main(int argc, char** argv) {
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
