/*
 * Turns script text into tokens one call at a time. Next first drops white space and comments,
 * then looks at a single character to choose the branch, handing digits to ReadNumber and quotes
 * to ReadString, which calls DecodeEscape after a backslash. These methods share pos_, line_ and
 * at_line_start_, so a token must be consumed completely before the next call. Text that fits no
 * branch ends in a ScriptError carrying a line number.
 */
#include "lexer.h"

#include <cctype>
#include <cstdio>

#include "script_error.h"

namespace rc {

namespace {

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// can hold for bytes above 0x7F.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Printable(char c) {
  if (std::isprint(static_cast<unsigned char>(c))) return std::string("'") + c + "'";
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned char>(c));
  return buffer;
}

// A string_view made from a literal leaves out the terminator, so a NUL byte in the script is not
// found here and is reported as an unexpected character.
constexpr std::string_view kPunctuation = ",{}|()+-~<>";

}  // namespace

void Lexer::SkipSpaceAndComments() {
  while (!AtEnd()) {
    char c = Peek();
    if (c == '\n') {
      ++line_;
      ++pos_;
      at_line_start_ = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '/' && Peek(1) == '/') {
      while (!AtEnd() && Peek() != '\n') ++pos_;
    } else if (c == '/' && Peek(1) == '*') {
      // Kept because line_ moves on inside the comment; an unterminated one is reported where it
      // opened, not at the end of the file.
      int start_line = line_;
      pos_ += 2;
      while (!(Peek() == '*' && Peek(1) == '/')) {
        if (AtEnd()) throw ScriptError(start_line, "unterminated comment");
        if (Peek() == '\n') ++line_;
        ++pos_;
      }
      pos_ += 2;
    } else {
      return;
    }
  }
}

Token Lexer::Next() {
  SkipSpaceAndComments();
  Token token;
  token.line = line_;
  if (AtEnd()) return token;
  // Read after the skipping, which may have set the flag on a newline, and cleared at once so that
  // a later '#' on this line is refused.
  bool line_start = at_line_start_;
  at_line_start_ = false;

  char c = Peek();
  if (c == '#') {
    if (!line_start) throw ScriptError(line_, "'#' must open its line");
    ++pos_;
    token.kind = TokenKind::kHash;
    token.text = "#";
    return token;
  }
  if ((c == 'L' || c == 'l') && Peek(1) == '"') {
    ++pos_;  // a wide string reads the same here
    return ReadString();
  }
  if (c == '"') return ReadString();
  if (IsDigit(c)) return ReadNumber();
  if (IsIdentifierStart(c)) {
    size_t start = pos_;
    while (!AtEnd() && IsIdentifierChar(Peek())) ++pos_;
    token.kind = TokenKind::kIdentifier;
    token.text = std::string(source_.substr(start, pos_ - start));
    return token;
  }
  if (kPunctuation.find(c) != std::string_view::npos) {
    ++pos_;
    token.kind = TokenKind::kPunct;
    token.text = std::string(1, c);
    return token;
  }
  throw ScriptError(line_, "unexpected character " + Printable(c));
}

Token Lexer::ReadNumber() {
  Token token;
  token.kind = TokenKind::kNumber;
  token.line = line_;
  size_t start = pos_;
  int base = 10;
  if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
    base = 16;
    pos_ += 2;
  }
  uint64_t value = 0;
  size_t digits = 0;
  while (!AtEnd() && (base == 16 ? HexValue(Peek()) >= 0 : IsDigit(Peek()))) {
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(HexValue(Peek()));
    // Clamping keeps the product far below 64 bits however many digits follow: 0x100000000 * 16 +
    // 15 still fits, and is clamped again. The error waits until the whole spelling has been read.
    if (value > 0xFFFFFFFFu) value = 0x100000000u;  // stays "too large" without overflowing
    ++pos_;
    ++digits;
  }
  while (!AtEnd() && (Peek() == 'L' || Peek() == 'l' || Peek() == 'U' || Peek() == 'u')) ++pos_;
  // Rejects "0x" for having no digits and "12ab" for the letters stuck to it. A leading zero does
  // not mean octal: "010" is ten.
  bool clean = digits > 0 && (AtEnd() || !IsIdentifierChar(Peek()));
  while (!AtEnd() && IsIdentifierChar(Peek())) ++pos_;  // take the rest, to show it
  std::string spelling(source_.substr(start, pos_ - start));
  if (!clean) throw ScriptError(line_, "bad number '" + spelling + "'");
  if (value > 0xFFFFFFFFu) throw ScriptError(line_, "number too large '" + spelling + "'");
  token.text = spelling;
  token.number = static_cast<uint32_t>(value);
  return token;
}

char Lexer::DecodeEscape(int start_line) {
  char c = Peek();
  if (AtEnd() || c == '\n') throw ScriptError(start_line, "unterminated string");
  ++pos_;
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case '\\':
      return '\\';
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '?':
      return '?';
    case 'x': {
      int value = 0;
      int digits = 0;
      // Takes at most two digits, so "\x414" is 'A' followed by a plain '4'.
      while (digits < 2 && HexValue(Peek()) >= 0) {
        value = value * 16 + HexValue(Peek());
        ++pos_;
        ++digits;
      }
      if (digits == 0) throw ScriptError(line_, "bad escape '\\x' (no hexadecimal digits)");
      return static_cast<char>(value);
    }
    default:
      if (c >= '0' && c <= '7') {
        int value = c - '0';
        // The first digit is already in value, so up to two more follow: "\101" gives 1, 8, 65,
        // which is 'A'. Three digits can reach 511, hence the check below.
        for (int digits = 1; digits < 3 && Peek() >= '0' && Peek() <= '7'; ++digits) {
          value = value * 8 + (Peek() - '0');
          ++pos_;
        }
        if (value > 0xFF) throw ScriptError(line_, "bad escape: octal value above 377");
        return static_cast<char>(value);
      }
      throw ScriptError(line_, std::string("unknown escape '\\") + c + "'");
  }
}

Token Lexer::ReadString() {
  Token token;
  token.kind = TokenKind::kString;
  token.line = line_;
  ++pos_;  // opening quote
  for (;;) {
    if (AtEnd() || Peek() == '\n') throw ScriptError(token.line, "unterminated string");
    char c = Peek();
    ++pos_;
    if (c == '"') {
      // Two adjacent quotes do not end the string: "a""b" is one token holding a"b. Strings
      // written back to back therefore need white space between them to stay separate.
      if (Peek() != '"') break;
      ++pos_;  // "" inside a string is one quote
      token.text += '"';
    } else if (c == '\\') {
      token.text += DecodeEscape(token.line);
    } else {
      token.text += c;
    }
  }
  return token;
}

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::kEnd:
      return "end of file";
    case TokenKind::kString:
      return "\"" + token.text + "\"";
    case TokenKind::kNumber:
      return token.text;
    default:
      return "'" + token.text + "'";
  }
}

}  // namespace rc
