/*
 * Turns a request into one line of text and back, holding nothing between calls. Writer and reader
 * share one field order, so a change to either needs the same change in the other. The path goes
 * last because it may hold blanks.
 */
#include "helpview/help_request.h"

#include <charconv>

namespace helpview {

namespace {

// The next blank-separated word of `rest`, which loses it and one blank.
std::string_view NextWord(std::string_view& rest) {
  // Two blanks in a row give an empty word, which Number then refuses.
  const size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
  return word;
}

template <typename T>
std::optional<T> Number(std::string_view word) {
  T value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: "12x" stops at the x and is refused, as is 4294967296 for a
  // uint32_t.
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> FormatRequest(const HelpRequest& request) {
  switch (request.kind) {
    case HelpRequest::Kind::kQuit:
      return std::string("quit\n");
    case HelpRequest::Kind::kDescribe:
      return std::string("describe\n");
    case HelpRequest::Kind::kShow:
      break;
  }
  if (request.path.find_first_of("\r\n") != std::string::npos) return std::nullopt;
  const ScreenRect& frame = request.owner_frame;
  std::string line = "show " + std::to_string(request.context) + " " +
                     std::to_string(request.owner) + " " + std::to_string(frame.x) + " " +
                     std::to_string(frame.y) + " " + std::to_string(frame.width) + " " +
                     std::to_string(frame.height) + " " + request.path + "\n";
  // The size counted includes the '\n'.
  if (line.size() > kMaxRequestBytes) return std::nullopt;
  return line;
}

std::optional<HelpRequest> ParseRequest(std::string_view line) {
  HelpRequest request;
  std::string_view rest = line;
  const std::string_view verb = NextWord(rest);
  if (verb == "quit" && rest.empty()) {
    request.kind = HelpRequest::Kind::kQuit;
    return request;
  }
  if (verb == "describe" && rest.empty()) {
    request.kind = HelpRequest::Kind::kDescribe;
    return request;
  }
  if (verb != "show") return std::nullopt;
  // Each call takes the next word off `rest`, so these lines must keep their order; a line that
  // ends early yields empty words and is refused below.
  const auto context = Number<uint32_t>(NextWord(rest));
  const auto owner = Number<uint64_t>(NextWord(rest));
  const auto x = Number<int32_t>(NextWord(rest));
  const auto y = Number<int32_t>(NextWord(rest));
  const auto width = Number<int32_t>(NextWord(rest));
  const auto height = Number<int32_t>(NextWord(rest));
  if (!context || !owner || !x || !y || !width || !height) return std::nullopt;
  request.kind = HelpRequest::Kind::kShow;
  request.context = *context;
  request.owner = *owner;
  request.owner_frame = {*x, *y, *width, *height};
  // Only one blank was taken after the height, so further blanks stay part of the path.
  request.path = std::string(rest);
  return request;
}

}  // namespace helpview
