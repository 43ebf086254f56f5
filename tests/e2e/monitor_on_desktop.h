// The real monitor on a private desktop, in a private home, reading its
// joystick from a FIFO the test writes positions into: where every
// end-to-end test starts.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/desktop.h"
#include "support/temp_dir.h"

// Long enough for a sanitizer build on a machine busy with a build beside
// the tests; only a failing wait takes it all.
inline constexpr int kWaitMs = 30000;

// Where the client area's top-left corner is on the screen, found by the
// three cells showing `digits`. The whole screen is searched: with window
// decorations the position the desktop reports is not the client area's.
std::optional<QPoint> FindReadout(const QImage& screen, const std::array<int, 3>& digits);

class MonitorOnDesktopFixture : public testing::Test {
 protected:
  // Starts the desktop and the monitor and waits until the monitor reads
  // the FIFO; the welcome notice is left for the test.
  void SetUp() override;
  void TearDown() override;
  // Called in SetUp once the desktop is up, before the monitor starts.
  virtual void OnDesktopUp() {}

  // Writes the position that carries `reading` to the monitor's joystick.
  void Feed(int reading);

  // Waits until the screen shows `digits` in the window's well; gives the
  // client area's origin and, when `shot` is given, the screenshot that
  // showed it.
  std::optional<QPoint> WaitForReadout(const std::array<int, 3>& digits, QImage* shot = nullptr);

  // Waits for the window titled `title`, makes it the active one and types
  // `keys` (xdotool key names) into it one after the other.
  void TypeInto(const QString& title, const QStringList& keys);
  // Waits until no visible window carries `title`.
  bool WaitGone(const QString& title, int timeout_ms = kWaitMs);
  // Closes the window titled `title` with the window manager's Alt+F4 and
  // waits until it is gone. On a loaded machine openbox can lose the key
  // while it is still moving the focus, so it is pressed again, up to
  // three times, each only while that window is the active one.
  bool CloseWithAltF4(const QString& title);

  // The monitor's settings file, in the private home.
  std::filesystem::path SettingsPath() const;
  // Gives the monitor `text` as its settings; before SetUp.
  void WriteSettings(const std::string& text) const;

  // Set before SetUp. The sound driver (empty: the monitor's own choice)
  // and the recording driver's log (empty: none).
  QString sound_;
  std::string sound_log_;
  // More of the monitor's environment, and variables taken out of it; set
  // before SetUp.
  QProcessEnvironment environment_;
  QStringList unset_environment_;
  // The monitor's executable; set before SetUp to run a copy elsewhere.
  std::string executable_ = THERMEON_EXECUTABLE;

  TempDir home_;
  Desktop desktop_;
  std::string fifo_;
  QProcess monitor_;
  int writer_ = -1;
};
