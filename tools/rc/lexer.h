// Splits a resource script into tokens: names, numbers, strings (escapes
// decoded), punctuation and '#' at the start of a line. Comments and white
// space are dropped. Fails with a ScriptError on text it cannot read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rc {

enum class TokenKind {
  kEnd,         // end of the script
  kIdentifier,  // keyword or name: letters, digits, '_'
  kNumber,      // decimal or 0x hexadecimal, optional L/U suffix
  kString,      // "text", escapes decoded; "" stands for one quote
  kPunct,       // one of , { } | ( ) + - ~ < >
  kHash,        // '#' opening a directive line
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;     // identifier spelling, decoded string, or the punctuation
  uint32_t number = 0;  // value of a number
  int line = 0;
  int file = 0;  // which file it was read from: 0 the script, else an included one
};

class Lexer {
 public:
  // A UTF-8 byte order mark at the start is skipped.
  explicit Lexer(std::string_view source) : source_(source) {
    if (source_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  // The next token; kEnd forever once the script is used up.
  Token Next();

 private:
  void SkipSpaceAndComments();
  Token ReadNumber();
  Token ReadString();
  char DecodeEscape(int start_line);
  bool AtEnd() const { return pos_ >= source_.size(); }
  char Peek(size_t ahead = 0) const {
    return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0';
  }

  std::string_view source_;
  size_t pos_ = 0;
  int line_ = 1;
  bool at_line_start_ = true;  // only white space so far on this line
};

// How a token reads in a message: 'BEGIN', "text", 12, ','.
std::string Describe(const Token& token);

}  // namespace rc
