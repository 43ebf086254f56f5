// Implements HoldThreadWhile: Qt's events, but no user input and nothing
// that reaches a window procedure, while a service holds the GUI thread.
//
// What could reach the program from a Qt event is held back: the client
// area paints from its surface alone (window_widgets.cpp keeps what the
// window would have painted itself), and a close asked for by the desktop
// is kept here and asked again afterwards, as is any other work that may
// reach the program (WhenThreadFree). User input stays in Qt's queue
// (ExcludeUserInputEvents) and comes after the hold, in order.
#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "win16/application.h"
#include "win16/user/window/screen_update.h"
#include "win16/user/window/window.h"

namespace win16 {

namespace {

bool held = false;
// What waits for the end of the hold, in the order it came.
std::vector<std::function<void()>> after_hold;

// Keeps every close request the desktop sends while the thread is held.
class CloseKeeper : public QObject {
 public:
  std::vector<QPointer<QWidget>> kept;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Close || !object->isWidgetType()) return false;
    kept.emplace_back(static_cast<QWidget*>(object));
    event->ignore();
    return true;
  }
};

}  // namespace

bool ThreadHeld() { return held; }

void WhenThreadFree(std::function<void()> work) {
  if (held) {
    after_hold.push_back(std::move(work));
  } else {
    work();
  }
}

void HoldThreadWhile(const std::function<void()>& work) {
  QAbstractEventDispatcher* dispatcher =
      OnGuiThread() ? QAbstractEventDispatcher::instance() : nullptr;
  if (dispatcher == nullptr || held) {
    work();
    return;
  }
  std::atomic<bool> done{false};
  std::thread worker;
  try {
    worker = std::thread([&] {
      work();
      done = true;
      dispatcher->wakeUp();  // remembered if the GUI thread is not asleep yet
    });
  } catch (const std::system_error&) {
    work();  // no thread to be had: the screen waits with the program
    return;
  }
  held = true;
  CloseKeeper closes;
  QCoreApplication::instance()->installEventFilter(&closes);
  while (!done) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  worker.join();
  QCoreApplication::instance()->removeEventFilter(&closes);
  held = false;
  // What waited for the program now reaches it, repaints first.
  AskHeldRepaints();
  for (const QPointer<QWidget>& widget : closes.kept) {
    if (widget != nullptr) widget->close();
  }
  for (const auto& work : std::exchange(after_hold, {})) work();
}

}  // namespace win16
