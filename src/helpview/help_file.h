// Reads the help file: UTF-8 text of topics keyed by context number, each a
// Markdown body under a header line
//
//     @topic <context> <title>
//
// Lines before the first header are the file's own notes and are skipped.
// The first topic is the contents. A damaged file gives what can be read
// of it: a header that does not parse hides only its own body, a repeated
// context keeps its first topic. Byte-based and free of Qt, so the fuzz
// build takes it alone; bodies are handed on unchanged for Markdown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace helpview {

struct HelpTopic {
  uint32_t context = 0;
  std::string title;  // may be empty
  std::string body;   // Markdown, LF line ends, no leading or trailing blank lines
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
