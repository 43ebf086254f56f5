// The yardstick for the monitor's process figures: the smallest Qt Widgets
// program with one fixed-size top-level window of the monitor's size, idle.
// With --menu it also has the monitor's menu bar (three titles, drawn as
// text), so that what text costs is counted on both sides. With --timer it
// has a 250 ms timer that does nothing, as coarse as the monitor's poll:
// what any Qt program that looks at something four times a second through
// Qt's own event dispatcher costs.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv) {
  const bool with_menu = argc > 1 && std::strcmp(argv[1], "--menu") == 0;
  const bool with_timer = argc > 1 && std::strcmp(argv[1], "--timer") == 0;
  QApplication app(argc, argv);
  QTimer tick;
  tick.setTimerType(Qt::CoarseTimer);
  if (with_timer) tick.start(250);
  QMainWindow window;
  window.setWindowTitle("Minimal Qt window");
  window.setFixedSize(194, 174);
  if (with_menu) {
    window.menuBar()->addMenu("&File")->addAction("&Exit");
    window.menuBar()->addMenu("&Options")->addAction("&Configuration...");
    window.menuBar()->addMenu("&Help")->addAction("&Contents");
  }
  window.show();
  return app.exec();
}
