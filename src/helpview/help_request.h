// The requests the monitor's help service sends its viewer, one text line
// each, and the viewer's one answer:
//
//     show <context> <owner window id> <help file path>
//     quit
//     describe            answered by one line saying what the viewer shows
//
// The path is the rest of the line, so it may hold blanks but no line end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helpview {

struct HelpRequest {
  enum class Kind { kShow, kQuit, kDescribe };
  Kind kind = Kind::kQuit;
  uint32_t context = 0;
  uint64_t owner = 0;  // the native window the viewer stays above; 0 for none
  std::string path;
};

// The line for a request, ending in '\n'; nothing when the path holds a
// line end and so cannot travel.
std::optional<std::string> FormatRequest(const HelpRequest& request);

// The request in `line` (without its '\n'), or nothing when it is none.
std::optional<HelpRequest> ParseRequest(std::string_view line);

// The longest line either side reads; anything longer is dropped.
constexpr std::size_t kMaxRequestBytes = 8192;

}  // namespace helpview
