// The token stream of a resource script with the small pieces of grammar
// every statement shares: words, punctuation, numbers and #defined names,
// signed coordinates, style expressions and quoted strings. The text of an
// included file is read in place of its #include line. Every mistake
// becomes a ScriptError on the offending token's file and line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexer.h"

namespace rc {

// ASCII letters compared without case, as the script's keywords are.
bool SameWord(std::string_view a, std::string_view b);

class Reader {
 public:
  explicit Reader(std::string_view source);

  const Token& Peek() const { return current_; }
  Token Take();

  bool AtWord(std::string_view word) const;
  bool AtPunct(char c) const;
  bool AtBegin() const { return AtWord("BEGIN") || AtPunct('{'); }
  bool AtBlockEnd() const { return AtWord("END") || AtPunct('}'); }
  bool AtEndOfFile() const { return current_.kind == TokenKind::kEnd; }
  bool AtBlockWord() const { return AtWord("BEGIN") || AtWord("END"); }

  [[noreturn]] void Fail(const Token& token, const std::string& reason) const;
  // "expected <what>, found <current token>" (or the end of file).
  [[noreturn]] void Unexpected(const std::string& expected) const;

  // BEGIN or '{', else an error naming what it should open.
  void ExpectBegin(const std::string& block);
  // ',' between arguments, else an error naming the next argument.
  void ExpectComma(const std::string& next);
  // Takes a ',' if one is there.
  bool SkipComma();

  // A number or #defined name, unsigned, at most `max`.
  uint32_t ReadNumber(const std::string& what, uint32_t max);
  // As ReadNumber, with an optional leading '-', within [min, max].
  int32_t ReadSigned(const std::string& what, int32_t min, int32_t max);
  // Style bits: terms joined by '|'; a term is a number, a style name, a
  // #defined name, "NOT term" (clears its bits) or a parenthesised list.
  uint32_t ReadStyle(uint32_t base);
  // A quoted string.
  std::string ReadString(const std::string& what);

  // The value of a #defined name, if it is one. IDOK and IDCANCEL are
  // known from the start, as a classic script has them from windows.h.
  const uint32_t* Defined(const std::string& name) const;
  void Define(const Token& name, uint32_t value);

  // Reads `text`, the file `name` (relative to the script's folder), before
  // the current token, which follows once the file is used up.
  void Include(const std::string& name, std::string text);
  // The file `token` was read from, as Include named it; empty for the
  // script itself.
  const std::string& FileOf(const Token& token) const { return names_[token.file]; }

 private:
  // A file being read: the script, or an included file whose end resumes
  // with `resume`, the token that followed its #include line.
  struct Source {
    Source(int index, std::string source_text)
        : file(index), text(std::move(source_text)), lexer(text) {}
    int file;
    std::string text;
    Lexer lexer;
    Token resume;
  };

  Token NextToken();
  uint32_t ReadStyleTerm(uint32_t* clear);
  uint32_t ReadStyleList(uint32_t* clear);

  std::vector<std::unique_ptr<Source>> open_;  // the script, then the includes being read
  std::vector<std::string> names_;             // every file's name, by Token::file
  Token current_;
  std::map<std::string, uint32_t> defines_;
};

}  // namespace rc
