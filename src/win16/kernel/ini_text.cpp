#include "win16/kernel/ini_text.h"

#include <cstring>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One line of the text: [begin, end) is its content without the line end;
// next is where the following line starts (the text's size after the last).
struct Line {
  size_t begin;
  size_t end;
  size_t next;
  bool has_line_end;
};

Line LineAt(std::string_view text, size_t begin) {
  const void* nl = std::memchr(text.data() + begin, '\n', text.size() - begin);
  const bool has_line_end = nl != nullptr;
  size_t end =
      has_line_end ? static_cast<size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
  const size_t next = has_line_end ? end + 1 : end;
  // A CR before the LF, or at the very end of a text cut off mid line end.
  if (end > begin && text[end - 1] == '\r') --end;
  return {begin, end, next, has_line_end};
}

// Where a key stands, or where it would go.
struct Location {
  bool entry_found = false;
  size_t value_begin = 0;  // the value's span, blanks excluded
  size_t value_end = 0;
  bool section_found = false;
  Line last_of_first_block{};  // its last line that is neither blank nor comment
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
  Location loc;
  bool in_section = false;
  bool in_first_block = false;
  size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos < text.size()) {
    const Line line = LineAt(text, pos);
    pos = line.next;
    const std::string_view content = TrimBlanks(text.substr(line.begin, line.end - line.begin));
    if (content.empty() || content.front() == ';') continue;
    if (content.front() == '[') {
      std::string_view name = content.substr(1);
      name = TrimBlanks(name.substr(0, name.find(']')));
      in_first_block = false;
      in_section = SameName(name, section);
      if (in_section && !loc.section_found) {
        loc.section_found = true;
        in_first_block = true;
      }
      if (in_first_block) loc.last_of_first_block = line;
      continue;
    }
    if (!in_section) continue;
    if (in_first_block) loc.last_of_first_block = line;
    const size_t eq = content.find('=');
    if (eq == std::string_view::npos || !SameName(TrimBlanks(content.substr(0, eq)), key)) continue;
    const std::string_view value = TrimBlanks(content.substr(eq + 1));
    // An empty value sits right after the '=', before any trailing blanks.
    loc.value_begin = static_cast<size_t>(value.data() - text.data());
    loc.value_end = loc.value_begin + value.size();
    loc.entry_found = true;
    return loc;
  }
  return loc;
}

std::string_view LineEndOf(std::string_view text) {
  const size_t nl = text.find('\n');
  return (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') ? "\r\n" : "\n";
}

// What ends a text's unfinished last line: only the LF when a CR already
// stands there, so the CR is not doubled into the line's content.
std::string_view LineEndToFinish(std::string_view text, std::string_view eol) {
  return text.ends_with('\r') ? "\n" : eol;
}

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsTrimmed(std::string_view s) { return TrimBlanks(s).size() == s.size(); }

}  // namespace

std::optional<std::string_view> IniFindValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
  const Location loc = Locate(text, section, key);
  if (!loc.entry_found) return std::nullopt;
  return text.substr(loc.value_begin, loc.value_end - loc.value_begin);
}

std::optional<unsigned> IniParseUnsigned(std::string_view value) {
  if (value.empty()) return std::nullopt;
  unsigned number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
    if (number > 65535) return std::nullopt;  // stops before it could overflow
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
  return !HasLineBreakOrNul(value) && IsTrimmed(value);
}

IniEdit IniPlanWrite(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
  const Location loc = Locate(text, section, key);
  if (loc.entry_found) {
    return {loc.value_begin, loc.value_end - loc.value_begin, std::string(value)};
  }
  const std::string_view eol = LineEndOf(text);
  std::string entry = std::string(key) + "=" + std::string(value);
  if (loc.section_found) {
    const Line& after = loc.last_of_first_block;
    // A last line without a line end keeps the text without a final one.
    if (!after.has_line_end) {
      return {after.next, 0, std::string(LineEndToFinish(text, eol)) + entry};
    }
    return {after.next, 0, entry + std::string(eol)};
  }
  std::string insert;
  if (!text.empty() && text.back() != '\n') insert += LineEndToFinish(text, eol);
  insert += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
  return {text.size(), 0, std::move(insert)};
}

std::string IniApply(std::string_view text, const IniEdit& edit) {
  std::string out;
  out.reserve(text.size() - edit.erase + edit.insert.size());
  out.append(text.substr(0, edit.offset));
  out.append(edit.insert);
  out.append(text.substr(edit.offset + edit.erase));
  return out;
}
