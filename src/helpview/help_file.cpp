#include "helpview/help_file.h"

#include <algorithm>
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

// The longest start of `text` of at most `bytes` bytes that ends between
// two UTF-8 characters.
std::string_view CutBetweenCharacters(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
       ++back) {
    --end;
  }
  return text.substr(0, end);
}

std::string Title(std::string_view title) {
  if (title.size() <= kMaxTitleBytes) return std::string(title);
  constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
  return std::string(CutBetweenCharacters(title, kMaxTitleBytes - kEllipsis.size())) +
         std::string(kEllipsis);
}

// Whether Qt would be slow to lay `body` out as Markdown (kMaxMarks).
bool CostlyAsMarkdown(std::string_view body) {
  constexpr std::string_view kMarks = kMarkdownMarks;
  const auto marks = std::count_if(body.begin(), body.end(),
                                   [kMarks](char c) { return kMarks.find(c) != kMarks.npos; });
  size_t longest = 0;
  for (size_t at = 0; at <= body.size();) {
    const size_t end = std::min(body.find('\n', at), body.size());
    longest = std::max(longest, end - at);
    at = end + 1;
  }
  return static_cast<size_t>(marks) > kMaxMarks || longest > kMaxLineBytes;
}

// The body of the topic being read, line by line, as far as it fits.
class BodyReader {
 public:
  explicit BodyReader(HelpTopic& topic) : topic_(topic) {}

  void Take(std::string_view line) {
    if (topic_.cut) return;
    const bool blank = IsBlank(line);
    if (blank && lines_.empty()) return;  // dropped from the body anyway
    const size_t line_end = lines_.empty() ? 0 : 1;
    if (bytes_ + line_end + line.size() > kMaxTopicBytes) {
      // A blank line that does not fit leaves nothing out, yet.
      if (blank) return;
      topic_.cut = true;
      line =
          CutBetweenCharacters(line, kMaxTopicBytes - std::min(kMaxTopicBytes, bytes_ + line_end));
      if (IsBlank(line)) return;
    }
    bytes_ += line_end + line.size();
    lines_.push_back(line);
  }

  // Puts the lines taken into the topic, without the blank lines at its end.
  void Finish() {
    size_t last = lines_.size();
    while (last > 0 && IsBlank(lines_[last - 1])) --last;
    for (size_t i = 0; i < last; ++i) {
      topic_.body.append(lines_[i]);
      if (i + 1 < last) topic_.body.push_back('\n');
    }
    topic_.plain = CostlyAsMarkdown(topic_.body);
  }

 private:
  HelpTopic& topic_;
  std::vector<std::string_view> lines_;
  size_t bytes_ = 0;  // of the lines taken, with the line ends between them
};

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
  // The newest topic, whose body the lines go to, if any; no topic is
  // added while it reads.
  std::optional<BodyReader> body;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!IsHeader(line)) {
      if (body) body->Take(line);
      continue;
    }
    if (body) body->Finish();
    body.reset();
    const std::optional<Header> header = ParseHeader(line);
    if (!header || file.Find(header->context) != nullptr) continue;
    if (file.topics.size() == kMaxTopics) return file;
    file.topics.push_back({header->context, Title(header->title), {}, false, false});
    body.emplace(file.topics.back());
  }
  if (body) body->Finish();
  return file;
}

}  // namespace helpview
