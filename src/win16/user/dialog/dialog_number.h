// The whole numbers GetDlgItemInt reads: blanks (spaces, tabs) before and
// after the number are passed over and leading zeros are fine, but any
// other character anywhere (a letter, a decimal point, a second number),
// an empty or blank entry, or a value out of range is no number.
// Unsigned, the number is plain digits from 0 to 65535 (a sign is refused,
// "-1" and "+1" too); signed, an optional '+' or '-' and a value from
// -32768 to 32767. Internal to USER.
#pragma once

#include <string>

namespace win16 {

// True, with the value, when `text` is such a number in range.
bool ParseDialogNumber(const std::string& text, bool is_signed, long* value);

}  // namespace win16
