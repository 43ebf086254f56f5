// `cmake --install` into a temporary prefix: the private folder, the
// launcher on the PATH, the desktop's files, and the installed monitor
// starting from its launcher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/tool_run.h"
#include "e2e/desktop.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The base name shared by the menu entry, the metainfo and the icons; the entry's Icon line must
// match the icon files' name.
const char kAppId[] = "org.thermeon.Thermeon";
// The longest wait, in milliseconds, for one start, window or exit.
constexpr int kWaitMs = 15000;

// One installation serves all the tests of the suite, so they must leave the tree as they found
// it. The members are static because the suite's setup runs once, before any test object exists.
class InstalledTree : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    // The result is only stored here; SetUp checks it, so a failed install is reported by each
    // test with cmake's output.
    install_ = RunTool(CMAKE_COMMAND, {"--install", THERMEON_BINARY_DIR, "--prefix",
                                       QString::fromStdString(prefix_->path().string())});
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  // A fatal failure in SetUp keeps the test body from running on an incomplete tree.
  void SetUp() override { ASSERT_EQ(install_.exit_code, 0) << install_.output.toStdString(); }
  // The path must not start with a slash: joining an absolute path would replace the prefix and
  // look at the real system.
  static fs::path At(const std::string& relative) { return prefix_->path() / relative; }

  static TempDir* prefix_;
  static ToolResult install_;
};

TempDir* InstalledTree::prefix_ = nullptr;
ToolResult InstalledTree::install_;

// Reads to the end of the stream instead of asking for a size, so it also works on files under
// /proc. A file that cannot be opened gives an empty string, in which the searches below find
// nothing.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The programs in their private folder; the help file and the notes in
// the data folder, the help file reached from beside the monitor by a
// relative link, so the tree works wherever it is put.
TEST_F(InstalledTree, TheProgramsShareAPrivateFolderAndFindTheirHelpThrough) {
  const fs::path dir = At("lib/thermeon");
  const fs::path data = At("share/thermeon");
  for (const char* name : {"thermeon", "thermeon-help"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_regular_file(dir / name));
    EXPECT_EQ(access((dir / name).c_str(), X_OK), 0);
  }
  // Fatal, because read_symlink throws on anything that is not a link. From lib/thermeon the two
  // steps up lead to the prefix, so the link holds after the whole tree is moved.
  ASSERT_TRUE(fs::is_symlink(dir / "thermeon.hlp"));
  EXPECT_EQ(fs::read_symlink(dir / "thermeon.hlp"), "../../share/thermeon/thermeon.hlp");
  EXPECT_EQ(fs::canonical(dir / "thermeon.hlp"), fs::canonical(data / "thermeon.hlp"));
  // The monitor loads its sound modules from its own folder alone.
  for (const char* module : {"thermeon-sound-pulse.so", "thermeon-sound-alsa.so"}) {
    SCOPED_TRACE(module);
    EXPECT_TRUE(fs::is_regular_file(dir / module));
  }
  EXPECT_EQ(ReadText(dir / "thermeon.hlp"), ReadText(THERMEON_SOURCE_DIR "/res/thermeon.hlp"));

  const std::string readme = ReadText(data / "README.TXT");
  for (const char* needed : {"/dev/input/js0", "adduser", "input", "udev", "uaccess", "alarm.ini",
                             "~/.config/thermeon/", "THERMEON_JOYSTICK=sim"}) {
    SCOPED_TRACE(needed);
    EXPECT_NE(readme.find(needed), std::string::npos);
  }
  // Nothing but the launcher goes on the PATH.
  std::vector<std::string> on_path;
  for (const auto& entry : fs::directory_iterator(At("bin")))
    on_path.push_back(entry.path().filename());
  // Comparing the whole listing also catches an extra program in bin, not just a missing launcher.
  EXPECT_EQ(on_path, std::vector<std::string>{"thermeon"});
  EXPECT_EQ(fs::canonical(At("bin/thermeon")), fs::canonical(dir / "thermeon"));
  // Debian's own files come with the package alone.
  EXPECT_FALSE(fs::exists(At("share/doc/thermeon")));
  EXPECT_FALSE(fs::exists(At("share/lintian")));
}

