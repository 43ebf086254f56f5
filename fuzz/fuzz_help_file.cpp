// The help viewer's readers on arbitrary bytes: the help file and the
// request lines. Beyond not crashing, a file gives each context at most
// once with bodies trimmed as promised, and every request that parses
// travels back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "helpview/help_file.h"
#include "helpview/help_request.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == line.npos; }

void CheckFile(std::string_view text) {
  const helpview::HelpFile file = helpview::ParseHelpFile(text);
  std::set<uint32_t> contexts;
  for (const helpview::HelpTopic& topic : file.topics) {
    Check(contexts.insert(topic.context).second);
    Check(file.Find(topic.context) == &topic);
    Check(topic.title.find('\n') == std::string::npos);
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
          back->owner == request->owner && back->path == request->path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFile(text);
  CheckRequests(text);
  return 0;
}
