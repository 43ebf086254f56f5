// Implements ParseDialogNumber.
#include "win16/user/dialog/dialog_number.h"

namespace win16 {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// On failure *value is left untouched.
bool ParseDialogNumber(const std::string& text, bool is_signed, long* value) {
  std::size_t at = 0;
  const std::size_t size = text.size();
  while (at < size && IsBlank(text[at])) ++at;
  bool negative = false;
  if (is_signed && at < size && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  // Remembered so that a blank entry or a lone sign, with no digit after it, is refused.
  const std::size_t digits_start = at;
  long magnitude = 0;
  while (at < size && text[at] >= '0' && text[at] <= '9') {
    magnitude = magnitude * 10 + (text[at] - '0');
    // For "99999" this gives 65536, which both range checks below refuse, with either sign; a
    // further digit makes at most 655369, so `long` cannot overflow.
    if (magnitude > 65536) magnitude = 65536;  // already out of every range; stay small
    ++at;
  }
  if (at == digits_start) return false;
  while (at < size && IsBlank(text[at])) ++at;
  if (at != size) return false;
  const long result = negative ? -magnitude : magnitude;
  if (is_signed ? (result < -32768 || result > 32767) : result > 65535) return false;
  *value = result;
  return true;
}

}  // namespace win16
