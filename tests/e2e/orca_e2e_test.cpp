// The monitor under Orca itself: what the screen reader speaks (its debug
// log's "SPEECH OUTPUT" lines) as a keyboard user answers the welcome
// notice, comes to the main window, Tabs, opens Options > Alarm Settings...
// and Tabs through it. Each key waits for Orca to have spoken what the one
// before brought. Skips, saying why, where Orca is missing or does not
// start.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/monitor_on_desktop.h"
#include "e2e/screen_reader.h"

namespace {

// Orca starts in a second or two, even on a busy machine; now and then it
// waits on the bus at start and never comes up at all.
constexpr int kOrcaStartMs = 20000;

// Orca's debug log as it writes it. Orca writes a file in blocks but a
// terminal line by line, so the log goes to a pseudo-terminal, which a
// thread drains as fast as Orca fills it.
class OrcaLog {
 public:
  OrcaLog() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    // Held open here too, so the terminal stays up whenever Orca opens it.
    terminal_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    drain_ = std::thread([this] { Drain(); });
  }
  ~OrcaLog() {
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }

  // Where Orca is to write; empty when there is no terminal.
  const std::string& path() const { return terminal_ >= 0 ? path_ : empty_; }

  // The end of the log, for a report.
  QByteArray Tail() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_.right(600);
  }

  // Everything Orca has spoken so far as one run of words: its utterances
  // in order, each without the period it may end with (not an ellipsis),
  // joined by spaces.
  // Orca 43 says "Enable." then "selected radio button", Orca 48 "Enable
  // selected radio button."; both read "Enable selected radio button".
  QString Words() const {
    static const QRegularExpression kSpeech("SPEECH OUTPUT: '(.*)' ?\\{'established");
    QByteArray text;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      text = text_;
    }
    QStringList utterances;
    for (const QByteArray& line : text.split('\n')) {
      const QRegularExpressionMatch match = kSpeech.match(QString::fromUtf8(line));
      if (!match.hasMatch()) continue;
      QString utterance = match.captured(1).trimmed();
      if (utterance.endsWith('.') && !utterance.endsWith("...")) utterance.chop(1);
      if (!utterance.isEmpty()) utterances << utterance;
    }
    return utterances.join(' ');
  }

 private:
  void Drain() {
    char buffer[65536];
    while (!stop_) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      text_.append(buffer, n);
    }
  }

  int master_ = -1;
  int terminal_ = -1;
  std::string path_;
  const std::string empty_;
  std::thread drain_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  QByteArray text_;
};

class MonitorUnderOrca : public MonitorOnDesktopFixture {
 protected:
  MonitorUnderOrca() { sound_ = "null"; }

  ~MonitorUnderOrca() override {
    if (orca_.state() == QProcess::NotRunning) return;
    orca_.terminate();
    if (!orca_.waitForFinished(10000)) {
      orca_.kill();
      orca_.waitForFinished(3000);
    }
  }

