#include "e2e/desktop.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

namespace {

// Xvfb and openbox take a second or two; on a machine busy with a build
// beside the tests, many more.
constexpr int kStartTimeoutMs = 60000;
// One try at it, before a fresh server is started.
constexpr int kAttemptTimeoutMs = 20000;

void Stop(QProcess* process) {
  if (process == nullptr || process->state() == QProcess::NotRunning) return;
  process->terminate();
  if (!process->waitForFinished(3000)) {
    process->kill();
    process->waitForFinished(3000);
  }
}

}  // namespace

bool Desktop::Available() { return !QStandardPaths::findExecutable("Xvfb").isEmpty(); }

Desktop::Desktop() = default;

Desktop::~Desktop() {
  PauseServer(false);
  Stop(window_manager_.get());
  Stop(server_.get());
}

bool Desktop::Start(QString* error) {
  // A desktop that does not come up in its time (seen on a loaded machine:
  // an Xvfb whose window manager never takes over) is given up for a fresh
  // one, within one deadline for all.
  QDeadlineTimer deadline(kStartTimeoutMs);
  do {
    if (StartOnce(std::min<qint64>(kAttemptTimeoutMs, deadline.remainingTime()), error))
      return true;
    PauseServer(false);
    Stop(window_manager_.get());
    Stop(server_.get());
    window_manager_.reset();
    server_.reset();
  } while (!deadline.hasExpired());
  return false;
}

bool Desktop::StartOnce(qint64 timeout_ms, QString* error) {
  // -displayfd picks a free display number and writes it to our pipe, so
  // parallel test runs never fight over one.
  server_ = std::make_unique<QProcess>();
  server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server_->start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
  QDeadlineTimer deadline(timeout_ms);
  QByteArray number;
  while (!deadline.hasExpired() && !number.contains('\n')) {
    if (!server_->waitForReadyRead(200) && server_->state() == QProcess::NotRunning) break;
    number += server_->readAllStandardOutput();
  }
  if (!number.contains('\n')) {
    *error = "Xvfb did not report a display";
    return false;
  }
  display_ = ":" + QString::fromLatin1(number.trimmed());

  window_manager_ = std::make_unique<QProcess>();
  window_manager_->setProcessEnvironment(Environment());
  window_manager_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  window_manager_->start("openbox", {"--sm-disable"});
  if (!window_manager_->waitForStarted(static_cast<int>(deadline.remainingTime()))) {
    *error = "openbox did not start";
    return false;
  }
  // The manager has taken over once it announces itself on the root window.
  while (!deadline.hasExpired() && window_manager_->state() != QProcess::NotRunning) {
    if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) return true;
    QThread::msleep(100);
  }
  *error = window_manager_->state() == QProcess::NotRunning
               ? QString("openbox ended (exit code %1) on %2 before it took over the screen")
                     .arg(window_manager_->exitCode())
                     .arg(display_)
               : "openbox did not take over the screen " + display_;
  return false;
}

QProcessEnvironment Desktop::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  return env;
}

QByteArray Desktop::Run(const QString& program, const QStringList& args, int timeout_ms) const {
  QProcess tool;
  tool.setProcessEnvironment(Environment());
  tool.start(program, args);
  if (!tool.waitForFinished(timeout_ms)) {
    tool.kill();
    tool.waitForFinished(1000);
    return {};
  }
  if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return {};
  return tool.readAllStandardOutput();
}

unsigned long Desktop::FindWindow(const QString& title, int timeout_ms,
                                  unsigned long other_than) const {
  const QString pattern = "^" + QRegularExpression::escape(title) + "$";
  QDeadlineTimer deadline(timeout_ms);
  do {
    const QByteArray found = Run("xdotool", {"search", "--onlyvisible", "--name", pattern});
    for (const QByteArray& id : found.trimmed().split('\n')) {
      if (!id.isEmpty() && id.toULong() != other_than) return id.toULong();
    }
    QThread::msleep(100);
  } while (!deadline.hasExpired());
  return 0;
}

bool Desktop::Activate(unsigned long window, int timeout_ms) const {
  const QString id = QString::number(window);
  QDeadlineTimer deadline(timeout_ms);
  do {
    // windowactivate's own --sync gives up after a while on a loaded
    // machine, so the window manager's answer is what counts.
    Run("xdotool", {"windowactivate", id});
    QDeadlineTimer asked(1000);
    do {
      if (Run("xdotool", {"getactivewindow"}).trimmed() == id.toLatin1()) return true;
      QThread::msleep(50);
    } while (!asked.hasExpired());
  } while (!deadline.hasExpired());
  return false;
}

QImage Desktop::Screenshot() const {
  QImage shot;
  shot.loadFromData(Run("import", {"-window", "root", "png:-"}), "PNG");
  return shot.convertToFormat(QImage::Format_RGB32);
}

void Desktop::PauseServer(bool paused) {
  if (server_ != nullptr && server_->state() != QProcess::NotRunning)
    kill(static_cast<pid_t>(server_->processId()), paused ? SIGSTOP : SIGCONT);
}
