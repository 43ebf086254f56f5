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

std::string Lines(const std::string& line, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += line + "\n";
  return text;
}

size_t LineCount(const std::string& body) {
  return body.empty() ? 0 : static_cast<size_t>(std::count(body.begin(), body.end(), '\n')) + 1;
}

bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Each bound on its own: what fits is kept whole, the first line that does
// not fit ends the body there. Most cases keep their paragraphs apart, so
// that only the bound they are about is reached.
TEST(HelpFileReader, KeepsWhatFitsOfATopicAndSaysTheRestWasCut) {
  using namespace helpview;
  const std::string kRow = "| 1 | 2 |";
  const struct {
    const char* what;
    std::string body;
    size_t lines_kept;  // of the body as written
    bool cut;
  } kCases[] = {
      {"as many lines as a topic may hold", Lines("text\n", kMaxTopicLines / 2), kMaxTopicLines - 1,
       false},
      {"one line more", Lines("text\n", kMaxTopicLines / 2) + "text\n", kMaxTopicLines - 1, true},
      {"blank lines past the last that fits leave nothing out",
       Lines("text\n", kMaxTopicLines / 2) + Lines("", 50), kMaxTopicLines - 1, false},
      {"more bytes than a topic may hold", Lines(std::string(999, 'w') + "\n", 100),
       ((kMaxTopicBytes + 2) / 1001) * 2 - 1, true},
      {"a longer paragraph", Lines(std::string(99, 'p'), 100), (kMaxParagraphBytes + 1) / 100,
       true},
      {"more table rows", "| a | b |\n|---|---|\n" + Lines(kRow, kMaxTableRows), kMaxTableRows,
       true},
      {"more links", Lines("see [this](topic:5)\n", kMaxLinks + 1), kMaxLinks * 2 - 1, true},
      {"bare web addresses count as links", Lines("www.example.org\n", kMaxLinks + 1),
       kMaxLinks * 2 - 1, true},
      {"more marks of style", Lines("*a* `b`\n", kMaxMarks / 4 + 1), kMaxMarks / 4 * 2 - 1, true},
      {"more headings", Lines("# heading", kMaxHeadings + 1), kMaxHeadings, true},
      {"underlined headings count too", Lines("heading\n=======", kMaxHeadings + 1),
       kMaxHeadings * 2 + 1, true},
      {"deeper lists and quotes",
       Lines(std::string(kMaxDepth, '>') + " deep", 1) +
           Lines(std::string(kMaxDepth + 1, '>') + " deeper", 1),
       1, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const HelpFile file = ParseHelpFile("@topic 5 T\n" + c.body + "@topic 2 Next\nnext\n");
    ASSERT_EQ(file.topics.size(), 2u);
    const HelpTopic& topic = file.topics[0];
    EXPECT_EQ(LineCount(topic.body), c.lines_kept);
    EXPECT_EQ(topic.cut, c.cut);
    EXPECT_TRUE(c.body.starts_with(topic.body));
    EXPECT_TRUE(Fits(MeasureTopic(topic.body)));
    // The next topic is read as ever.
    EXPECT_EQ(file.topics[1].body, "next");
    EXPECT_FALSE(file.topics[1].cut);
  }
}

TEST(HelpFileReader, CutsAnOverlongLineOrTitleBetweenCharacters) {
  using namespace helpview;
  const std::string e_acute = "\xC3\xA9";  // two bytes
  std::string line = "x";
  while (line.size() < 3 * kMaxLineBytes) line += e_acute;
  const std::string title(1 << 20, 't');
  const HelpFile file =
      ParseHelpFile("@topic 5 " + title + "\n" + line + "\nafter\n@topic 6 " + line +
                    "\n@topic 7 " + title.substr(0, kMaxTitleBytes) + "\n");
  ASSERT_EQ(file.topics.size(), 3u);
  const HelpTopic& first = file.topics[0];
  EXPECT_TRUE(first.cut);
  EXPECT_LE(first.body.size(), kMaxLineBytes);
  EXPECT_GE(first.body.size(), kMaxLineBytes - 1);
  EXPECT_TRUE(line.starts_with(first.body));
  EXPECT_TRUE(ValidUtf8(first.body));
  EXPECT_EQ(first.body.find("after"), std::string::npos) << "the topic ends at the cut";
  EXPECT_LE(first.title.size(), kMaxTitleBytes);
  EXPECT_TRUE(first.title.ends_with("\xE2\x80\xA6")) << "an ellipsis says it was cut";
  EXPECT_LE(file.topics[1].title.size(), kMaxTitleBytes);
  EXPECT_TRUE(ValidUtf8(file.topics[1].title));
  EXPECT_EQ(file.topics[2].title, title.substr(0, kMaxTitleBytes)) << "one that fits stays whole";
}

TEST(HelpFileReader, ReadsNoMoreTopicsThanAFileMayHold) {
  std::string text;
  for (size_t i = 1; i <= helpview::kMaxTopics + 10; ++i) {
    text += "@topic " + std::to_string(i) + " T\nbody\n";
  }
  const HelpFile file = ParseHelpFile(text);
  ASSERT_EQ(file.topics.size(), helpview::kMaxTopics);
  EXPECT_EQ(file.topics.back().context, helpview::kMaxTopics);
  EXPECT_EQ(file.topics.back().body, "body");
}

// Counted generously: whatever Markdown might make a row, link, mark of
// style, heading or level of nesting of.
TEST(TopicMeasure, CountsWhatMarkdownCouldMakeOfALine) {
  const struct {
    const char* line;
    size_t rows, links, marks, headings, depth;
  } kCases[] = {
      {"plain words", 0, 0, 0, 0, 0},
      {"a | b", 1, 0, 0, 0, 0},
      {"[one](topic:2) and <https://example.org>", 0, 3, 3, 0, 0},
      {"mail me@example.org or see www.example.org", 0, 2, 2, 0, 0},
      {"**bold**, _slanted_, `code` and ~~struck~~", 0, 0, 12, 0, 0},
      {"# heading", 0, 0, 0, 1, 0},
      {"> - ## a heading in a quoted list", 0, 0, 0, 1, 2},
      {"=====", 0, 0, 0, 1, 0},
      {"  ---  ", 0, 0, 0, 1, 0},
      {"#hashtag", 0, 0, 0, 1, 0},
      {"C# is no heading here", 0, 0, 0, 0, 0},
      {">>> 1. 2) * + - text", 0, 0, 1, 0, 8},
      {"-1 and 3.5 are no list marks", 0, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const helpview::TopicMeasure m = helpview::MeasureTopic(c.line);
    EXPECT_EQ(m.lines, 1u);
    EXPECT_EQ(m.bytes, std::string_view(c.line).size());
    EXPECT_EQ(m.table_rows, c.rows);
    EXPECT_EQ(m.links, c.links);
    EXPECT_EQ(m.marks, c.marks);
    EXPECT_EQ(m.headings, c.headings);
    EXPECT_EQ(m.deepest, c.depth);
  }
  const helpview::TopicMeasure three = helpview::MeasureTopic("ab\ncde\n\nf");
  EXPECT_EQ(three.lines, 4u);
  EXPECT_EQ(three.bytes, 9u);
  EXPECT_EQ(three.longest_line, 3u);
  EXPECT_EQ(three.longest_paragraph, 6u) << "lines with no blank between are one paragraph";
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
  for (const auto& topic : file.topics) {
    SCOPED_TRACE(topic.title);
    EXPECT_FALSE(topic.cut) << "a real help file reaches no bound";
  }
}

// What the topics must tell a user, in the program's own words and names.
TEST(ShippedHelpFile, SaysWhatAUserNeedsToKnow) {
  const helpview::LoadedHelpFile loaded =
      helpview::LoadHelpFile(THERMEON_SOURCE_DIR "/res/thermeon.hlp");
  ASSERT_EQ(loaded.status, HelpFileStatus::kRead);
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
