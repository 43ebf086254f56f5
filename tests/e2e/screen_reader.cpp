#include "e2e/screen_reader.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

namespace {

// Long enough for a sanitizer build on a busy machine.
constexpr int kPatienceMs = 15000;

constexpr char kPython[] = "/usr/bin/python3";
constexpr char kBusLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kClient[] = THERMEON_SOURCE_DIR "/tests/e2e/atspi_client.py";

// A line from `process` within the patience; false when none comes.
bool ReadLineOf(QProcess& process, QString* line) {
  QDeadlineTimer deadline(kPatienceMs);
  while (!process.canReadLine()) {
    if (process.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
    process.waitForReadyRead(100);
  }
  *line = QString::fromUtf8(process.readLine()).chopped(1);
  return true;
}

}  // namespace

QString AccessibilityBus::Missing() {
  if (QStandardPaths::findExecutable("dbus-run-session").isEmpty()) return "no dbus-run-session";
  if (!QFile::exists(kBusLauncher)) return "no at-spi-bus-launcher (at-spi2-core)";
  QProcess python;
  python.start(kPython, {"-c", "import pyatspi"});
  if (!python.waitForFinished(kPatienceMs) || python.exitStatus() != QProcess::NormalExit ||
      python.exitCode() != 0) {
    return "no pyatspi for /usr/bin/python3 (python3-pyatspi)";
  }
  return {};
}

AccessibilityBus::~AccessibilityBus() {
  // The launcher takes its accessibility bus with it, and dbus-run-session
  // ends the session bus once its command, the launcher, has ended.
  if (launcher_ > 0) kill(static_cast<pid_t>(launcher_), SIGTERM);
  if (session_.state() != QProcess::NotRunning && !session_.waitForFinished(5000)) {
    session_.kill();
    session_.waitForFinished(3000);
  }
}

bool AccessibilityBus::Start(QString* error) {
  // The shell reports the bus and its own number, which the launcher it
  // becomes keeps.
  session_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  session_.start(
      "dbus-run-session",
      {"--", "sh", "-c",
       QString("echo \"$DBUS_SESSION_BUS_ADDRESS\"; echo $$; exec %1 --launch-immediately")
           .arg(kBusLauncher)});
  QString pid;
  if (!ReadLineOf(session_, &address_) || !ReadLineOf(session_, &pid) || address_.isEmpty()) {
    *error = "dbus-run-session did not report its bus";
    return false;
  }
  // The screen reader waits for the launcher to take its name, and the
  // programs follow it when it does.
  launcher_ = pid.toLongLong();
  return true;
}

ScreenReader::~ScreenReader() {
  if (client_.state() == QProcess::NotRunning) return;
  client_.closeWriteChannel();  // the end of its input ends it
  if (!client_.waitForFinished(5000)) {
    client_.kill();
    client_.waitForFinished(3000);
  }
}

bool ScreenReader::Start(const QString& bus_address, const QStringList& applications) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DBUS_SESSION_BUS_ADDRESS", bus_address);
  // The accessibility bus is found through the session bus alone.
  env.remove("DISPLAY");
  env.remove("AT_SPI_BUS_ADDRESS");
  client_.setProcessEnvironment(env);
  client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  client_.start(kPython, QStringList{kClient} + applications);
  QString line;
  while (ReadLine(&line)) {
    if (line == "ready") return true;
    Keep(line);
  }
  return false;
}

std::optional<AccessibleEvent> ScreenReader::WaitForEvent(
    const std::function<bool(const AccessibleEvent&)>& wanted) {
  for (;;) {
    while (next_ < events_.size()) {
      const AccessibleEvent& event = events_[next_++];
      if (wanted(event)) return event;
    }
    QString line;
    if (!ReadLine(&line)) return std::nullopt;
    Keep(line);
  }
}

std::vector<AccessibleNode> ScreenReader::Tree() {
  std::vector<AccessibleNode> nodes;
  client_.write("tree\n");
  QString line;
  while (ReadLine(&line) && line != "end") {
    const QStringList fields = line.split('\t');
    if (fields.size() == 5 && fields[0] == "node") {
      nodes.push_back({fields[1].toInt(), fields[2], fields[3], fields[4]});
    } else {
      Keep(line);
    }
  }
  return nodes;
}

bool ScreenReader::ReadLine(QString* line) { return ReadLineOf(client_, line); }

void ScreenReader::Keep(const QString& line) {
  const QStringList fields = line.split('\t');
  if (fields.size() != 6 || fields[0] != "event") return;
  events_.push_back({fields[1], fields[2].toInt(), fields[3], fields[4], fields[5]});
}
