// The help file's reader: topics by context number, whatever state the
// file is in; and the help file the program ships.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "helpview/help_file.h"
#include "support/temp_dir.h"

namespace {

using helpview::HelpFile;
using helpview::HelpFileStatus;
using helpview::ParseHelpFile;

struct Expected {
  uint32_t context;
  std::string title;
  std::string body;
};

void ExpectTopics(const HelpFile& file, const std::vector<Expected>& expected) {
  ASSERT_EQ(file.topics.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(file.topics[i].context, expected[i].context);
    EXPECT_EQ(file.topics[i].title, expected[i].title);
    EXPECT_EQ(file.topics[i].body, expected[i].body);
  }
}

TEST(HelpFileReader, GivesEveryTopicItCanRead) {
  const struct {
    const char* what;
    std::string text;
    std::vector<Expected> topics;
  } kCases[] = {
      {"topics in file order, notes before them skipped",
       "notes\n@topic 5 Contents\nsee [levels](topic:2)\n@topic 2 Levels\nLevel 2 > Level 1\n",
       {{5, "Contents", "see [levels](topic:2)"}, {2, "Levels", "Level 2 > Level 1"}}},
      {"blank lines around a body dropped, inner ones kept",
       "@topic 3 Calibration\n\n\n1. plug\n\n2. OK\n  \n\n@topic 4  Alarm  \n",
       {{3, "Calibration", "1. plug\n\n2. OK"}, {4, "Alarm", ""}}},
      {"CRLF line ends, a byte-order mark, no final line end",
       "\xEF\xBB\xBF@topic 5 Contents\r\nline one\r\nline two",
       {{5, "Contents", "line one\nline two"}}},
      {"a title may be missing; tabs separate too",
       "@topic\t7\nbody\n@topic 8\n",
       {{7, "", "body"}, {8, "", ""}}},
      {"a header that does not parse hides only its own body",
       "@topic 5 A\na\n@topic x B\nb\n@topic -1 C\nc\n@topic 12345678901 D\nd\n@topic 6E\ne\n"
       "@topic 6 F\nf\n",
       {{5, "A", "a"}, {6, "F", "f"}}},
      {"a repeated context keeps its first topic",
       "@topic 2 First\none\n@topic 2 Again\ntwo\n",
       {{2, "First", "one"}}},
      {"only the header word starts a topic",
       "@topic 2 T\n@topics 3 x\n @topic 4 y\n",
       {{2, "T", "@topics 3 x\n @topic 4 y"}}},
      {"the largest context number", "@topic 999999999 Big\n", {{999999999, "Big", ""}}},
      {"nothing that is a help file", std::string("\x00\x01\xFF binary\n\n", 12), {}},
      {"an empty file", "", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ExpectTopics(ParseHelpFile(c.text), c.topics);
  }
}

TEST(HelpFileReader, FindsATopicByItsContext) {
  const HelpFile file = ParseHelpFile("@topic 5 C\n@topic 2 L\n");
  ASSERT_NE(file.Find(2), nullptr);
  EXPECT_EQ(file.Find(2)->title, "L");
  EXPECT_EQ(file.Find(3), nullptr);
}

class HelpFileOnDisk : public testing::Test {
 protected:
  std::string Write(const char* name, const std::string& text) {
    const auto path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  TempDir dir_;
};

TEST_F(HelpFileOnDisk, SaysWhyAFileCannotBeHad) {
  const std::string good = Write("good.hlp", "@topic 5 Contents\nhello\n");
  const std::string empty = Write("empty.hlp", "");
  const std::string big =
      Write("big.hlp", "@topic 5 C\n" + std::string(helpview::kMaxHelpFileBytes, 'x'));
  const auto fifo = dir_.path() / "fifo.hlp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto loop = dir_.path() / "loop.hlp";
  std::filesystem::create_symlink(loop, loop);
  const struct {
    std::string path;
    HelpFileStatus status;
  } kCases[] = {
      {good, HelpFileStatus::kRead},
      {(dir_.path() / "none.hlp").string(), HelpFileStatus::kMissing},
      {good + "/inside", HelpFileStatus::kMissing},
      {"", HelpFileStatus::kMissing},
      {empty, HelpFileStatus::kNotHelp},
      {big, HelpFileStatus::kNotHelp},
      {dir_.path().string(), HelpFileStatus::kNotHelp},
      {fifo.string(), HelpFileStatus::kNotHelp},  // and it does not wait for a writer
      {loop.string(), HelpFileStatus::kUnreadable},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const helpview::LoadedHelpFile loaded = helpview::LoadHelpFile(c.path);
    EXPECT_EQ(loaded.status, c.status);
    if (c.status == HelpFileStatus::kUnreadable) {
      EXPECT_FALSE(loaded.reason.empty());
    }
  }
  EXPECT_EQ(helpview::LoadHelpFile(good).file.topics.at(0).body, "hello");
}

// The shipped help file: the topics the program asks for, the contents
// first, and every link leading to a topic that exists.
TEST(ShippedHelpFile, HoldsEveryTopicTheProgramAsksForAndNoDeadLink) {
  const helpview::LoadedHelpFile loaded =
      helpview::LoadHelpFile(THERMEON_SOURCE_DIR "/res/thermeon.hlp");
  ASSERT_EQ(loaded.status, HelpFileStatus::kRead);
  const HelpFile& file = loaded.file;
  EXPECT_EQ(file.topics.front().context, 5u) << "the contents come first";
  for (uint32_t context : {2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(context);
    ASSERT_NE(file.Find(context), nullptr);
    EXPECT_FALSE(file.Find(context)->title.empty());
    EXPECT_GT(file.Find(context)->body.size(), 400u) << "a real topic, not a stub";
  }
  const std::regex link(R"(\]\(([^)]*)\))");
  std::set<uint32_t> linked;
  for (const auto& topic : file.topics) {
    for (std::sregex_iterator it(topic.body.begin(), topic.body.end(), link), end; it != end;
         ++it) {
      const std::string target = (*it)[1];
      SCOPED_TRACE(topic.title + " links to " + target);
      ASSERT_EQ(target.rfind("topic:", 0), 0u);
      const uint32_t context = static_cast<uint32_t>(std::stoul(target.substr(6)));
      EXPECT_NE(file.Find(context), nullptr);
      linked.insert(context);
    }
  }
  EXPECT_EQ(linked, (std::set<uint32_t>{2, 3, 4, 5})) << "the contents lead to every topic";
  EXPECT_NE(file.Find(2)->body.find("Level 2 > Level 1 > Normal"), std::string::npos);
  EXPECT_NE(file.Find(5)->body.find("alarm.ini"), std::string::npos);
  EXPECT_NE(file.Find(4)->body.find("Continuous - Level 2"), std::string::npos);
}

TEST(ShippedHelpFile, LiesBesideTheMonitorInTheBuildTree) {
  const auto beside = std::filesystem::path(THERMEON_MONITOR).parent_path();
  EXPECT_TRUE(std::filesystem::exists(beside / "thermeon.hlp"));
  EXPECT_TRUE(std::filesystem::exists(beside / "thermeon-help"));
}

}  // namespace
