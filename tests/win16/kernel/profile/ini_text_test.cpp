// The text format alone: what a text reads as, and the edits a write makes.
#include "win16/kernel/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct FindCase {
  const char* name;
  // A std::string rather than a C string, so that a case can hold zero bytes.
  std::string text;
  const char* section;
  const char* key;
  std::optional<std::string> value;
};

// GoogleTest finds this by argument type and shows the case's name instead of a dump of the
// struct's bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class IniFindTest : public testing::TestWithParam<FindCase> {};

TEST_P(IniFindTest, ReadsTheValue) {
  const FindCase& c = GetParam();
  const std::optional<std::string_view> found = IniFindValue(c.text, c.section, c.key);
  // Stops on a mismatch, so the dereferences below have a value on both sides. An empty value and
  // a missing key are different answers.
  ASSERT_EQ(found.has_value(), c.value.has_value());
  if (found) {
    EXPECT_EQ(*found, *c.value);
  }
}

// Names match without regard to case, and blanks around names and values are dropped, but blanks
// inside a key count. Blocks with the same section name are searched as one: in
// RepeatedSectionCountsAsOne the A=9 under [U] is passed over and the A=3 under [t] is found.
// NulBytes gives its length explicitly, since a plain literal would end at the zero after X.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFindTest,
    testing::Values(
        FindCase{"Plain", "[Temperature]\nNormal=120\n", "Temperature", "Normal", "120"},
        FindCase{"EmptyText", "", "Temperature", "Normal", std::nullopt},
        FindCase{"MissingSection", "[Settings]\nNormal=1\n", "Temperature", "Normal", std::nullopt},
        FindCase{"MissingKey", "[Temperature]\nLevel 1=1\n", "Temperature", "Normal", std::nullopt},
        FindCase{"SectionCase", "[tEMPERATURE]\nNormal=7\n", "Temperature", "Normal", "7"},
        FindCase{"KeyCase", "[Temperature]\nLEVEL 1=7\n", "Temperature", "Level 1", "7"},
        FindCase{"InnerSpaceOfKeyCounts", "[T]\nLevel  1=7\n", "T", "Level 1", std::nullopt},
        FindCase{"Crlf", "[T]\r\nA=1\r\nB=2\r\n", "T", "B", "2"},
        FindCase{"SpacesAroundEquals", "[T]\n  A \t=  12 \t\n", "T", "A", "12"},
        FindCase{"SpacesInHeader", "  [ T ]  \nA=1\n", "T", "A", "1"},
        FindCase{"NoFinalNewline", "[T]\nA=1\nB=2", "T", "B", "2"},
        FindCase{"NoFinalNewlineCrlf", "[T]\r\nB=2\r", "T", "B", "2"},
        FindCase{"BlankLinesAndComments", "\n; c\n[T]\n\n;A=5\n  ; A=6\nA=1\n", "T", "A", "1"},
        FindCase{"CommentedSection", ";[T]\nA=1\n", "T", "A", std::nullopt},
        FindCase{"EntryBeforeAnySection", "A=1\n[T]\n", "T", "A", std::nullopt},
        FindCase{"OtherSectionsKeyNotFound", "[T]\n[U]\nA=1\n", "T", "A", std::nullopt},
        FindCase{"FirstEntryWins", "[T]\nA=1\nA=2\n", "T", "A", "1"},
        FindCase{"RepeatedSectionCountsAsOne", "[T]\nB=1\n[U]\nA=9\n[t]\nA=3\n", "T", "A", "3"},
        FindCase{"EmptyValue", "[T]\nA=\n", "T", "A", ""},
        FindCase{"BlankValue", "[T]\nA=   \n", "T", "A", ""},
        FindCase{"ValueWithEquals", "[T]\nA=b=c\n", "T", "A", "b=c"},
        FindCase{"HeaderWithoutBracket", "[T\nA=1\n", "T", "A", "1"},
        FindCase{"TextAfterHeader", "[T] junk\nA=1\n", "T", "A", "1"},
        FindCase{"LineWithoutEquals", "[T]\nA\nA=4\n", "T", "A", "4"},
        FindCase{"ByteOrderMark", "\xEF\xBB\xBF[T]\nA=1\n", "T", "A", "1"},
        FindCase{"NulBytes", std::string("[T]\nX\0Y=1\nA=2\n", 15), "T", "A", "2"},
        FindCase{"CrOnlyIsOneLine", "[T]\rA=1\r", "T", "A", std::nullopt}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

struct NumberCase {
  const char* text;
  std::optional<unsigned> number;
};

// Neither wrapping nor clamping is allowed: 65536 must give no number, not 0 or 65535. The long
// run of zeros before 12 shows that the value decides, not the count of digits.
TEST(IniParseUnsigned, OnlyPlainUnsignedDecimalsUpTo65535) {
  const NumberCase cases[] = {
      {"0", 0u},
      {"7", 7u},
      {"65535", 65535u},
      {"007", 7u},
      {"000000000000000000000000012", 12u},
      {"", std::nullopt},
      {"65536", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    // The quotes keep the empty text visible in a failure message.
    EXPECT_EQ(IniParseUnsigned(c.text), c.number) << '"' << c.text << '"';
  }
}

struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  // Null is not used here; each case writes a real value, which is then read back.
  const char* key;
  const char* value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, MakesTheSmallestEdit) {
  const WriteCase& c = GetParam();
  // Planning a write presumes names and a value that this check accepts, so a case that breaks the
  // rule stops here.
  ASSERT_TRUE(IniCanWrite(c.section, c.key, c.value));
  const std::string after = IniApply(c.before, IniPlanWrite(c.before, c.section, c.key, c.value));
  EXPECT_EQ(after, c.after);
  // The found value is a view, so the edited text is kept in a local that outlives the comparison.
  EXPECT_EQ(IniFindValue(after, c.section, c.key), std::optional<std::string_view>(c.value));
}

// A replacement swaps just the value and leaves the key's spelling, the spacing and the line
// ending. A semicolon after the equals sign belongs to the value, so "5 ; x" is replaced whole by
// 65535. A new key goes after the last entry of the first matching block, ahead of blank lines and
// comments. After an unfinished last line, a new key is itself left without a line ending, while a
// new section gets complete lines. New lines follow the text's own style, LF or CRLF.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    testing::Values(
        WriteCase{"IntoNothing", "", "Temperature", "Normal", "999", "[Temperature]\nNormal=999\n"},
        WriteCase{"ReplaceKeepsSpellingAndSpacing", "[t]\n LEVEL 1 =  5 ; x\r\nB=1\n", "T",
                  "Level 1", "65535", "[t]\n LEVEL 1 =  65535\r\nB=1\n"},
        WriteCase{"ReplaceEmptyValue", "[T]\nA=  \nB=1\n", "T", "A", "3", "[T]\nA=3  \nB=1\n"},
        WriteCase{"ReplaceFirstOfTwo", "[T]\nA=1\nA=2\n", "T", "A", "3", "[T]\nA=3\nA=2\n"},
        WriteCase{"ReplaceInLaterBlock", "[T]\nB=1\n[U]\n[T]\nA=1\n", "T", "A", "2",
                  "[T]\nB=1\n[U]\n[T]\nA=2\n"},
        WriteCase{"NewKeyAtEndOfSection", "[T]\nA=1\n\n; about U\n[U]\nA=1\n", "T", "B", "2",
                  "[T]\nA=1\nB=2\n\n; about U\n[U]\nA=1\n"},
        WriteCase{"NewKeyInEmptySection", "[T]\n[U]\n", "T", "B", "2", "[T]\nB=2\n[U]\n"},
        WriteCase{"NewKeyGoesToFirstBlock", "[T]\nA=1\n[U]\n[T]\nC=1\n", "T", "B", "2",
                  "[T]\nA=1\nB=2\n[U]\n[T]\nC=1\n"},
        WriteCase{"NewKeyNoFinalNewline", "[T]\nA=1", "T", "B", "2", "[T]\nA=1\nB=2"},
        WriteCase{"NewKeyCrlf", "[T]\r\nA=1\r\n", "T", "B", "2", "[T]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"NewSectionAtEnd", "; mine\n[U]\nX=1\n", "T", "A", "1",
                  "; mine\n[U]\nX=1\n[T]\nA=1\n"},
        WriteCase{"NewSectionNoFinalNewline", "[U]\r\nX=1", "T", "A", "1",
                  "[U]\r\nX=1\r\n[T]\r\nA=1\r\n"},
        WriteCase{"NewKeyAfterCutOffCrlf", "[T]\r\nA=1\r", "T", "B", "2", "[T]\r\nA=1\r\nB=2"},
        WriteCase{"NewSectionAfterCutOffCrlf", "[U]\r\nX=1\r", "T", "A", "1",
                  "[U]\r\nX=1\r\n[T]\r\nA=1\r\n"},
        WriteCase{"EntryBeforeAnySectionIgnored", "A=1\n", "T", "A", "2", "A=1\n[T]\nA=2\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// Each refused write would read back as something else. The key "A=B" would split at its first
// equals sign into A with the value "B=1", ";A" would become a comment, "[A" a header, and outer
// blanks would be trimmed. A line break in the value would start a new line, here a section [U].
// An empty value is accepted because it reads back as empty.
TEST(IniCanWrite, RefusesWhatWouldNotReadBack) {
  EXPECT_TRUE(IniCanWrite("Temperature", "Level 1", "65535"));
  EXPECT_TRUE(IniCanWrite("Settings", "Wave", ""));
  EXPECT_FALSE(IniCanWrite("", "A", "1"));
  EXPECT_FALSE(IniCanWrite("T]", "A", "1"));
  EXPECT_FALSE(IniCanWrite(" T", "A", "1"));
  EXPECT_FALSE(IniCanWrite("T", "", "1"));
  EXPECT_FALSE(IniCanWrite("T", "A=B", "1"));
  EXPECT_FALSE(IniCanWrite("T", ";A", "1"));
  EXPECT_FALSE(IniCanWrite("T", "[A", "1"));
  EXPECT_FALSE(IniCanWrite("T", "A ", "1"));
  EXPECT_FALSE(IniCanWrite("T", "A", "1\n[U]"));
  EXPECT_FALSE(IniCanWrite("T\r", "A", "1"));
  EXPECT_FALSE(IniCanWrite("T", "A", " 1"));
}

// Long lines and long texts are scanned once; a quadratic scan of these would
// run for hours rather than the moment this takes.
TEST(IniText, HugeInputsScanInOnePass) {
  // The million characters hold no equals sign, so the line is skipped as no entry, and A must
  // still be found behind it.
  std::string text = "[T]\n" + std::string(1'000'000, 'x') + "\nA=1\n";
  text += std::string(2'000'000, '\n');
  // These entries belong to [T], so a search for [U] has to pass all 200,000 of them and the two
  // million blank lines.
  for (int i = 0; i < 200'000; ++i) text += "K=V\n";
  text += "[U]\nB=2";
  EXPECT_EQ(IniFindValue(text, "T", "A"), std::optional<std::string_view>("1"));
  EXPECT_EQ(IniFindValue(text, "U", "B"), std::optional<std::string_view>("2"));
  const std::string after = IniApply(text, IniPlanWrite(text, "U", "C", "3"));
  EXPECT_EQ(IniFindValue(after, "U", "C"), std::optional<std::string_view>("3"));
  // [U] is the last section and its last line has no newline, so the new key is purely appended
  // and the old text must remain as an exact prefix.
  EXPECT_EQ(after.substr(0, text.size()), text);
}

}  // namespace
