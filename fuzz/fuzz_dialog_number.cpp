// The numbers GetDlgItemInt reads, on arbitrary text. Beyond not crashing,
// a text read as a number holds nothing but blanks, digits and (signed) one
// sign before them; the value is in range; and the value written out reads
// back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win16/user/dialog/dialog_number.h"

namespace {

bool OnlyNumberCharacters(const std::string& text, bool is_signed) {
  for (char c : text) {
    const bool allowed =
        c == ' ' || c == '\t' || (c >= '0' && c <= '9') || (is_signed && (c == '-' || c == '+'));
    if (!allowed) return false;
  }
  return true;
}

void Check(const std::string& text, bool is_signed) {
  long value = 0;
  if (!win16::ParseDialogNumber(text, is_signed, &value)) return;
  if (!OnlyNumberCharacters(text, is_signed)) std::abort();
  if (is_signed ? (value < -32768 || value > 32767) : (value < 0 || value > 65535)) std::abort();
  long again = -1;
  if (!win16::ParseDialogNumber(std::to_string(value), is_signed, &again) || again != value) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Check(text, false);
  Check(text, true);
  return 0;
}
