// Where the help window goes: beside the window that asked for help, not
// over it, and on that window's screen. Plain geometry, in one coordinate
// system.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace helpview {

// The room left between the two windows.
inline constexpr int kPlacementGap = 8;

// The screen of `owner` among `screens`: the one holding most of it, else
// the nearest to it; -1 when there is no screen.
int ScreenOf(const QRect& owner, const std::vector<QRect>& screens);

// The frame for a window of `size` beside `owner` within `screen` (its
// free area): right of it, else left, else below, else above, the first
// where it fits whole. Where none does, made narrower or lower (down to
// `smallest`) to fit beside it on the side that leaves it the largest;
// where even that does not fit, whole on the side with the most room,
// kept on the screen though it then covers part of the owner. A window
// larger than the screen is made to fit it.
QRect PlaceBeside(const QRect& owner, const QSize& size, const QSize& smallest,
                  const QRect& screen);

}  // namespace helpview
