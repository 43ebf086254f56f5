// The help viewer's readers on arbitrary bytes: the help file and the
// request lines. Beyond not crashing, a file gives each context at most
// once and no more topics than a file may hold, each within the bound on
// what a topic may hold, trimmed as promised, and cut only between
// characters; and every request that parses travels back as itself. Run
// on inputs up to the viewer's file limit, and on each repeated up to it,
// with a time and memory bound for each (fuzz_help_file.options).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "helpview/help_file.h"
#include "helpview/help_request.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == line.npos; }

// True when `text` is whole UTF-8 characters by its bytes' shapes.
bool WholeCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

void CheckFile(std::string_view text) {
  const helpview::HelpFile file = helpview::ParseHelpFile(text);
  Check(file.topics.size() <= helpview::kMaxTopics);
  // Whole characters in, whole characters out: no cut splits one.
  const bool whole = WholeCharacters(text);
  std::set<uint32_t> contexts;
  for (const helpview::HelpTopic& topic : file.topics) {
    Check(contexts.insert(topic.context).second);
    Check(file.Find(topic.context) == &topic);
    Check(topic.title.find('\n') == std::string::npos);
    Check(topic.title.size() <= helpview::kMaxTitleBytes);
    Check(topic.body.size() <= helpview::kMaxTopicBytes);
    if (whole) Check(WholeCharacters(topic.title) && WholeCharacters(topic.body));
    const std::string_view body = topic.body;
    if (body.empty()) continue;
    Check(!IsBlankLine(body.substr(0, body.find('\n'))));
    Check(!IsBlankLine(body.substr(body.rfind('\n') + 1)));
  }
}

void CheckRequests(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    const auto request = helpview::ParseRequest(line);
    if (!request) continue;
    const auto again = helpview::FormatRequest(*request);
    if (!again) continue;  // a path too long or with a CR cannot travel
    Check(again->back() == '\n');
    const auto back = helpview::ParseRequest(std::string_view(*again).substr(0, again->size() - 1));
    Check(back && back->kind == request->kind && back->context == request->context &&
          back->owner == request->owner && back->owner_frame == request->owner_frame &&
          back->path == request->path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFile(text);
  CheckRequests(text);
  // Led by a byte below 0x20, the rest of the input many times over, up
  // to the largest help file: the bounds only a large file reaches, within
  // the same time and memory. Only some inputs, so most runs stay quick.
  if (size > 1 && data[0] < 0x20) {
    const size_t times =
        std::min<size_t>(size_t{1} << (data[0] % 16), helpview::kMaxHelpFileBytes / (size - 1));
    if (times > 1) {
      std::string large;
      large.reserve(times * (size - 1));
      for (size_t i = 0; i < times; ++i) large.append(text.substr(1));
      CheckFile(large);
    }
  }
  return 0;
}
