// Reads the help file: UTF-8 text of topics keyed by context number, each a
// Markdown body under a header line
//
//     @topic <context> <title>
//
// Lines before the first header are the file's own notes and are skipped.
// The first topic is the contents. A damaged file gives what can be read
// of it: a header that does not parse hides only its own body, a repeated
// context keeps its first topic. What one topic may hold is bounded far
// above any real topic, and one Qt would be slow to lay out as Markdown is
// shown as plain text, so the window shows any file at once. Byte-based
// and free of Qt, so the fuzz build takes it alone; what fits of a body is
// handed on unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace helpview {

// What one topic may hold, far above any real help topic: a body stops
// where it would grow past this (a line that does not fit is cut between
// characters) and says it was cut. A title is cut likewise.
constexpr std::size_t kMaxTopicBytes = 64u << 10;
constexpr std::size_t kMaxTitleBytes = 200;
// Topics after this many are not read.
constexpr std::size_t kMaxTopics = 1000;
// Qt lays Markdown out at a cost far above its length where it is dense
// with what changes the style, opens a link or a table cell, or nests a
// list or a quote, and lays out a long line at a cost far above its
// length when it must look for where words end: a body with more of the
// bytes that can do the former (kMarkdownMarks) than kMaxMarks, or a line
// longer than kMaxLineBytes, shows as plain text, broken anywhere, which
// lays out at once.
constexpr std::size_t kMaxMarks = 1000;
constexpr char kMarkdownMarks[] = "*_`~[]<>|#-+@";
constexpr std::size_t kMaxLineBytes = 4096;

struct HelpTopic {
  uint32_t context = 0;
  std::string title;   // may be empty; one too long is cut and ends in "…"
  std::string body;    // Markdown, LF line ends, no leading or trailing blank lines
  bool cut = false;    // the body is what fitted of a longer one
  bool plain = false;  // too costly to lay out as Markdown: shown as text
};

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