  void SetUp() override {
    if (QStandardPaths::findExecutable("orca").isEmpty()) GTEST_SKIP() << "no orca on this machine";
    if (const QString missing = AccessibilityBus::Missing(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    ASSERT_FALSE(log_.path().empty()) << "no pseudo-terminal for Orca's log";
    MonitorOnDesktopFixture::SetUp();
  }

  // Orca on the test's desktop and buses, in the test's home, up before
  // the monitor starts, so it hears the welcome notice come up.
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
    orca_.setProcessEnvironment(env);
    orca_.setProcessChannelMode(QProcess::MergedChannels);
    orca_.start("orca", {"--debug-file=" + QString::fromStdString(log_.path())});
    if (!orca_.waitForStarted(kWaitMs)) GTEST_SKIP() << "orca does not start";
    // Orca refuses to run beside another Orca of the same user, anywhere
    // on the machine, and then ends at once.
    QDeadlineTimer deadline(kOrcaStartMs);
    while (!Says("Screen reader on", 200)) {
      if (orca_.state() == QProcess::NotRunning || deadline.hasExpired()) {
        GTEST_SKIP() << "orca did not come up: " << orca_.readAll().right(400).toStdString()
                     << "; its log ends: " << log_.Tail().toStdString();
      }
    }
  }

  // Waits until Orca says words matching `pattern`, whole words, after
  // what the last call found.
  bool Says(const QString& pattern, int timeout_ms = kWaitMs) {
    const QRegularExpression words(QString("(?<![^ ])(?:%1)(?![^ ])").arg(pattern));
    QDeadlineTimer deadline(timeout_ms);
    do {
      const QRegularExpressionMatch match = words.match(log_.Words(), heard_);
      if (match.hasMatch()) {
        heard_ = match.capturedEnd();
        return true;
      }
      QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
  }

  // The sensor reading `reading` once every half second while it lives,
  // however long Orca takes: one silent for 3 s reads as none.
  class SteadySensor {
   public:
    SteadySensor(MonitorUnderOrca* test, int reading)
        : feeder_([this, test, reading] {
            std::unique_lock<std::mutex> lock(mutex_);
            do {
              test->Feed(reading);
            } while (
                !stop_.wait_for(lock, std::chrono::milliseconds(500), [this] { return done_; }));
          }) {}
    ~SteadySensor() {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
      }
      stop_.notify_one();
      feeder_.join();
    }

   private:
    std::mutex mutex_;
    std::condition_variable stop_;
    bool done_ = false;
    std::thread feeder_;
  };

  OrcaLog log_;
  AccessibilityBus bus_;
  QProcess orca_;
  qsizetype heard_ = 0;
};

TEST_F(MonitorUnderOrca, SpeaksTheWelcomeTheWindowTheTemperatureAndAlarmSettings) {
  // Each step: its keys, into that window brought forward or, with none,
  // where the focus is (an open menu, which bringing its window forward
  // would close); then what Orca must say, in this order, among its other
  // words (the keys it echoes). Orca's words for a role change with its
  // release: a push button is a "push button" to Orca 43, a "button" to 48.
  struct Step {
    const char* window;
    QStringList keys;
    QStringList said;
    // Keys a loaded desktop may lose (the menu's Alt+O, seen so once in a
    // run of the whole suite): asked again, after an Escape, while Orca
    // says nothing of them.
    bool ask_again = false;
  };
  const Step steps[] = {
      {nullptr,
       {},
       {"alert Welcome to Thermeon! for Windows",
        "The operation of this software requires a hardware component\\.  Please see the "
        "README\\.TXT file for details",
        "OK (push )?button"}},
      {"Welcome to Thermeon! for Windows",
       {"Return"},
       {"Thermeon!( frame)?", "CPU Temperature( 77 \u00B0F|, no reading) image"}},
      // The window's one stop: the focus stays.
      {"Thermeon!", {"Tab"}, {"tab"}},
      // The menu is open before its letter is typed: a letter typed ahead
      // of it goes to the window instead.
      {"Thermeon!", {"alt+o"}, {"Configuration\\.\\.\\."}, true},
      // Its OK, focused as the dialog comes up, Orca speaks only when the
      // dialog's activation reaches it first, which it may not.
      {nullptr, {"a"}, {"Alarm Settings dialog"}},
      {"Alarm Settings", {"Tab"}, {"Cancel (push )?button"}},
      {"Alarm Settings", {"Tab"}, {"Help (push )?button"}},
      {"Alarm Settings", {"Tab"}, {"Enable selected radio button", "Alarm"}},
      {"Alarm Settings", {"Tab"}, {"Use Wave File check box not checked", "Action"}},
      {"Alarm Settings", {"Escape"}, {"Thermeon!( frame)?", "CPU Temperature 77 \u00B0F image"}},
  };
  const SteadySensor sensor(this, 500);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys.join(' ').toStdString());
    bool first_heard = false;
    for (int attempt = 0;; ++attempt) {
      if (step.window != nullptr) {
        TypeInto(step.window, step.keys);
      } else {
        for (const QString& key : step.keys) desktop_.Run("xdotool", {"key", key});
      }
      if (!step.ask_again) break;
      first_heard = Says(step.said.front(), kWaitMs / 6);
      if (first_heard || attempt == 2) break;
      desktop_.Run("xdotool", {"key", "Escape"});
    }
    for (const QString& words : step.said.mid(first_heard ? 1 : 0)) {
      ASSERT_TRUE(Says(words)) << "Orca did not say \"" << words.toStdString()
                               << "\"; it said: " << log_.Words().toStdString();
    }
  }
}

}  // namespace
