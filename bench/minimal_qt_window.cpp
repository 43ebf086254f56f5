// The yardstick for the monitor's process figures: the smallest Qt Widgets
// program with one fixed-size top-level window of the monitor's size, idle.
// With --menu it also has the monitor's menu bar (three titles, drawn as
// text), so that what text costs is counted on both sides. With --timer it
// has a 250 ms timer that does nothing, as coarse as the monitor's poll:
// what any Qt program that looks at something four times a second through
// Qt's own event dispatcher costs. With --readout the same timer changes
// three digits of the readout's size once a second: what a repaint costs
// Qt under the platform's settings of the run (QT_XCB_NO_MITSHM, say).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  const bool with_menu = std::strcmp(mode, "--menu") == 0;
  const bool with_readout = std::strcmp(mode, "--readout") == 0;
  const bool with_timer = with_readout || std::strcmp(mode, "--timer") == 0;
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Minimal Qt window");
  window.setFixedSize(194, 174);
  QLabel readout("077", &window);
  readout.setGeometry(60, 60, 54, 25);
  if (!with_readout) readout.hide();
  int ticks = 0;
  QTimer tick;
  tick.setTimerType(Qt::CoarseTimer);
  if (with_readout) {
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (++ticks % 4 == 0) readout.setText(ticks % 8 == 0 ? "077" : "076");
    });
  }
  if (with_timer) tick.start(250);
  if (with_menu) {
    window.menuBar()->addMenu("&File")->addAction("&Exit");
    window.menuBar()->addMenu("&Options")->addAction("&Configuration...");
    window.menuBar()->addMenu("&Help")->addAction("&Contents");
  }
  window.show();
  return app.exec();
}