TEST_F(InstalledTree, TheMenuEntryAndTheMetainfoValidate) {
  const fs::path entry = At(std::string("share/applications/") + kAppId + ".desktop");
  const fs::path metainfo = At(std::string("share/metainfo/") + kAppId + ".metainfo.xml");
  ASSERT_TRUE(fs::is_regular_file(entry));
  ASSERT_TRUE(fs::is_regular_file(metainfo));
  const std::string text = ReadText(entry);
  // The newlines at both ends make these whole-line matches: Exec=thermeon with an argument added
  // would fail. The Comment text is left open.
  for (const char* line :
       {"\nName=Thermeon!\n", "\nExec=thermeon\n", "\nIcon=org.thermeon.Thermeon\n",
        "\nCategories=Utility;Monitor;\n", "\nComment="}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string::npos);
  }
  EXPECT_NE(
      ReadText(metainfo).find("<launchable type=\"desktop-id\">org.thermeon.Thermeon.desktop<"),
      std::string::npos);
  EXPECT_NE(ReadText(metainfo).find("<screenshot type=\"default\">"), std::string::npos);

  // The skip comes after the text checks, so those still run on a machine without the validators.
  if (!ToolAvailable("desktop-file-validate") || !ToolAvailable("appstreamcli"))
    GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
  const ToolResult entry_check =
      RunTool("desktop-file-validate", {QString::fromStdString(entry.string())});
  EXPECT_EQ(entry_check.exit_code, 0) << entry_check.output.toStdString();
  // Without --no-net the verdict would also depend on the network, as the validator would try the
  // links in the file.
  const ToolResult metainfo_check =
      RunTool("appstreamcli",
              {"validate", "--no-net", "--explain", QString::fromStdString(metainfo.string())});
  EXPECT_EQ(metainfo_check.exit_code, 0) << metainfo_check.output.toStdString();
}

