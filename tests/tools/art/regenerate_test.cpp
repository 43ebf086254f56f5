// The committed art is exactly what the generator draws, file for file and
// byte for byte, and the generator reports what it cannot do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/temp_dir.h"
#include "tools/art/art_files.h"

namespace {

// Runs the generator with the given arguments; its exit status, or -1.
int RunArtgen(const std::string& arguments) {
  const std::string command = std::string("'") + ARTGEN_PATH + "' " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(Artgen, RedrawsEveryCommittedFileByteForByte) {
  TempDir out;
  ASSERT_EQ(RunArtgen(Quoted(out.path())), 0);
  for (const std::string& file : kArtFiles) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> committed = ReadBytes(kResourceDir / file);
    ASSERT_FALSE(committed.empty()) << "not committed";
    EXPECT_TRUE(ReadBytes(out.path() / file) == committed)
        << "differs from the generator's; run `cmake --build build --target art`";
  }
}

TEST(Artgen, WritesTheArtFilesAndNothingElse) {
  TempDir out;
  ASSERT_EQ(RunArtgen(Quoted(out.path())), 0);
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(out.path()))
    written.insert(entry.path().filename().string());
  EXPECT_EQ(written, std::set<std::string>(kArtFiles.begin(), kArtFiles.end()));
}

TEST(Artgen, FailsWithoutAFolderOrWithOneItCannotWriteTo) {
  EXPECT_EQ(RunArtgen(""), 2);
  TempDir out;
  EXPECT_EQ(RunArtgen(Quoted(out.path() / "missing")), 1);
  EXPECT_FALSE(std::filesystem::exists(out.path() / "missing"));
}

}  // namespace
