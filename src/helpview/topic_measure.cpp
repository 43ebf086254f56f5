// Counting what a topic holds against the reader's bounds. Generous by
// design: it may count a link or a row that Markdown would not make, never
// the other way about, so a bound always holds for what the window shows.
#include <algorithm>

#include "helpview/help_file.h"

namespace helpview {

namespace {

constexpr std::string_view kBlanks = " \t";

size_t Occurrences(std::string_view line, std::string_view what) {
  size_t count = 0;
  for (size_t at = line.find(what); at != line.npos; at = line.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

size_t Count(std::string_view line, std::string_view characters) {
  return static_cast<size_t>(std::count_if(line.begin(), line.end(), [characters](char c) {
    return characters.find(c) != characters.npos;
  }));
}

size_t LinkStarts(std::string_view line) {
  return Count(line, "[<@") + Occurrences(line, "://") + Occurrences(line, "www.");
}

// An underline of '=' or '-' alone makes the paragraph above it a heading;
// a line that opens with '#', once quote and list marks are passed, is one.
bool IsHeading(std::string_view line) {
  const size_t first = line.find_first_not_of(kBlanks);
  if (first == line.npos) return false;
  const std::string_view rest = line.substr(first);
  const char mark = rest.front();
  if ((mark == '=' || mark == '-') &&
      rest.find_first_not_of(std::string{mark} + " \t") == rest.npos) {
    return true;
  }
  const size_t text = line.find_first_not_of(" \t>-*+0123456789.)");
  return text != line.npos && line[text] == '#';
}

// The quote and list marks ('>', '-', '*', '+', "1." or "1)" and a blank)
// that open a line, each a level of nesting.
size_t Depth(std::string_view line) {
  size_t depth = 0;
  size_t at = 0;
  for (;;) {
    while (at < line.size() && kBlanks.find(line[at]) != line.npos) ++at;
    if (at == line.size()) return depth;
    size_t mark_end = at;
    if (line[at] == '>') {
      mark_end = at + 1;
    } else if (std::string_view("-*+").find(line[at]) != std::string_view::npos) {
      mark_end = at + 1;
    } else {
      while (mark_end < line.size() && line[mark_end] >= '0' && line[mark_end] <= '9') ++mark_end;
      if (mark_end == at || mark_end == line.size() ||
          (line[mark_end] != '.' && line[mark_end] != ')')) {
        return depth;
      }
      ++mark_end;
    }
    // A list mark is one only with a blank (or the line's end) after it.
    if (line[at] != '>' && mark_end < line.size() && kBlanks.find(line[mark_end]) == line.npos) {
      return depth;
    }
    ++depth;
    at = mark_end;
  }
}

}  // namespace

void MeasureLine(std::string_view line, TopicMeasure& measure) {
  measure.bytes += line.size() + (measure.lines > 0 ? 1 : 0);
  ++measure.lines;
  measure.longest_line = std::max(measure.longest_line, line.size());
  if (line.find_first_not_of(kBlanks) == line.npos) {
    measure.paragraph = 0;
  } else {
    measure.paragraph += line.size() + (measure.paragraph > 0 ? 1 : 0);
    measure.longest_paragraph = std::max(measure.longest_paragraph, measure.paragraph);
  }
  if (line.find('|') != line.npos) ++measure.table_rows;
  const size_t links = LinkStarts(line);
  measure.links += links;
  measure.marks += links + Count(line, "*_`~");
  if (IsHeading(line)) ++measure.headings;
  measure.deepest = std::max(measure.deepest, Depth(line));
}

TopicMeasure MeasureTopic(std::string_view body) {
  TopicMeasure measure;
  if (body.empty()) return measure;
  for (;;) {
    const size_t end = body.find('\n');
    MeasureLine(body.substr(0, end), measure);
    if (end == body.npos) return measure;
    body.remove_prefix(end + 1);
  }
}

bool Fits(const TopicMeasure& measure) {
  return measure.bytes <= kMaxTopicBytes && measure.lines <= kMaxTopicLines &&
         measure.longest_line <= kMaxLineBytes && measure.longest_paragraph <= kMaxParagraphBytes &&
         measure.table_rows <= kMaxTableRows && measure.links <= kMaxLinks &&
         measure.marks <= kMaxMarks && measure.headings <= kMaxHeadings &&
         measure.deepest <= kMaxDepth;
}

}  // namespace helpview
