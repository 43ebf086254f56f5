// The monitor's autostart entry: where it goes, what it says, how its Exec
// names a program at any path, and how the entry is read back, down to an
// entry the desktop's own settings switched off. A real desktop library
// (GLib's gio) starts the program an entry names.
#include "host_desktop/autostart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using host_desktop::AutostartEntryActive;
using host_desktop::AutostartEntryPath;
using host_desktop::ExecValueFor;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The entry's Exec line's value.
std::string ExecOf(const fs::path& entry) {
  std::istringstream text(ReadText(entry));
  for (std::string line; std::getline(text, line);)
    if (line.rfind("Exec=", 0) == 0) return line.substr(5);
  return "";
}

unsigned Mode(const fs::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class Autostart : public testing::Test {
 protected:
  TempDir home_;
  ScopedEnv config_{"XDG_CONFIG_HOME", (home_.path() / "config").string()};
};

TEST_F(Autostart, TheFolderIsTheUsersConfigFoldersOwn) {
  const struct {
    const char* xdg;  // null: unset
    fs::path folder;
  } kCases[] = {
      {"/somewhere/else", "/somewhere/else/autostart"},
      {nullptr, home_.path() / ".config/autostart"},
      {"relative/config", home_.path() / ".config/autostart"},  // ignored, as the rules say
      {"", home_.path() / ".config/autostart"},
  };
  ScopedEnv home("HOME", home_.path().string());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(host_desktop::AutostartFolder(), c.folder);
    EXPECT_EQ(AutostartEntryPath(), c.folder / "org.thermeon.Thermeon.desktop");
  }
}

TEST_F(Autostart, ExecNamesAnyPathAsTheDesktopEntryRulesAsk) {
  const struct {
    const char* program;
    const char* exec;  // null: no Exec can hold it
  } kCases[] = {
      {"/usr/bin/thermeon", "/usr/bin/thermeon"},
      {"/opt/th\xC3\xA9rm/thermeon", "/opt/th\xC3\xA9rm/thermeon"},  // UTF-8 as it is
      {"/home/a b/thermeon", "\"/home/a b/thermeon\""},
      {"/home/it's/thermeon", "\"/home/it's/thermeon\""},
      {"/home/say \"hi\"/t", "\"/home/say \\\\\"hi\\\\\"/t\""},
      {"/home/$HOME/t", "\"/home/\\\\$HOME/t\""},
      {"/home/`id`/t", "\"/home/\\\\`id\\\\`/t\""},
      {"/home/back\\slash/t", "\"/home/back\\\\\\\\slash/t\""},
      {"/home/100%/t", "/home/100%%/t"},
      {"/home/100% sure/t", "\"/home/100%% sure/t\""},
      {"/home/a;b|c&d/t", "\"/home/a;b|c&d/t\""},
      {"/home/line\nbreak/t", nullptr},
      {"/home/tab\there/t", nullptr},
      {"/home/\x7F/t", nullptr},
      {"/home/\xC3/t", nullptr},  // not UTF-8
      {"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.program);
    const std::optional<std::string> exec = ExecValueFor(c.program);
    ASSERT_EQ(exec.has_value(), c.exec != nullptr);
    if (exec) {
      EXPECT_EQ(*exec, c.exec);
    }
  }
}

TEST_F(Autostart, AnEntryIsWrittenWholeReadBackAndRemoved) {
  const fs::path entry = AutostartEntryPath();
  EXPECT_FALSE(AutostartEntryActive());
  ASSERT_TRUE(host_desktop::WriteAutostartEntry("/usr/bin/thermeon"));
  EXPECT_TRUE(AutostartEntryActive());
  EXPECT_EQ(ReadText(entry),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Thermeon!\n"
            "Comment=Shows the processor's temperature and sounds an alarm when it runs hot\n"
            "Exec=/usr/bin/thermeon\n"
            "Icon=org.thermeon.Thermeon\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
  EXPECT_EQ(Mode(entry), 0644u);
  // Folders the write made are the user's alone, as the base directory
  // rules ask; nothing else is left in the folder.
  EXPECT_EQ(Mode(entry.parent_path()), 0700u);
  EXPECT_EQ(Mode(entry.parent_path().parent_path()), 0700u);
  EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()),
            1);
  // Written again, for another program: replaced, not added to.
  ASSERT_TRUE(host_desktop::WriteAutostartEntry("/opt/a b/thermeon"));
  EXPECT_EQ(ExecOf(entry), "\"/opt/a b/thermeon\"");

  ASSERT_TRUE(host_desktop::RemoveAutostartEntry());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(AutostartEntryActive());
  EXPECT_TRUE(host_desktop::RemoveAutostartEntry()) << "none to remove is no failure";
}