// Every size is the 32 x 32 icon with each pixel made a square block:
// crisp, and nothing added or lost.
TEST_F(InstalledTree, TheIconThemeHoldsTheIconAtEachSize) {
  // Both images are brought to the same pixel format, so the comparison does not depend on how
  // each file stores its colours.
  const QImage icon =
      QImage(THERMEON_SOURCE_DIR "/res/thermeon.ico").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(icon.size(), QSize(32, 32));
  for (int size : {32, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const QImage png =
        QImage(QString::fromStdString(
                   At("share/icons/hicolor/" + name + "/apps/" + kAppId + ".png").string()))
            .convertToFormat(QImage::Format_ARGB32);
    // Fatal, since the loop below would otherwise read pixels outside a smaller image.
    ASSERT_EQ(png.size(), QSize(size, size));
    // At size 128 the factor is 4, so pixels 4 to 7 of a row must all equal pixel 1 of the icon.
    const int factor = size / 32;
    // Counted and checked once; a wrong 256 x 256 image could otherwise print 65 536 failures.
    int mismatches = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (png.pixel(x, y) != icon.pixel(x / factor, y / factor)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(InstalledTree, TheManualPageCoversTheEnvironmentFilesAndSensorOrder) {
  const fs::path page = At("share/man/man1/thermeon.1.gz");
  ASSERT_TRUE(fs::is_regular_file(page));
  // The page's path arrives as $0, so the shell needs no quoting of it. The -P options turn off
  // escape codes and overstriking, which would split the words searched for below. The exit code
  // is groff's alone; a failed gzip shows as missing words.
  const ToolResult text =
      RunTool("sh", {"-c", "gzip -dc \"$0\" | groff -man -Tutf8 -P-cbou -ww 2>&1",
                     QString::fromStdString(page.string())});
  ASSERT_EQ(text.exit_code, 0);
  EXPECT_EQ(text.output.indexOf("warning:"), -1)
      << text.output.toStdString();  // groff says "<file>:<line>: warning: ..."
  for (const char* needed :
       {"THERMEON_JOYSTICK", "THERMEON_SOUND", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR",
        "THERMEON_LOCK_DIR", "alarm.ini", "k10temp", "coretemp", "zenpower", "cpu_thermal",
        "/dev/input/js0", "WAYLAND_DISPLAY"}) {
    SCOPED_TRACE(needed);
    EXPECT_NE(text.output.indexOf(needed), -1);
  }
}

// The launcher starts the installed monitor, which runs from its private
// folder under its own name and finds its help there: Help > Contents opens
// the installed viewer on the installed help file's contents.
TEST_F(InstalledTree, TheLauncherStartsTheInstalledMonitorWhichFindsItsHelp) {
  if (!Desktop::Available()) GTEST_SKIP() << "no Xvfb on this machine";
  Desktop desktop;
  QString error;
  ASSERT_TRUE(desktop.Start(&error)) << error.toStdString();

  TempDir home;
  // A simulated joystick, no sound and folders of its own keep the monitor apart from the user's
  // hardware, settings and running copy.
  QProcessEnvironment env = desktop.Environment();
  env.insert("THERMEON_JOYSTICK", "sim");
  env.insert("THERMEON_SOUND", "null");
  env.insert("HOME", QString::fromStdString(home.path().string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.path() / "config").string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.path().string()));
  // Without the address the monitor is not pointed at the user's session bus.
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  // With a folder list given, only that list is searched, so a thermeon installed elsewhere on the
  // PATH cannot be started by mistake.
  const QString launcher =
      QStandardPaths::findExecutable("thermeon", {QString::fromStdString(At("bin").string())});
  ASSERT_FALSE(launcher.isEmpty());
  QProcess monitor;
  monitor.setProcessEnvironment(env);
  monitor.setProcessChannelMode(QProcess::ForwardedChannels);
  monitor.start(launcher, {});
  ASSERT_TRUE(monitor.waitForStarted(kWaitMs));
  // The launcher is a link and no wrapper script, so the process started is the monitor itself,
  // and its /proc entry names the real file in the private folder.
  const std::string proc = "/proc/" + std::to_string(monitor.processId());
  EXPECT_EQ(fs::canonical(proc + "/exe"), fs::canonical(At("lib/thermeon/thermeon")));
  EXPECT_EQ(ReadText(proc + "/comm"), "thermeon\n");

  const unsigned long welcome = desktop.FindWindow("Welcome to Thermeon! for Windows", kWaitMs);
  ASSERT_NE(welcome, 0u) << "the installed monitor did not come up";
  // Waiting until the window is active matters, because the key press that follows goes to
  // whichever window has the focus.
  desktop.Run("xdotool", {"windowactivate", "--sync", QString::number(welcome)});
  desktop.Run("xdotool", {"key", "Return"});
  const unsigned long main = desktop.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(main, 0u);
  desktop.Run("xdotool", {"windowactivate", "--sync", QString::number(main)});
  // Alt+H opens the menu and C picks Contents; the delay gives the menu time to open before the
  // second key.
  desktop.Run("xdotool", {"key", "--delay", "100", "alt+h", "c"});

  const unsigned long help = desktop.FindWindow("Thermeon! Help - Contents", kWaitMs);
  ASSERT_NE(help, 0u) << "Help > Contents showed no contents";
  // The title alone would not tell which viewer answered, so the window's process is traced back
  // to its executable.
  const QByteArray viewer_pid =
      desktop.Run("xdotool", {"getwindowpid", QString::number(help)}).trimmed();
  ASSERT_FALSE(viewer_pid.isEmpty());
  EXPECT_EQ(fs::canonical("/proc/" + viewer_pid.toStdString() + "/exe"),
            fs::canonical(At("lib/thermeon/thermeon-help")));

  // File > Exit ends both.
  desktop.Run("xdotool", {"windowactivate", "--sync", QString::number(main)});
  desktop.Run("xdotool", {"key", "--delay", "100", "alt+f", "e"});
  EXPECT_TRUE(monitor.waitForFinished(kWaitMs));
  EXPECT_EQ(monitor.exitCode(), 0);
  // Reached with a live monitor only if the exit timed out; it is then killed so that it does not
  // outlive the test.
  if (monitor.state() != QProcess::NotRunning) {
    monitor.kill();
    monitor.waitForFinished();
  }
}

}  // namespace
