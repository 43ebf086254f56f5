#include "helpview/placement.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace helpview {

namespace {

int Distance(const QRect& a, const QRect& b) {
  const int dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  const int dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx + dy;
}

// `value` moved as little as needed to put [value, value + length) inside
// [low, high).
int Within(int value, int length, int low, int high) {
  return std::max(low, std::min(value, high - length));
}

long long Area(const QSize& size) { return 1LL * size.width() * size.height(); }

enum class Side { kRight, kLeft, kBelow, kAbove };

// The room beside `owner` on `side`, along the axis that side stands on.
int Room(Side side, const QRect& owner, const QRect& screen) {
  switch (side) {
    case Side::kRight:
      return screen.right() - owner.right() - kPlacementGap;
    case Side::kLeft:
      return owner.left() - screen.left() - kPlacementGap;
    case Side::kBelow:
      return screen.bottom() - owner.bottom() - kPlacementGap;
    case Side::kAbove:
      return owner.top() - screen.top() - kPlacementGap;
  }
  return 0;
}

bool Across(Side side) { return side == Side::kRight || side == Side::kLeft; }

// A window of `size` on `side` of `owner`, lined up with the owner's top
// or left edge as far as the screen lets it, then kept on the screen.
QRect At(Side side, const QRect& owner, const QSize& size, const QRect& screen) {
  const int beside_y = Within(owner.top(), size.height(), screen.top(), screen.bottom() + 1);
  const int under_x = Within(owner.left(), size.width(), screen.left(), screen.right() + 1);
  QPoint at;
  switch (side) {
    case Side::kRight:
      at = {owner.right() + 1 + kPlacementGap, beside_y};
      break;
    case Side::kLeft:
      at = {owner.left() - kPlacementGap - size.width(), beside_y};
      break;
    case Side::kBelow:
      at = {under_x, owner.bottom() + 1 + kPlacementGap};
      break;
    case Side::kAbove:
      at = {under_x, owner.top() - kPlacementGap - size.height()};
      break;
  }
  return {QPoint(Within(at.x(), size.width(), screen.left(), screen.right() + 1),
                 Within(at.y(), size.height(), screen.top(), screen.bottom() + 1)),
          size};
}

constexpr Side kSides[] = {Side::kRight, Side::kLeft, Side::kBelow, Side::kAbove};

}  // namespace

int ScreenOf(const QRect& owner, const std::vector<QRect>& screens) {
  int best = -1;
  long long most = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const QRect shared = owner.intersected(screens[i]);
    const long long area = shared.isEmpty() ? 0 : Area(shared.size());
    if (area > most) {
      most = area;
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) return best;
  int nearest = INT_MAX;
  for (size_t i = 0; i < screens.size(); ++i) {
    if (const int d = Distance(owner, screens[i]); d < nearest) {
      nearest = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

QRect PlaceBeside(const QRect& owner, const QSize& wanted, const QSize& smallest,
                  const QRect& screen) {
  const QSize size = wanted.boundedTo(screen.size());
  for (Side side : kSides) {
    const int needed = Across(side) ? size.width() : size.height();
    if (Room(side, owner, screen) >= needed) return At(side, owner, size, screen);
  }
  // Made narrower or lower to fit beside it, where it stays usable: the
  // side that leaves it the most.
  std::optional<QSize> best_size;
  Side best_side = Side::kRight;
  for (Side side : kSides) {
    const int room = Room(side, owner, screen);
    const QSize fitted = Across(side) ? QSize(room, size.height()) : QSize(size.width(), room);
    if (fitted.width() < smallest.width() || fitted.height() < smallest.height()) continue;
    if (!best_size || Area(fitted) > Area(*best_size)) {
      best_size = fitted;
      best_side = side;
    }
  }
  if (best_size) return At(best_side, owner, *best_size, screen);
  // Too small a screen for that: whole, on the side with the most room for
  // it, on the screen even if it then covers part of the owner.
  for (Side side : kSides) {
    const auto share = [&](Side s) {
      return static_cast<double>(Room(s, owner, screen)) /
             (Across(s) ? size.width() : size.height());
    };
    if (share(side) > share(best_side)) best_side = side;
  }
  return At(best_side, owner, size, screen);
}

}  // namespace helpview
