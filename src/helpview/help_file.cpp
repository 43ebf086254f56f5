#include "helpview/help_file.h"

#include <optional>

namespace helpview {

namespace {

constexpr std::string_view kHeader = "@topic";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMaxContextDigits = 9;

bool IsBlank(std::string_view line) { return line.find_first_not_of(kBlanks) == line.npos; }

std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == s.npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsHeader(std::string_view line) {
  return line.substr(0, kHeader.size()) == kHeader &&
         (line.size() == kHeader.size() || kBlanks.find(line[kHeader.size()]) != line.npos);
}

struct Header {
  uint32_t context;
  std::string_view title;
};

// "<context> <title>" after the header word, or nothing when the context
// is not a plain decimal number.
std::optional<Header> ParseHeader(std::string_view line) {
  std::string_view rest = TrimBlanks(line.substr(kHeader.size()));
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || digits > kMaxContextDigits) return std::nullopt;
  if (digits < rest.size() && kBlanks.find(rest[digits]) == rest.npos) return std::nullopt;
  uint32_t context = 0;
  for (size_t i = 0; i < digits; ++i) context = context * 10 + static_cast<uint32_t>(rest[i] - '0');
  return Header{context, TrimBlanks(rest.substr(digits))};
}

// Drops the blank lines at either end of a body.
void TrimBody(std::vector<std::string_view>& lines, std::string& body) {
  size_t first = 0;
  size_t last = lines.size();
  while (first < last && IsBlank(lines[first])) ++first;
  while (last > first && IsBlank(lines[last - 1])) --last;
  for (size_t i = first; i < last; ++i) {
    body.append(lines[i]);
    if (i + 1 < last) body.push_back('\n');
  }
}

}  // namespace

const HelpTopic* HelpFile::Find(uint32_t context) const {
  for (const HelpTopic& topic : topics) {
    if (topic.context == context) return &topic;
  }
  return nullptr;
}

HelpFile ParseHelpFile(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  HelpFile file;
  HelpTopic* current = nullptr;  // the topic whose body the lines go to, if any
  std::vector<std::string_view> lines;
  auto finish = [&] {
    if (current != nullptr) TrimBody(lines, current->body);
    lines.clear();
  };
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!IsHeader(line)) {
      if (current != nullptr) lines.push_back(line);
      continue;
    }
    finish();
    current = nullptr;
    const std::optional<Header> header = ParseHeader(line);
    if (!header || file.Find(header->context) != nullptr) continue;
    file.topics.push_back({header->context, std::string(header->title), {}});
    current = &file.topics.back();
  }
  finish();
  return file;
}

}  // namespace helpview
