// Options > Start at Login: the monitor's entry in the user's autostart
// folder, written and removed by the item, and the item's check mark read
// from the folder each time the menu opens, so an entry removed by hand
// reads as off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_desktop/autostart.h"
#include "res/resource_ids.h"
#include "shell/program_host.h"
#include "shell/thermeon.h"

namespace {

namespace fs = std::filesystem;

fs::path Entry() {
  return fs::path(std::getenv("XDG_CONFIG_HOME")) / "autostart/org.thermeon.Thermeon.desktop";
}

std::string ExecLine() {
  std::ifstream in(Entry());
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Exec=", 0) == 0) return line;
  return "";
}

// What the entry must start: the installed monitor where there is one to
// run, else this very executable.
std::string ExpectedProgram() {
  if (access(THERMEON_INSTALLED_MONITOR, X_OK) == 0) return THERMEON_INSTALLED_MONITOR;
  return fs::read_symlink("/proc/self/exe").string();
}

bool StartAtLoginChecked(ProgramHost& host) {
  for (const win16::test::MenuItemFacts& item : host.PopupItems(Qt::Key_O))
    if (item.id == IDM_STARTATLOGIN) return item.checked;
  ADD_FAILURE() << "no Start at Login in the Options popup";
  return false;
}

class StartAtLogin : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(Entry().parent_path());
    ASSERT_TRUE(host_.Start());
  }
  void TearDown() override { fs::remove_all(Entry().parent_path()); }
  ProgramHost host_;
};

TEST_F(StartAtLogin, TheItemWritesAndRemovesTheEntryAndItsMarkIsWhatTheFolderHolds) {
  EXPECT_FALSE(StartAtLoginChecked(host_));

  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_S));
  ASSERT_TRUE(fs::is_regular_file(Entry()));
  EXPECT_EQ(ExecLine(), "Exec=" + *host_desktop::ExecValueFor(ExpectedProgram()));
  EXPECT_TRUE(StartAtLoginChecked(host_));

  // Removed by hand while the monitor runs: the next opening shows it off,
  // and choosing the item writes it again.
  fs::remove(Entry());
  EXPECT_FALSE(StartAtLoginChecked(host_));
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_S));
  EXPECT_TRUE(fs::is_regular_file(Entry()));
  EXPECT_TRUE(StartAtLoginChecked(host_));

  // Switched off in the desktop's own startup settings: off here too, and
  // choosing the item switches it on again.
  std::ofstream(Entry(), std::ios::app) << "Hidden=true\n";
  EXPECT_FALSE(StartAtLoginChecked(host_));
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_S));
  EXPECT_TRUE(StartAtLoginChecked(host_));

  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_S));
  EXPECT_FALSE(fs::exists(Entry()));
  EXPECT_FALSE(StartAtLoginChecked(host_));
}

TEST_F(StartAtLogin, AFolderThatCannotBeWrittenIsShownAndNothingIsChecked) {
  // The folder's place is taken by a file.
  fs::create_directories(Entry().parent_path().parent_path());
  std::ofstream(Entry().parent_path()) << "not a folder";
  std::vector<win16::test::MessageBoxFacts> notices;
  AnswerNotices([&](const win16::test::MessageBoxFacts& facts) { notices.push_back(facts); });
  testing::internal::CaptureStderr();
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_S));
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].owner, hWndMain);
  EXPECT_EQ(notices[0].text,
            "Thermeon! could not arrange to start at login.  The reason is on its standard "
            "error.");
  EXPECT_EQ(notices[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_NE(said.find("thermeon: cannot write " + Entry().string()), std::string::npos) << said;
  EXPECT_FALSE(StartAtLoginChecked(host_));
  fs::remove(Entry().parent_path());
}

}  // namespace
