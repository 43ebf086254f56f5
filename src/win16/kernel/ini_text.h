// The initialization-file text format: finding a key's value and planning the
// smallest edit that gives a key a new value. Pure functions over a whole
// text; no file access, so any input, however odd, can be fed straight in.
//
// How a text reads:
// - Lines end with LF or CRLF; the last line may lack its line end (a CR
//   alone there is a line end cut off). A UTF-8 byte order mark at the very
//   start is skipped.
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
// Every function runs in one pass, linear in the size of the text.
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
