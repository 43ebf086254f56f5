// The help file's path: the module's directory and the help file's name,
// within the 129 bytes every help request passes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "shell/help_path.h"
#include "shell/program_host.h"
#include "support/win16/kernel_test.h"

namespace {

constexpr char kGuard = '\x7E';

// A module path whose last separator `separator` stands at `position`,
// followed by `name`.
std::string PathWithSeparatorAt(int position, char separator, const std::string& name) {
  return "C:" + std::string(static_cast<size_t>(position - 2), 'D') + separator + name;
}

class HelpPath : public testing::Test {
 protected:
  void TearDown() override { win16::test::PretendModuleFileName(std::nullopt); }
};

TEST_F(HelpPath, IsTheModulesDirectoryAndTheHelpFileNameWithinTheBuffer) {
  const std::string long_directory = "/" + std::string(60, 'a') + "/" + std::string(100, 'b');
  const struct {
    const char* what;
    std::string module;
    std::string help;
  } kCases[] = {
      {"a directory", "C:\\TOOLS\\MONITOR.EXE", "C:\\TOOLS\\thermeon.hlp"},
      {"the root", "C:\\MONITOR.EXE", "C:\\thermeon.hlp"},
      {"a drive without a directory", "C:MONITOR.EXE", "C:thermeon.hlp"},
      {"a Linux path", "/usr/lib/thermeon/thermeon", "/usr/lib/thermeon/thermeon.hlp"},
      {"the Linux root", "/thermeon", "/thermeon.hlp"},
      {"separator at 114", PathWithSeparatorAt(114, '\\', "MONITOR.EXE"),
       PathWithSeparatorAt(114, '\\', "thermeon.hlp")},
      {"slash at 114", PathWithSeparatorAt(114, '/', "thermeon"),
       PathWithSeparatorAt(114, '/', "thermeon.hlp")},
      {"separator at 115", PathWithSeparatorAt(115, '\\', "MONITOR.EXE"),
       PathWithSeparatorAt(115, '\\', "?")},
      {"an empty module path", "", "thermeon.hlp"},
      {"no separator", "MONITOR.EXE", "thermeon.hlp"},
      // The buffer holds 127 characters: a longer file name is cut, and
      // the directory before it still counts.
      {"a file name cut by the buffer", "/opt/" + std::string(200, 'x'), "/opt/thermeon.hlp"},
      // Cut inside the directory, what is left would name another one.
      {"a directory cut by the buffer", long_directory + "/thermeon",
       "/" + std::string(60, 'a') + "/?"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    win16::test::PretendModuleFileName(c.module);
    char buffer[129 + 16];
    std::memset(buffer, kGuard, sizeof buffer);
    MakeHelpPathName(buffer);
    ASSERT_LT(std::strlen(buffer), 129u);
    EXPECT_EQ(std::string(buffer), c.help);
    for (size_t i = 129; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], kGuard) << "byte " << i;
  }
  EXPECT_EQ(PathWithSeparatorAt(114, '\\', "thermeon.hlp").size(), 127u);
  EXPECT_EQ(PathWithSeparatorAt(115, '\\', "?").size(), 117u);
}

TEST_F(HelpPath, StartUpPutsItBesideTheRunningExecutable) {
  std::memset(szHelpFileName, 0, sizeof szHelpFileName);
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe");
  const std::string expected = (executable.parent_path() / "thermeon.hlp").string();
  if (expected.size() > 127) GTEST_SKIP() << "the build folder's name is too long for help";
  EXPECT_EQ(std::string(szHelpFileName), expected);
}

}  // namespace
