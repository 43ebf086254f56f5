// Qt's scale factors from the environment, made whole before Qt reads them:
// the client area is only ever scaled by a whole factor, so every panel
// pixel stays a crisp square. Internal to USER.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// A factor as QT_SCALE_FACTOR gives it, rounded to the nearest whole one
// (halves up, so 1.5 gives 2 and 1.25 gives 1) of at least 1; nullopt for
// one that is no number, not above 0 or above 8, which is then ignored.
std::optional<int> WholeScaleFactor(std::string_view text);

// QT_SCREEN_SCALE_FACTORS ("2;1.5" or "DP-1=2;HDMI-1=1.5") with each factor
// made whole; nullopt when any of them is absurd, as the list is then
// ignored as a whole (a position dropped would shift the others).
std::optional<std::string> WholeScreenScaleFactors(std::string_view text);

// Rewrites both variables in this process's environment, and drops a
// rounding policy that would pass fractions through, saying on stderr what
// it ignores. Before the Qt application is made.
void MakeScaleFactorsWhole();

}  // namespace win16
