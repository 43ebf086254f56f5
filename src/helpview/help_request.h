// The requests the monitor's help service sends its viewer, one text line
// each, and the viewer's answers, one line for every line but quit:
//
//     show <context> <owner window id> <x> <y> <width> <height> <help file path>
//                         answered "shown" once the topic (or a notice) is up
//     quit                not answered: the viewer ends
//     describe            answered by one line saying what the viewer shows
//     anything else       answered "refused"
//
// x, y, width and height are the owner's frame on the screen, in the
// desktop's pixels; all 0 when it has none. The path is the rest of the
// line, so it may hold blanks but no line end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helpview {

// A rectangle on the screen in the desktop's own pixels, whatever the
// scale either program draws at.
struct ScreenRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const ScreenRect&) const = default;
};

struct HelpRequest {
  enum class Kind { kShow, kQuit, kDescribe };
  Kind kind = Kind::kQuit;
  uint32_t context = 0;
  uint64_t owner = 0;      // the native window the viewer stays above; 0 for none
  ScreenRect owner_frame;  // where that window is, frame and all; empty when unknown
  std::string path;
};

// The viewer's answers that are not a description.
inline constexpr char kShownAnswer[] = "shown";
inline constexpr char kRefusedAnswer[] = "refused";

// The line for a request, ending in '\n'; nothing when the path holds a
// line end and so cannot travel.
std::optional<std::string> FormatRequest(const HelpRequest& request);

// The request in `line` (without its '\n'), or nothing when it is none.
std::optional<HelpRequest> ParseRequest(std::string_view line);

// The longest line either side reads; anything longer is dropped.
constexpr std::size_t kMaxRequestBytes = 8192;

}  // namespace helpview
