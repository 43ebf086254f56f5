// Reads the help file: UTF-8 text of topics keyed by context number, each a
// Markdown body under a header line
//
//     @topic <context> <title>
//
// Lines before the first header are the file's own notes and are skipped.
// The first topic is the contents. A damaged file gives what can be read
// of it: a header that does not parse hides only its own body, a repeated
// context keeps its first topic. What one topic may hold is bounded far
// above any real topic (so that the window shows any file at once): a body
// stops before the first line that does not fit, and says it was cut.
// Byte-based and free of Qt, so the fuzz build takes it alone; what fits
// of a body is handed on unchanged for Markdown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace helpview {

// What one topic may hold. Lines are counted by what Markdown could make
// of them, generously: a line with a '|' as a table row, one opening with
// '#' (past quote and list marks) or underlined with '=' or '-' as a
// heading, every '[', '<', '@', "://" and "www." as a link, each of these
// and every '*', '_', '`' and '~' as a mark that may change the style, and
// lines with no blank line between them as one paragraph, and the quote
// and list marks that open a line as its depth. Laying out a paragraph
// costs more than its length, and more again with every change of style
// in it, and every level of a list or quote more still; hence the bounds
// on paragraphs, marks and depth.
constexpr std::size_t kMaxTitleBytes = 200;
constexpr std::size_t kMaxTopicBytes = 64u << 10;
constexpr std::size_t kMaxTopicLines = 2000;
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::size_t kMaxParagraphBytes = 8192;
constexpr std::size_t kMaxTableRows = 500;
constexpr std::size_t kMaxLinks = 500;
constexpr std::size_t kMaxMarks = 1000;
constexpr std::size_t kMaxHeadings = 200;
constexpr std::size_t kMaxDepth = 32;
// Topics after this many are not read.
constexpr std::size_t kMaxTopics = 1000;

struct HelpTopic {
  uint32_t context = 0;
  std::string title;  // may be empty; one too long is cut and ends in "…"
  std::string body;   // Markdown, LF line ends, no leading or trailing blank lines
  bool cut = false;   // the body is what fitted of a longer one
};

// What a piece of a body holds, as counted against the bounds above.
struct TopicMeasure {
  std::size_t bytes = 0;  // line ends included
  std::size_t lines = 0;
  std::size_t longest_line = 0;
  std::size_t paragraph = 0;  // the bytes of the last line's paragraph so far; 0 after a blank
  std::size_t longest_paragraph = 0;
  std::size_t table_rows = 0;
  std::size_t links = 0;
  std::size_t marks = 0;
  std::size_t headings = 0;
  std::size_t deepest = 0;
};

// Counts one more line of a body (without its LF) into `measure`.
void MeasureLine(std::string_view line, TopicMeasure& measure);

// The measure of `body`, its lines separated by LF.
TopicMeasure MeasureTopic(std::string_view body);

// True when a body of this measure is within every bound.
bool Fits(const TopicMeasure& measure);

struct HelpFile {
  std::vector<HelpTopic> topics;  // in file order; the first is the contents

  // The topic for `context`, or null.
  const HelpTopic* Find(uint32_t context) const;
};

HelpFile ParseHelpFile(std::string_view text);

// Why a help file could not be had.
enum class HelpFileStatus {
  kRead,
  kMissing,     // no such file
  kUnreadable,  // there, but it cannot be opened or read
  kNotHelp,     // not a regular file, too large, or holding no topic
};

struct LoadedHelpFile {
  HelpFileStatus status = HelpFileStatus::kMissing;
  HelpFile file;
  std::string reason;  // the system's words for kUnreadable
};

// Larger than any help file of ours by far; a bigger file is not one.
constexpr std::size_t kMaxHelpFileBytes = 4u << 20;

// Reads the file at `path` without blocking on what is not a regular file.
LoadedHelpFile LoadHelpFile(const std::string& path);

}  // namespace helpview
