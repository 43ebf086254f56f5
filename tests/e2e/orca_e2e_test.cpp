// The monitor under Orca itself: what the screen reader speaks (its debug
// log's "SPEECH OUTPUT" lines) as a keyboard user answers the welcome
// notice, comes to the main window, Tabs, opens Options > Alarm Settings...
// and Tabs through it. Each key waits for the focus to arrive (seen by a
// second AT-SPI client) and for Orca to have had a moment; Orca writes its
// log in blocks, so it is read once Orca has ended. Skips, saying why,
// where Orca is missing or does not start.
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include "e2e/monitor_on_desktop.h"
#include "e2e/screen_reader.h"

namespace {

// Time for Orca to speak what the last event brought; it takes a few
// milliseconds on an idle machine.
constexpr int kOrcaSpeaksMs = 400;

class MonitorUnderOrca : public MonitorOnDesktopFixture {
 protected:
  MonitorUnderOrca() { sound_ = "null"; }

  ~MonitorUnderOrca() override { StopOrca(); }

  void SetUp() override {
    if (QStandardPaths::findExecutable("orca").isEmpty()) GTEST_SKIP() << "no orca on this machine";
    if (const QString missing = AccessibilityBus::Missing(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    MonitorOnDesktopFixture::SetUp();
  }

  // Orca on the test's desktop and buses, in the test's home, listening
  // before the monitor starts, so it hears the welcome notice come up.
  void OnDesktopUp() override {
    QString error;
    ASSERT_TRUE(bus_.Start(&error)) << error.toStdString();
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    environment_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QProcessEnvironment env = desktop_.Environment();
    const QString home = QString::fromStdString(home_.path().string());
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_RUNTIME_DIR", home);
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    env.remove("AT_SPI_BUS_ADDRESS");
    log_ = home + "/orca.log";
    orca_.setProcessEnvironment(env);
    orca_.setProcessChannelMode(QProcess::MergedChannels);
    orca_.start("orca", {"--debug-file=" + log_});
    if (!orca_.waitForStarted(kWaitMs)) GTEST_SKIP() << "orca does not start";
    if (!WaitForListener(bus_.address(), "window:activate")) {
      StopOrca();
      GTEST_SKIP() << "orca did not come up: " << orca_.readAll().right(400).toStdString();
    }
    ASSERT_TRUE(reader_.Start(bus_.address(), {"thermeon"})) << "the second client did not start";
  }

  // Waits for the focus to reach an object of this role (and name, unless
  // it is empty), then gives Orca its moment.
  void FocusComesTo(const QString& role, const QString& name) {
    const bool came = reader_
                          .WaitForEvent([&](const AccessibleEvent& e) {
                            return e.type == "object:state-changed:focused" && e.detail1 == 1 &&
                                   e.role == role && (name.isEmpty() || e.name == name);
                          })
                          .has_value();
    ASSERT_TRUE(came) << "the focus did not come to " << role.toStdString() << " "
                      << name.toStdString();
    QThread::msleep(kOrcaSpeaksMs);
  }

  // Ends Orca, which then writes out the rest of its log.
  void StopOrca() {
    if (orca_.state() == QProcess::NotRunning) return;
    orca_.terminate();
    if (!orca_.waitForFinished(10000)) {
      orca_.kill();
      orca_.waitForFinished(3000);
    }
  }

  // Everything Orca spoke, line by line.
  QStringList Spoken() const {
    QFile file(log_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression kSpeech("SPEECH OUTPUT: '(.*)' ?\\{'established");
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const QRegularExpressionMatch match = kSpeech.match(QString::fromUtf8(line));
      if (match.hasMatch()) lines << match.captured(1).trimmed();
    }
    return lines;
  }

  AccessibilityBus bus_;
  ScreenReader reader_;
  QProcess orca_;
  QString log_;
};

TEST_F(MonitorUnderOrca, SpeaksTheWelcomeTheWindowTheTemperatureAndAlarmSettings) {
  const QString welcome = "Welcome to Thermeon! for Windows";
  FocusComesTo("push button", "OK");
  Feed(500);
  TypeInto(welcome, {"Return"});
  FocusComesTo("image", "");
  TypeInto("Thermeon!", {"Tab"});  // the window's one stop: the focus stays
  QThread::msleep(kOrcaSpeaksMs);
  TypeInto("Thermeon!", {"alt+o", "a"});
  FocusComesTo("push button", "OK");
  for (const auto& [role, name] : {std::pair{"push button", "Cancel"},
                                   {"push button", "Help"},
                                   {"radio button", "Enable"},
                                   {"check box", "Use Wave File"}}) {
    TypeInto("Alarm Settings", {"Tab"});
    FocusComesTo(role, name);
  }
  Feed(500);  // a sensor silent for 3 s reads as none
  TypeInto("Alarm Settings", {"Escape"});
  FocusComesTo("image", "CPU Temperature 77 \u00B0F");
  StopOrca();

  // What Orca must have said, in this order, among its other words (the
  // keys it echoes, "tab").
  const QStringList said = {
      "alert Welcome to Thermeon! for Windows\\.",
      "The operation of this software requires a hardware component\\.  Please see the "
      "README\\.TXT file for details\\.",
      "OK push button\\.",
      "Thermeon! frame\\.",
      "CPU Temperature( 77 \u00B0F|, no reading) image\\.",
      // Its OK, focused as the dialog comes up, Orca speaks only when the
      // dialog's activation reaches it first, which it may not.
      "Alarm Settings dialog\\.",
      "Cancel push button\\.",
      "Help push button\\.",
      "Enable\\.",
      "selected radio button",
      "Alarm\\.",
      "Use Wave File check box not checked\\.",
      "Action\\.",
      "Thermeon! frame\\.",
      "CPU Temperature 77 \u00B0F image\\.",
  };
  const QStringList spoken = Spoken();
  qsizetype at = 0;
  for (const QString& words : said) {
    const QRegularExpression expected(QRegularExpression::anchoredPattern(words));
    while (at < spoken.size() && !expected.match(spoken[at]).hasMatch()) ++at;
    ASSERT_LT(at, spoken.size()) << "Orca did not say \"" << words.toStdString()
                                 << "\" in its turn; it said: " << spoken.join(" | ").toStdString();
    ++at;
  }
}

}  // namespace
