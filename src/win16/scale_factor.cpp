/*
 * Replaces fractional scale factors in the process's environment with whole ones. Each variable
 * goes through RewriteVariable, whose callback returns the new text, or nullopt to have the
 * variable removed. The per-screen list is split into entries that use the same number parser as
 * the single factor, so both follow the same limits and rounding.
 */
#include "win16/scale_factor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace win16 {

namespace {

constexpr double kLargestFactor = 8;

// The result is a view into the caller's text, which must stay alive while it is used.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Rewrites the variable `name` with `rewrite`; unsets it (and says so) when
// the value is refused.
template <typename Rewrite>
void RewriteVariable(const char* name, Rewrite rewrite) {
  const char* value = std::getenv(name);
  if (value == nullptr) return;
  if (const std::optional<std::string> whole = rewrite(value)) {
    setenv(name, whole->c_str(), 1);
    return;
  }
  // Printed before the variable is removed, because `value` points into the environment itself.
  std::fprintf(stderr, "thermeon: ignoring %s=%s: a scale factor is a number above 0 up to 8\n",
               name, value);
  unsetenv(name);
}

}  // namespace

std::optional<int> WholeScaleFactor(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars accepts a minus sign but no leading plus.
  if (text.starts_with('+')) text.remove_prefix(1);
  double factor = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
  // The number must use up the whole text, so "2x" is refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // std::from_chars also reads "inf" and "nan"; a NaN would slip through both comparisons, so it
  // needs the isfinite test.
  if (!std::isfinite(factor) || factor <= 0 || factor > kLargestFactor) return std::nullopt;
  // The nearest: a user who asks for 1.5 wants the panel bigger, not
  // left at 1.
  const int whole = static_cast<int>(std::floor(factor + 0.5));
  // A factor of 0.3 rounds down to 0 and is raised to 1.
  return whole < 1 ? 1 : whole;
}

std::optional<std::string> WholeScreenScaleFactors(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    // Without a further semicolon `end` is npos, so the entry takes all the remaining text and the
    // loop ends after it.
    const std::size_t end = text.find(';');
    std::string_view entry = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (Trimmed(entry).empty()) continue;  // "2;" ends with an empty entry
    const std::size_t equals = entry.find('=');
    // The name keeps its equals sign, so "DP-1=1.5" splits into "DP-1=" and "1.5" and is joined
    // again as "DP-1=2".
    const std::string_view name =
        equals == std::string_view::npos ? std::string_view() : entry.substr(0, equals + 1);
    const std::optional<int> factor =
        WholeScaleFactor(equals == std::string_view::npos ? entry : entry.substr(equals + 1));
    if (!factor) return std::nullopt;
    if (!out.empty()) out += ';';
    out += std::string(name) + std::to_string(*factor);
  }
  // A list of nothing but separators and blanks comes back as an empty string, not nullopt, so the
  // variable is set to empty and no message is printed.
  return out;
}

void MakeScaleFactorsWhole() {
  RewriteVariable("QT_SCALE_FACTOR", [](const char* value) -> std::optional<std::string> {
    const std::optional<int> factor = WholeScaleFactor(value);
    return factor ? std::optional(std::to_string(*factor)) : std::nullopt;
  });
  RewriteVariable("QT_SCREEN_SCALE_FACTORS",
                  [](const char* value) { return WholeScreenScaleFactors(value); });
  // The one policy that would leave the desktop's own factor fractional.
  if (const char* policy = std::getenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
      policy != nullptr && std::string_view(policy) == "PassThrough") {
    std::fputs(
        "thermeon: ignoring QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough: the panel is "
        "only scaled by whole factors\n",
        stderr);
    unsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
  }
}

}  // namespace win16
