// The real program started where there is no desktop to reach: it says so
// and ends with exit code 1, never with an abort.
#include <QProcess>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

constexpr int kWaitMs = 15000;

TEST(NoDesktop, EndsWithAMessageInsteadOfAnAbort) {
  TempDir home;
  const struct {
    const char* name;
    const char* display;  // null: no DISPLAY at all
  } kCases[] = {{"no DISPLAY", nullptr}, {"a display nobody serves", ":65000"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (c.display != nullptr) env.insert("DISPLAY", c.display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("THERMEON_JOYSTICK", "none");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.path() / "config").string()));
    QProcess monitor;
    monitor.setProcessEnvironment(env);
    monitor.start(THERMEON_EXECUTABLE, {});
    ASSERT_TRUE(monitor.waitForFinished(kWaitMs));
    EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);  // not killed by abort()
    EXPECT_EQ(monitor.exitCode(), 1);
    EXPECT_TRUE(monitor.readAllStandardError().contains("cannot reach a desktop"));
  }
}

}  // namespace
