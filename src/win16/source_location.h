// Where a call was made, for the balance checks' reports: the file and line
// of the caller, taken as a defaulted argument like std::source_location.
// That one cannot serve: clang before 15 lacks the builtin libstdc++'s
// needs, and the stand-in builds with gcc and clang alike.
#pragma once

#include <cstdint>

namespace win16 {

class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          std::uint_least32_t line = __builtin_LINE()) noexcept {
    return SourceLocation(file, line);
  }

  constexpr const char* file_name() const noexcept { return file_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }

 private:
  constexpr SourceLocation(const char* file, std::uint_least32_t line) : file_(file), line_(line) {}

  const char* file_;
  std::uint_least32_t line_;
};

}  // namespace win16
