/*
 * Reads and edits initialization text held in memory. One scan, Locate, walks the lines and
 * records either the span of the value or the place where a new entry would go. IniFindValue turns
 * that into a view of the text, and IniPlanWrite into a single replacement that IniApply carries
 * out on a copy. Because reading and writing share the scan, the entry rewritten is the one that
 * would be read. Offsets and views refer to the text passed in, so an edit must be applied to that
 * same text.
 */
#include "win16/kernel/ini_text.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr unsigned kLargestNumber = 65535;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names match with blanks around them ignored, and letter case too.
bool SameName(std::string_view name, std::string_view want) {
  // Only the name from the text is trimmed. A `want` with blanks around it never matches, and
  // IniCanWrite refuses such names.
  name = TrimBlanks(name);
  if (name.size() != want.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (FoldCase(name[i]) != FoldCase(want[i])) return false;
  return true;
}

bool HasLineBreakOrNul(std::string_view s) {
  // The length 3 is needed: built from the literal alone, the view would stop at the NUL and not
  // search for it.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsTrimmed(std::string_view s) { return TrimBlanks(s).size() == s.size(); }

// One line: its content [begin, end), without its line end, and where the
// next line starts.
struct Line {
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
  bool has_line_end = false;
};

// For "a\r\nb" read at 0, the LF is at 2, so `end` becomes 1 and `next` 3.
Line LineAt(std::string_view text, size_t at) {
  const size_t lf = text.find('\n', at);
  Line line{at, lf == std::string_view::npos ? text.size() : lf, 0, lf != std::string_view::npos};
  line.next = line.has_line_end ? lf + 1 : text.size();
  // The `line.end > at` test keeps an empty line from looking at a byte before its own start.
  if (line.end > at && text[line.end - 1] == '\r') --line.end;
  return line;
}

// Where a key stands in a text, or where it would go.
struct IniLocation {
  bool entry_found = false;
  size_t value_begin = 0;  // the value's span, blanks excluded
  size_t value_end = 0;
  bool section_found = false;
  size_t first_block_end = 0;  // where the line after the first block's last line starts
  bool first_block_end_has_line_end = false;
};

IniLocation Locate(std::string_view text, std::string_view section, std::string_view key) {
  IniLocation where;
  bool in_section = false;
  bool in_first_block = false;
  for (size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
       at < text.size();) {
    const Line line = LineAt(text, at);
    at = line.next;
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    const size_t lead = content.find_first_not_of(kBlanks);
    // Skipped before the block end is updated, so a new key goes above the blank lines and
    // comments that trail a block.
    if (lead == std::string_view::npos || content[lead] == ';') continue;
    if (content[lead] == '[') {
      const std::string_view name = content.substr(lead + 1);
      // Without a ']' find gives npos, and substr then takes the rest of the line as the name.
      in_section = SameName(name.substr(0, name.find(']')), section);
      // Must run before `section_found` is updated, or the first block would look like a repeated
      // one.
      in_first_block = in_section && !where.section_found;
      where.section_found = where.section_found || in_section;
    } else if (!in_section) {
      continue;
    } else if (const size_t eq = content.find('=', lead);
               eq != std::string_view::npos && SameName(content.substr(lead, eq - lead), key)) {
      const std::string_view value = content.substr(eq + 1);
      const size_t first = value.find_first_not_of(kBlanks);
      where.entry_found = true;
      where.value_begin = where.value_end = line.begin + eq + 1;
      // In "k = 5 " the '=' is at 2, so the span becomes 4 to 5. A blank value leaves both ends
      // just after the '=', an empty span.
      if (first != std::string_view::npos) {
        where.value_begin += first;
        where.value_end += value.find_last_not_of(kBlanks) + 1;
      }
      return where;
    }
    // The section's header line gets here too, so in a section without entries the new key goes
    // right below the header.
    if (in_first_block) {
      where.first_block_end = line.next;
      where.first_block_end_has_line_end = line.has_line_end;
    }
  }
  return where;
}

}  // namespace

std::optional<std::string_view> IniFindValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
  const IniLocation where = Locate(text, section, key);
  if (!where.entry_found) return std::nullopt;
  // The result points into `text` and is valid only as long as that text is.
  return text.substr(where.value_begin, where.value_end - where.value_begin);
}

std::optional<unsigned> IniParseUnsigned(std::string_view value) {
  if (value.empty()) return std::nullopt;
  unsigned number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
    // Tested after each digit, so the next step starts from at most 65535 and reaches at most
    // 655359.
    if (number > kLargestNumber) return std::nullopt;  // stops before it could overflow
  }
  return number;
}

bool IniCanWrite(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || HasLineBreakOrNul(section) || !IsTrimmed(section) ||
      section.find(']') != std::string_view::npos) {
    return false;
  }
  if (key.empty() || HasLineBreakOrNul(key) || !IsTrimmed(key) ||
      key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[') {
    return false;
  }
  // A value may be empty or contain '=', since the first '=' in a line splits it and the key has
  // none.
  return !HasLineBreakOrNul(value) && IsTrimmed(value);
}

IniEdit IniPlanWrite(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
  const IniLocation where = Locate(text, section, key);
  if (where.entry_found) {
    // For an empty value the span has length 0, so this becomes a pure insertion after the '='.
    return {where.value_begin, where.value_end - where.value_begin, std::string(value)};
  }
  const size_t first_lf = text.find('\n');
  const bool crlf =
      first_lf != std::string_view::npos && first_lf > 0 && text[first_lf - 1] == '\r';
  const std::string_view eol = crlf ? "\r\n" : "\n";
  // What ends a text's unfinished last line: only the LF when a CR already
  // stands there, so the CR is not doubled into the line's content.
  const std::string_view finish = text.ends_with('\r') ? "\n" : eol;
  std::string entry = std::string(key) + "=" + std::string(value);
  if (where.section_found) {
    // A last line without a line end keeps the text without a final one.
    if (!where.first_block_end_has_line_end) {
      // Adding y=2 to "[a]\nx=1" inserts "\ny=2" at offset 7: the line break comes first and none
      // follows.
      return {where.first_block_end, 0, std::string(finish) + entry};
    }
    // The offset is the start of a line here, so the entry brings its own line end and pushes what
    // follows down.
    return {where.first_block_end, 0, entry + std::string(eol)};
  }
  std::string insert;
  if (!text.empty() && !text.ends_with('\n')) insert += finish;
  // An empty text becomes "[s]\nk=v\n" for section s, key k and value v.
  insert += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
  return {text.size(), 0, std::move(insert)};
}

std::string IniApply(std::string_view text, const IniEdit& edit) {
  std::string out;
  out.reserve(text.size() - edit.erase + edit.insert.size());
  out.append(text.substr(0, edit.offset));
  out.append(edit.insert);
  // Resumes after the erased bytes. substr throws if that position lies past the end of the text.
  out.append(text.substr(edit.offset + edit.erase));
  return out;
}