TEST_F(Autostart, AnEntrySwitchedOffReadsAsNone) {
  const struct {
    const char* text;
    bool active;
  } kCases[] = {
      {"[Desktop Entry]\nExec=thermeon\n", true},
      {"[Desktop Entry]\nExec=thermeon\nHidden=true\n", false},
      {"[Desktop Entry]\nExec=thermeon\nHidden = true\r\n", false},
      {"[Desktop Entry]\nExec=thermeon\nHidden=false\n", true},
      {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
      // Another group's keys are not the entry's.
      {"[Desktop Entry]\nExec=thermeon\n[Desktop Action x]\nHidden=true\n", true},
  };
  fs::create_directories(host_desktop::AutostartFolder());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::ofstream(AutostartEntryPath()) << c.text;
    EXPECT_EQ(AutostartEntryActive(), c.active);
  }
  // A folder in the entry's place is no entry.
  fs::remove(AutostartEntryPath());
  fs::create_directory(AutostartEntryPath());
  EXPECT_FALSE(AutostartEntryActive());
}

TEST_F(Autostart, FailuresSayWhyAndLeaveNothingBehind) {
  // The folder's place is taken by a file: nothing can be written there.
  fs::create_directories(home_.path() / "config");
  std::ofstream(home_.path() / "config/autostart") << "not a folder";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(host_desktop::WriteAutostartEntry("/usr/bin/thermeon"));
  EXPECT_FALSE(host_desktop::WriteAutostartEntry("/home/line\nbreak/t"));
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string cannot = "thermeon: cannot write " + AutostartEntryPath().string() + ": ";
  EXPECT_EQ(said, cannot + "Not a directory\n" + cannot +
                      "the program's path holds what no desktop entry can name\n");
  EXPECT_EQ(ReadText(home_.path() / "config/autostart"), "not a folder");
}

TEST_F(Autostart, AFolderTheUserMayNotWriteToKeepsTheEntryAsItWas) {
  ASSERT_TRUE(host_desktop::WriteAutostartEntry("/usr/bin/thermeon"));
  const std::string before = ReadText(AutostartEntryPath());
  fs::permissions(host_desktop::AutostartFolder(), fs::perms::owner_read | fs::perms::owner_exec);
  if (access(host_desktop::AutostartFolder().c_str(), W_OK) == 0)
    GTEST_SKIP() << "this user writes where permissions forbid it (root)";
  EXPECT_FALSE(host_desktop::WriteAutostartEntry("/opt/thermeon"));
  EXPECT_FALSE(host_desktop::RemoveAutostartEntry());
  EXPECT_EQ(ReadText(AutostartEntryPath()), before);
}

TEST_F(Autostart, TheInstalledMonitorIsStartedWhenThereIsOne) {
  const fs::path installed = home_.path() / "bin/thermeon";
  std::error_code error;
  const std::string running = fs::read_symlink("/proc/self/exe", error).string();
  EXPECT_EQ(host_desktop::MonitorProgram(installed), running) << "none installed";
  fs::create_directories(installed.parent_path());
  std::ofstream(installed) << "#!/bin/sh\n";
  fs::permissions(installed, fs::perms::owner_read);
  EXPECT_EQ(host_desktop::MonitorProgram(installed), running) << "one that cannot run";
  fs::permissions(installed, fs::perms::owner_all);
  EXPECT_EQ(host_desktop::MonitorProgram(installed), installed.string());
}

// What a desktop does with the entry at login: gio reads it as GLib's
// autostart does and starts the program it names, here at a path that needs
// every kind of quoting an Exec value has.
TEST_F(Autostart, TheDesktopStartsTheProgramAnEntryNames) {
  const QString gio = QStandardPaths::findExecutable("gio");
  if (gio.isEmpty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  const fs::path folder = home_.path() / "a \"quoted\" $HOME `and` \\ back";
  const fs::path ran = home_.path() / "ran";
  fs::create_directories(folder);
  std::ofstream(folder / "thermeon") << "#!/bin/sh\necho started > '" << ran.string() << "'\n";
  fs::permissions(folder / "thermeon", fs::perms::owner_all);
  ASSERT_TRUE(host_desktop::WriteAutostartEntry((folder / "thermeon").string()));

  const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
  if (!validate.isEmpty()) {
    QProcess check;
    check.start(validate, {QString::fromStdString(AutostartEntryPath().string())});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
  }
  QProcess launch;
  launch.start(gio, {"launch", QString::fromStdString(AutostartEntryPath().string())});
  ASSERT_TRUE(launch.waitForFinished(10000));
  EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
  for (int i = 0; i < 100 && !fs::exists(ran); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadText(ran), "started\n");
}

}  // namespace
