// The initialization-file text format: finding a key's value and planning the
// smallest edit that gives a key a new value. Pure functions over bytes; no
// file access, so any input, however odd, can be fed straight in.
//
// How a text reads:
// - Lines end with LF or CRLF; the last line may lack its line end. A UTF-8
//   byte order mark at the very start is skipped.
// - A line whose first non-blank byte is '[' opens a section; the name runs to
//   the first ']' (or the end of the line), blanks around it ignored.
// - A line whose first non-blank byte is ';' is a comment. Blank lines and
//   lines without '=' carry nothing.
// - Any other line is an entry: the key is what comes before the first '=',
//   the value what comes after, both without surrounding blanks. Entries
//   before the first section belong to none and are never found.
// - Section and key names match regardless of ASCII letter case. A section
//   may appear more than once; its blocks count as one, and the first entry
//   for a key, in file order, is the one read and the one rewritten.
// Every function runs in one pass, linear in the size of the text; the
// scanner does so over a text given piece by piece.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One replacement in a text: erase `erase` bytes at `offset`, put `insert`
// there. Everything outside that range stays byte for byte.
struct IniEdit {
  size_t offset = 0;
  size_t erase = 0;
  std::string insert;
};

// Where a key stands in a text, or where it would go.
struct IniLocation {
  bool entry_found = false;
  size_t value_begin = 0;  // the value's span, blanks excluded
  size_t value_end = 0;
  std::optional<unsigned> number;  // the value as IniParseUnsigned reads it
  std::string value_head;          // the value's first bytes (up to kIniValueHead)
  bool section_found = false;
  size_t first_block_end = 0;  // where the line after the first block's last line starts
  bool first_block_end_has_line_end = false;
  // The text itself, for a line added at its end.
  size_t size = 0;
  bool crlf = false;  // its first line ends with CRLF
  bool ends_with_lf = false;
  bool ends_with_cr = false;
};

inline constexpr size_t kIniValueHead = 32;

// Finds a key in one pass over a text given in pieces of any size. It keeps
// a few bytes of state, whatever the size of the text or of its lines, so a
// file of any size is read through a small buffer.
class IniScanner {
 public:
  IniScanner(std::string_view section, std::string_view key);
  // The next bytes of the text.
  void Feed(std::string_view bytes);
  // The entry has been found: the rest of the text changes nothing.
  bool Found() const { return location_.entry_found; }
  // After the last bytes.
  const IniLocation& Finish();

 private:
  // Matches a name (section or key) as it streams by: blanks around it
  // ignored, letter case too.
  class NameMatch {
   public:
    void Reset(std::string_view want);
    void Put(char c);
    bool Matches() const { return !failed_ && matched_ == want_.size(); }
    bool Failed() const { return failed_; }

   private:
    std::string_view want_;
    size_t matched_ = 0;
    size_t blanks_ = 0;  // blanks since the last other byte, matched so far
    bool started_ = false;
    bool blank_mismatch_ = false;
    bool failed_ = false;
  };
  enum class State { kLeading, kSkip, kSectionName, kKey, kValueLeading, kValue };

  void Step(char c, size_t at);
  void Content(char c, size_t at);
  void EndLine(size_t next, bool has_line_end);
  void ValueByte(char c, size_t at);

  std::string section_;
  std::string key_;
  IniLocation location_;
  size_t fed_ = 0;
  char last_ = 0;
  bool first_lf_seen_ = false;
  std::string byte_order_mark_;  // the text's first bytes while they may be one
  bool past_byte_order_mark_ = false;
  // The current line.
  State state_ = State::kLeading;
  size_t line_begin_ = 0;
  bool pending_cr_ = false;  // a CR that may be part of the line end
  size_t cr_at_ = 0;
  bool section_line_ = false;
  bool first_block_line_ = false;
  NameMatch name_;
  bool blank_in_value_ = false;
  unsigned number_ = 0;
  bool number_ok_ = true;
  // The section the lines belong to.
  bool in_section_ = false;
  bool in_first_block_ = false;
};

// The edit that makes key in section read as value, from where the key
// stands (see IniPlanWrite below).
IniEdit IniPlanWriteAt(const IniLocation& where, std::string_view section, std::string_view key,
                       std::string_view value);

// The value of key in section, without surrounding blanks, or nothing when
// the section or the key is missing.
std::optional<std::string_view> IniFindValue(std::string_view text, std::string_view section,
                                             std::string_view key);

// The number a value text stands for, as read by the profile services: one
// or more ASCII digits (leading zeros allowed) worth at most 65535. Anything
// else (a sign, letters, inner blanks, an empty value, a larger number) is
// nothing, so the caller falls back to its default: such text is never
// written by the program and is taken as if the key were absent.
std::optional<unsigned> IniParseUnsigned(std::string_view value);

// Whether section, key and value can be written so that they read back
// unchanged: no line ends or NUL, no surrounding blanks in the names, a
// section name without ']', a key without '=' that cannot pass for a comment
// or a section line.
bool IniCanWrite(std::string_view section, std::string_view key, std::string_view value);

// The edit that makes key in section read as value. An existing entry keeps
// its spelling and spacing and only its value changes; a missing key goes
// after the last entry of the section's first block; a missing section goes
// at the end of the text. New lines take the text's own line end (CRLF when
// its first line ends so, LF otherwise). Requires IniCanWrite.
IniEdit IniPlanWrite(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

// The text with the edit made.
std::string IniApply(std::string_view text, const IniEdit& edit);
