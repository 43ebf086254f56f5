// The module's file name is the running executable's real path, however it
// was started, cut to the caller's buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

// The count of -1 stands for a probe that failed, so it matches no expected length, not even the 0
// of an empty answer.
struct Answer {
  int count = -1;
  std::string text;
};

// Runs the probe as `program` (a path, perhaps a link to it) for a buffer
// of `size` bytes.
Answer RunProbe(const std::string& program, int size) {
  QProcess probe;
  probe.start(QString::fromStdString(program), {QString::number(size)});
  // A probe that cannot start, takes over ten seconds or exits with an error gives the default
  // Answer.
  if (!probe.waitForFinished(10000) || probe.exitCode() != 0) return {};
  const std::string out = probe.readAllStandardOutput().toStdString();
  const size_t tab = out.find('\t');
  if (tab == std::string::npos || out.back() != '\n') return {};
  // Drops the tab and the final newline: "3", tab, "abc", newline is 6 bytes with the tab at 1, so
  // the text is the 6 - 1 - 2 = 3 bytes from 2.
  return {std::stoi(out.substr(0, tab)), out.substr(tab + 1, out.size() - tab - 2)};
}

TEST(ModuleFileName, IsTheExecutablesRealPathThroughALauncherLink) {
  // Resolved first, because the configured probe path may itself run through links.
  const std::string real = std::filesystem::canonical(THERMEON_PROBE).string();
  TempDir dir;
  const auto link = dir.path() / "monitor";
  const auto link_to_link = dir.path() / "launcher";
  std::filesystem::create_symlink(real, link);
  std::filesystem::create_symlink(link, link_to_link);
  for (const auto& program : {real, link.string(), link_to_link.string()}) {
    SCOPED_TRACE(program);
    const Answer answer = RunProbe(program, 4096);
    EXPECT_EQ(answer.text, real);
    EXPECT_EQ(answer.count, static_cast<int>(real.size()));
  }
}

// A buffer of n bytes takes at most n - 1 characters, and the count leaves out the zero. The sizes
// length and length + 1 sit on either side of the point where the whole path fits.
TEST(ModuleFileName, IsCutToTheBufferWithItsTerminatingZero) {
  const std::string real = std::filesystem::canonical(THERMEON_PROBE).string();
  const int length = static_cast<int>(real.size());
  const struct {
    int size;
    std::string text;
  } kCases[] = {
      {1, ""},
      {2, real.substr(0, 1)},
      {16, real.substr(0, 15)},
      {length, real.substr(0, real.size() - 1)},
      {length + 1, real},
      {length + 50, real},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    const Answer answer = RunProbe(THERMEON_PROBE, c.size);
    EXPECT_EQ(answer.text, c.text);
    EXPECT_EQ(answer.count, static_cast<int>(c.text.size()));
  }
  // With size 0 the probe prints an empty text whatever the call did, so the count alone is
  // checked.
  EXPECT_EQ(RunProbe(THERMEON_PROBE, 0).count, 0);
}

}  // namespace
