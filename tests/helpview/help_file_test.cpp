// The help file's reader: topics by context number, whatever state the
// file is in; and the help file the program ships.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Feeds help texts to ParseHelpFile and paths to LoadHelpFile, and checks the topics, the cut and
// plain flags and the status that come back. Texts built in memory cover the grammar and the
// bounds; the HelpFileOnDisk fixture then writes real files for what only the file system can do.
// The last tests turn to the shipped help file and check its links, its wording and its place in
// the build tree. Where a test runs through a table, SCOPED_TRACE names the row that failed.
struct Expected {
  uint32_t context;
  std::string title;
  std::string body;
};

// The sizes are asserted first because the loop indexes both lists with the same i. A failure
// there leaves only this helper, so the caller goes on to its next case.
void ExpectTopics(const HelpFile& file, const std::vector<Expected>& expected) {
  ASSERT_EQ(file.topics.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(file.topics[i].context, expected[i].context);
    EXPECT_EQ(file.topics[i].title, expected[i].title);
    EXPECT_EQ(file.topics[i].body, expected[i].body);
  }
}

// A header that does not parse still ends the topic before it: with "@topic x B", topic 5 keeps
// just "a" and "b" goes nowhere. A line that is no header at all, such as "@topics 3 x", stays in
// the body around it.
TEST(HelpFileReader, GivesEveryTopicItCanRead) {
  const struct {
    const char* what;
    // A std::string, so that a case can start with a zero byte: the binary one passes its length,
    // 12, and would otherwise come out empty.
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

// Each line gets its own line end, so the result is count * (line.size() + 1) bytes.
std::string Lines(const std::string& line, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// Steps from character to character by the length each lead byte announces. It fails when the text
// ends inside a character or a byte that should continue one does not, which is what a cut in
// mid-character leaves.
bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three.
    const size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
    // Has to come before the inner loop, which would read past the end of a torn last character.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// What fits is kept whole; a topic that would grow past its bound ends
// there, the line that does not fit cut to what does. Blank lines past
// the end leave nothing out.
TEST(HelpFileReader, KeepsWhatFitsOfATopicAndSaysTheRestWasCut) {
  using namespace helpview;
  const std::string kLine(1023, 'w');  // 64 lines of them fill a topic
  const struct {
    const char* what;
    std::string body;
    // The line end after the last line is not part of the body: 64 full lines are 65536 bytes with
    // it and 65535 without, hence kMaxTopicBytes - 1. A long line cut to fit fills the bound
    // exactly: 63 lines take 64512 bytes, and 1024 of the 5000 x's follow.
    size_t bytes_kept;
    bool cut;
  } kCases[] = {
      {"as many bytes as a topic may hold", Lines(kLine, 64), kMaxTopicBytes - 1, false},
      {"blank lines past the end leave nothing out", Lines(kLine, 64) + Lines("", 50),
       kMaxTopicBytes - 1, false},
      {"one byte more", Lines(kLine, 64) + "w\n", kMaxTopicBytes - 1, true},
      {"a line that does not fit is cut to what does", Lines(kLine, 63) + std::string(5000, 'x'),
       kMaxTopicBytes, true},
      {"one line of a megabyte", std::string(1 << 20, 'x') + "\nafter\n", kMaxTopicBytes, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The line end after the body puts the next header at the start of a line even when the case's
    // own text does not finish with one.
    const HelpFile file = ParseHelpFile("@topic 5 T\n" + c.body + "\n@topic 2 Next\nnext\n");
    ASSERT_EQ(file.topics.size(), 2u);
    const HelpTopic& topic = file.topics[0];
    EXPECT_EQ(topic.body.size(), c.bytes_kept);
    EXPECT_EQ(topic.cut, c.cut);
    EXPECT_TRUE(c.body.starts_with(topic.body));
    // The next topic is read as ever.
    EXPECT_EQ(file.topics[1].body, "next");
    EXPECT_FALSE(file.topics[1].cut);
  }
}

TEST(HelpFileReader, CutsAnOverlongLineOrTitleBetweenCharacters) {
  using namespace helpview;
  const std::string e_acute = "\xC3\xA9";  // two bytes
  // The single byte in front puts each two-byte character at an odd offset, so a cut at an even
  // number of bytes would fall inside one.
  std::string line = "x";
  while (line.size() < 3 * kMaxTopicBytes) line += e_acute;
  const std::string title(1 << 20, 't');
  const HelpFile file =
      ParseHelpFile("@topic 5 " + title + "\n" + line + "\nafter\n@topic 6 " + line +
                    "\n@topic 7 " + title.substr(0, kMaxTitleBytes) + "\n");
  ASSERT_EQ(file.topics.size(), 3u);
  const HelpTopic& first = file.topics[0];
  EXPECT_TRUE(first.cut);
  EXPECT_LE(first.body.size(), kMaxTopicBytes);
  EXPECT_GE(first.body.size(), kMaxTopicBytes - 1);
  EXPECT_TRUE(line.starts_with(first.body));
  EXPECT_TRUE(ValidUtf8(first.body));
  EXPECT_EQ(first.body.find("after"), std::string::npos) << "the topic ends at the cut";
  EXPECT_LE(first.title.size(), kMaxTitleBytes);
  // The ellipsis is three bytes in UTF-8 and counts towards the bound checked above, so the
  // title's own text gives way to it.
  EXPECT_TRUE(first.title.ends_with("\xE2\x80\xA6")) << "an ellipsis says it was cut";
  EXPECT_LE(file.topics[1].title.size(), kMaxTitleBytes);
  EXPECT_TRUE(ValidUtf8(file.topics[1].title));
  EXPECT_EQ(file.topics[2].title, title.substr(0, kMaxTitleBytes)) << "one that fits stays whole";
}

// A topic dense with what Markdown makes styles, links, table cells,
// headings and nesting of is to be shown as plain text; one with no more
// than a topic may hold, as Markdown. Each kind of mark counts.
TEST(HelpFileReader, ATopicDenseWithMarksIsShownAsPlainText) {
  using namespace helpview;
  // The line counts follow from the marks in one line. "*a* `b`" has four, so kMaxMarks / 4 lines
  // stay within the bound and one "_" more passes it. The other dense rows add 1 after dividing,
  // which makes up for what the division drops: with a bound of 1000, three marks a line give 334
  // lines and 1002 marks.
  const struct {
    const char* what;
    std::string body;
    bool plain;
  } kCases[] = {
      {"as many marks as a topic may hold", Lines("*a* `b`", kMaxMarks / 4), false},
      {"one more", Lines("*a* `b`", kMaxMarks / 4) + "_", true},
      {"table cells", Lines("| 1 | 2 |", kMaxMarks / 3 + 1), true},
      {"links", Lines("[a](topic:2) <https://x.org> me@x.org", kMaxMarks / 5 + 1), true},
      {"headings", Lines("# h", kMaxMarks + 1), true},
      {"nested quotes", Lines(std::string(40, '>') + " deep", kMaxMarks / 40 + 1), true},
      {"nested lists", Lines("- a\n  - b\n    + c", kMaxMarks / 3 + 1), true},
      {"struck text", Lines("~~a~~", kMaxMarks / 4 + 1), true},
      {"words alone, however many", Lines(std::string(1000, 'w'), 60), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const HelpFile file = ParseHelpFile("@topic 5 T\n" + c.body);
    ASSERT_EQ(file.topics.size(), 1u);
    EXPECT_EQ(file.topics[0].plain, c.plain);
    EXPECT_FALSE(file.topics[0].cut);
  }
}

TEST(HelpFileReader, ReadsNoMoreTopicsThanAFileMayHold) {
  std::string text;
  // The numbers count up from 1, so a last topic numbered kMaxTopics shows that the first ones in
  // the file were kept.
  for (size_t i = 1; i <= helpview::kMaxTopics + 10; ++i) {
    text += "@topic " + std::to_string(i) + " T\nbody\n";
  }
  const HelpFile file = ParseHelpFile(text);
  ASSERT_EQ(file.topics.size(), helpview::kMaxTopics);
  EXPECT_EQ(file.topics.back().context, helpview::kMaxTopics);
  EXPECT_EQ(file.topics.back().body, "body");
}

class HelpFileOnDisk : public testing::Test {
 protected:
  std::string Write(const char* name, const std::string& text) {
    const auto path = dir_.path() / name;
    // Binary mode writes the bytes as given. The stream is a temporary, so the file is closed by
    // the end of this statement, before its path is handed out.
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
  // A link to itself exists but cannot be resolved: opening it fails with ELOOP, which is neither
  // a missing file nor one with the wrong contents.
  std::filesystem::create_symlink(loop, loop);
  // Using a regular file as a directory, as good + "/inside" does, fails with ENOTDIR and counts
  // as missing, like a name that does not exist.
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
  // Takes what stands between "](" and the next ")": "[levels](topic:2)" gives "topic:2".
  const std::regex link(R"(\]\(([^)]*)\))");
  std::set<uint32_t> linked;
  for (const auto& topic : file.topics) {
    for (std::sregex_iterator it(topic.body.begin(), topic.body.end(), link), end; it != end;
         ++it) {
      const std::string target = (*it)[1];
      SCOPED_TRACE(topic.title + " links to " + target);
      // rfind from position 0 can match at the start only, so this asks for the prefix; a web or
      // file link ends the test here.
      ASSERT_EQ(target.rfind("topic:", 0), 0u);
      const uint32_t context = static_cast<uint32_t>(std::stoul(target.substr(6)));
      EXPECT_NE(file.Find(context), nullptr);
      linked.insert(context);
    }
  }
  // Links are gathered from the whole file. Comparing sets ignores repeats, but fails for a topic
  // nothing links to as well as for a link to some other number.
  EXPECT_EQ(linked, (std::set<uint32_t>{2, 3, 4, 5})) << "the contents lead to every topic";
  for (const auto& topic : file.topics) {
    SCOPED_TRACE(topic.title);
    EXPECT_FALSE(topic.cut) << "a real help file reaches no bound";
    EXPECT_FALSE(topic.plain) << "a real help topic is Markdown";
  }
}

// What the topics must tell a user, in the program's own words and names.
TEST(ShippedHelpFile, SaysWhatAUserNeedsToKnow) {
  const helpview::LoadedHelpFile loaded =
      helpview::LoadHelpFile(THERMEON_SOURCE_DIR "/res/thermeon.hlp");
  ASSERT_EQ(loaded.status, HelpFileStatus::kRead);
  // Each phrase is looked for in the topic named beside it, not in the whole file, and must match
  // to the byte. Some span a line break, so rewrapping a paragraph of the help file can fail this
  // test though its words stay the same.
  const struct {
    uint32_t context;
    const char* says;
  } kFacts[] = {
      {2, "Level 2 > Level 1 > Normal"},
      {4, "Continuous - Level 2"},
      {5, "alarm.ini"},
      // How to name the sensor: every kind of value THERMEON_JOYSTICK takes.
      {5, "THERMEON_JOYSTICK"},
      {5, "`/dev/input/js1`"},
      {5, "`/sys/class/hwmon/hwmon2/temp1_input`"},
      {5, "`cpu`"},
      {5, "`sim`"},
      {5, "`none`"},
      // Access to the joystick device, and where README.TXT is.
      {5, "sudo adduser \"$USER\" input"},
      {5, "TAG+=\"uaccess\""},
      {5, "`share/thermeon/`"},
      {5, "`/usr/share/thermeon/README.TXT`"},
      {5, "`desktop/README.TXT`"},
      // Who calibrates, who must not, and how to undo it.
      {3, "calibration plug"},
      {3, "needs no\n  calibration"},
      {5, "read directly and need no\ncalibration"},
      {3, "processor's own"},
      {3, "`[Temperature]`"},
      {3, "Calibrate=500"},
      {3, "or delete the line"},
      {3, "does not undo Step 1"},
  };
  for (const auto& fact : kFacts) {
    SCOPED_TRACE(fact.says);
    ASSERT_NE(loaded.file.Find(fact.context), nullptr);
    EXPECT_NE(loaded.file.Find(fact.context)->body.find(fact.says), std::string::npos);
  }
}

TEST(ShippedHelpFile, LiesBesideTheMonitorInTheBuildTree) {
  const auto beside = std::filesystem::path(THERMEON_MONITOR).parent_path();
  EXPECT_TRUE(std::filesystem::exists(beside / "thermeon.hlp"));
  EXPECT_TRUE(std::filesystem::exists(beside / "thermeon-help"));
}

}  // namespace
