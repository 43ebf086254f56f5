// The yardstick for the monitor's process figures: the smallest Qt Widgets
// program with one fixed-size top-level window of the monitor's size, idle.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Minimal Qt window");
  window.setFixedSize(194, 174);
  window.show();
  return app.exec();
}
