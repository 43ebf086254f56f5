/*
 * Serves the parser one token of lookahead: current_ is filled by the constructor and refilled by
 * Take and Include, and the grammar methods test it before consuming it. NextToken draws from the
 * innermost open source and, when an included file runs out, drops it and hands back the token
 * saved when it was opened. Tokens carry an index into names_, which only grows, so an error can
 * still name a file that has since been closed. Failures are raised before the offending token is
 * taken, so the message points at it.
 */
#include "reader.h"

#include <algorithm>
#include <utility>

#include "script_error.h"
#include "style_names.h"

namespace rc {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The dialog manager's own control ids.
constexpr std::pair<const char*, uint32_t> kPredefined[] = {{"IDOK", 1}, {"IDCANCEL", 2}};

}  // namespace

// The size test comes first because this form of std::equal reads as many characters from b as a
// has.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

// names_ starts with an empty name at index 0, the script's own. The script must be in open_
// before NextToken runs, since that reads open_.back().
Reader::Reader(std::string_view source) : names_{std::string()} {
  for (const auto& [name, value] : kPredefined) defines_.emplace(name, value);
  open_.push_back(std::make_unique<Source>(0, std::string(source)));
  current_ = NextToken();
}

Token Reader::NextToken() {
  for (;;) {
    Source& source = *open_.back();
    Token token;
    try {
      token = source.lexer.Next();
    } catch (const ScriptError& error) {
      // Rethrown with the file's name added, so that an error inside an included file is not taken
      // for one in the script.
      throw ScriptError(error.line(), error.what(), names_[source.file]);
    }
    token.file = source.file;
    // The end token of the script itself is returned, while an include's end is replaced by its
    // resume token.
    if (token.kind != TokenKind::kEnd || open_.size() == 1) return token;
    // Moved out first, because pop_back destroys the Source that holds it.
    Token resume = std::move(source.resume);
    open_.pop_back();
    return resume;
  }
}

Token Reader::Take() {
  // The next token is read at once, so a lexical error in it is thrown from here, before the
  // caller sees the token taken.
  Token token = std::move(current_);
  current_ = NextToken();
  return token;
}

// Call with current_ already past the #include line: that token is parked in the new Source and
// comes back after the file's last one. Includes nest, each holding its own resume token.
void Reader::Include(const std::string& name, std::string text) {
  names_.push_back(name);
  open_.push_back(std::make_unique<Source>(static_cast<int>(names_.size() - 1), std::move(text)));
  open_.back()->resume = std::move(current_);
  current_ = NextToken();
}

bool Reader::AtWord(std::string_view word) const {
  return current_.kind == TokenKind::kIdentifier && SameWord(current_.text, word);
}

bool Reader::AtPunct(char c) const {
  return current_.kind == TokenKind::kPunct && current_.text.size() == 1 && current_.text[0] == c;
}

void Reader::Fail(const Token& token, const std::string& reason) const {
  throw ScriptError(token.line, reason, FileOf(token));
}

void Reader::Unexpected(const std::string& expected) const {
  if (AtEndOfFile()) Fail(current_, "unexpected end of file: expected " + expected);
  Fail(current_, "expected " + expected + ", found " + Describe(current_));
}

void Reader::ExpectBegin(const std::string& block) {
  if (!AtBegin()) Unexpected("BEGIN after " + block);
  Take();
}

void Reader::ExpectComma(const std::string& next) {
  if (!AtPunct(',')) Unexpected("',' before " + next);
  Take();
}

bool Reader::SkipComma() {
  if (!AtPunct(',')) return false;
  Take();
  return true;
}

uint32_t Reader::ReadNumber(const std::string& what, uint32_t max) {
  uint32_t value = 0;
  if (current_.kind == TokenKind::kNumber) {
    value = current_.number;
  } else if (current_.kind == TokenKind::kIdentifier && Defined(current_.text)) {
    // Defined names are looked up with exact case, unlike keywords.
    value = *Defined(current_.text);
  } else if (current_.kind == TokenKind::kIdentifier && !AtBlockWord()) {
    Fail(current_, "unknown name '" + current_.text + "' (not #defined)");
  } else {
    Unexpected(what);
  }
  if (value > max) {
    Fail(current_, what + " " + std::to_string(value) + " is out of range (0 to " +
                       std::to_string(max) + ")");
  }
  Take();
  return value;
}

int32_t Reader::ReadSigned(const std::string& what, int32_t min, int32_t max) {
  // Copied because Take replaces current_; a range error then points at the '-' and not past the
  // number.
  Token first = current_;
  bool negative = AtPunct('-');
  if (negative) Take();
  // Held in 64 bits so that negating any unsigned 32-bit value cannot overflow.
  int64_t value = ReadNumber(what, 0xFFFFFFFFu);
  if (negative) value = -value;
  if (value < min || value > max) {
    Fail(first, what + " " + std::to_string(value) + " is out of range (" + std::to_string(min) +
                    " to " + std::to_string(max) + ")");
  }
  return static_cast<int32_t>(value);
}

// Returns the bits to set and adds those to remove to *clear. A #defined name wins over a style
// name of the same spelling.
uint32_t Reader::ReadStyleTerm(uint32_t* clear) {
  if (AtWord("NOT")) {
    Take();
    // A NOT nested under this one collects into `ignored` and returns 0, so "NOT NOT WS_BORDER"
    // changes nothing.
    uint32_t ignored = 0;
    *clear |= ReadStyleTerm(&ignored);
    return 0;
  }
  if (AtPunct('(')) {
    Take();
    // Passes on the caller's `clear`, so a NOT inside parentheses acts on the whole expression.
    uint32_t set = ReadStyleList(clear);
    if (!AtPunct(')')) Unexpected("')'");
    Take();
    return set;
  }
  if (current_.kind == TokenKind::kIdentifier && !Defined(current_.text) && !AtBlockWord()) {
    std::optional<uint32_t> style = StyleValue(current_.text);
    if (!style) Fail(current_, "unknown style '" + current_.text + "'");
    Take();
    return *style;
  }
  return ReadNumber("a style", 0xFFFFFFFFu);
}

uint32_t Reader::ReadStyleList(uint32_t* clear) {
  uint32_t set = ReadStyleTerm(clear);
  while (AtPunct('|')) {
    Take();
    set |= ReadStyleTerm(clear);
  }
  return set;
}

// Clearing comes last, so NOT wins wherever it stands. With base 0x50000000 (child, visible),
// "WS_BORDER | NOT WS_VISIBLE" sets 0x00800000, clears 0x10000000 and gives 0x40800000.
uint32_t Reader::ReadStyle(uint32_t base) {
  uint32_t clear = 0;
  uint32_t set = ReadStyleList(&clear);
  return (base | set) & ~clear;
}

std::string Reader::ReadString(const std::string& what) {
  if (current_.kind != TokenKind::kString) Unexpected(what);
  return Take().text;
}

const uint32_t* Reader::Defined(const std::string& name) const {
  auto it = defines_.find(name);
  return it == defines_.end() ? nullptr : &it->second;
}

// Repeating a definition with the same value is accepted, so "#define IDOK 1" passes although IDOK
// is predefined; another value fails.
void Reader::Define(const Token& name, uint32_t value) {
  auto [it, added] = defines_.emplace(name.text, value);
  if (!added && it->second != value) {
    Fail(name, "'" + name.text + "' is already defined as " + std::to_string(it->second));
  }
}

}  // namespace rc
