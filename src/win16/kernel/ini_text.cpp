#include "win16/kernel/ini_text.h"

#include <cstring>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr unsigned kLargestNumber = 65535;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsTrimmed(std::string_view s) { return TrimBlanks(s).size() == s.size(); }

}  // namespace

// --- Names -----------------------------------------------------------------

void IniScanner::NameMatch::Reset(std::string_view want) {
  *this = NameMatch();
  want_ = want;
}

void IniScanner::NameMatch::Put(char c) {
  if (failed_) return;
  if (IsBlank(c)) {
    if (!started_) return;  // leading blanks are not part of the name
    // Inner blanks must match; trailing ones are dropped, so a mismatch only
    // counts once another byte follows.
    if (!blank_mismatch_ && matched_ + blanks_ < want_.size() && want_[matched_ + blanks_] == c) {
      ++blanks_;
    } else {
      blank_mismatch_ = true;
    }
    return;
  }
  if (blank_mismatch_) {
    failed_ = true;
    return;
  }
  matched_ += blanks_;
  blanks_ = 0;
  started_ = true;
  if (matched_ >= want_.size() || FoldCase(want_[matched_]) != FoldCase(c)) {
    failed_ = true;
    return;
  }
  ++matched_;
}

// --- The scanner -------------------------------------------------------------

IniScanner::IniScanner(std::string_view section, std::string_view key)
    : section_(section), key_(key) {}

void IniScanner::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  const size_t base = fed_;
  fed_ += bytes.size();
  // What a line added at the end needs to know of the text.
  if (!first_lf_seen_) {
    if (const void* nl = std::memchr(bytes.data(), '\n', bytes.size())) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(nl) - bytes.data());
      first_lf_seen_ = true;
      location_.crlf = base + at > 0 && (at > 0 ? bytes[at - 1] : last_) == '\r';
    }
  }
  last_ = bytes.back();

  size_t i = 0;
  while (!past_byte_order_mark_ && i < bytes.size()) {
    byte_order_mark_ += bytes[i++];
    if (!kByteOrderMark.starts_with(byte_order_mark_)) {
      // Not one after all: its bytes are the first line's.
      past_byte_order_mark_ = true;
      for (size_t k = 0; k < byte_order_mark_.size(); ++k) Step(byte_order_mark_[k], k);
    } else if (byte_order_mark_.size() == kByteOrderMark.size()) {
      past_byte_order_mark_ = true;
      line_begin_ = kByteOrderMark.size();
    }
  }
  while (i < bytes.size() && !Found()) {
    // Most of a large text is lines that matter only for where they end.
    if (state_ == State::kSkip && !pending_cr_) {
      const void* nl = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
      if (nl == nullptr) return;
      i = static_cast<size_t>(static_cast<const char*>(nl) - bytes.data());
    }
    Step(bytes[i], base + i);
    ++i;
  }
}

const IniLocation& IniScanner::Finish() {
  if (!past_byte_order_mark_) {
    past_byte_order_mark_ = true;
    for (size_t k = 0; k < byte_order_mark_.size(); ++k) Step(byte_order_mark_[k], k);
  }
  // A CR at the very end is a line end cut off, not content.
  pending_cr_ = false;
  if (!Found() && line_begin_ < fed_) EndLine(fed_, false);
  location_.size = fed_;
  location_.ends_with_lf = fed_ > 0 && last_ == '\n';
  location_.ends_with_cr = fed_ > 0 && last_ == '\r';
  return location_;
}

void IniScanner::Step(char c, size_t at) {
  if (Found()) return;
  if (pending_cr_) {
    pending_cr_ = false;
    if (c == '\n') {
      EndLine(at + 1, true);
      return;
    }
    Content('\r', cr_at_);
  }
  if (c == '\n') {
    EndLine(at + 1, true);
  } else if (c == '\r' && state_ != State::kSkip) {
    pending_cr_ = true;  // content unless an LF follows
    cr_at_ = at;
  } else {
    Content(c, at);
  }
}

void IniScanner::Content(char c, size_t at) {
  switch (state_) {
    case State::kLeading:
      if (IsBlank(c)) return;
      if (c == ';') {
        state_ = State::kSkip;  // a comment
      } else if (c == '[') {
        state_ = State::kSectionName;
        section_line_ = true;
        name_.Reset(section_);
      } else {
        // An entry, or a line without '=': either way a line of the block.
        first_block_line_ = in_section_ && in_first_block_;
        if (!in_section_) {
          state_ = State::kSkip;
          return;
        }
        state_ = State::kKey;
        name_.Reset(key_);
        Content(c, at);
      }
      return;
    case State::kSectionName:
      if (c == ']') {
        state_ = State::kSkip;  // the rest of the line is ignored
      } else {
        name_.Put(c);
      }
      return;
    case State::kKey:
      if (c == '=') {
        if (!name_.Matches()) {
          state_ = State::kSkip;
          return;
        }
        state_ = State::kValueLeading;
        location_.value_begin = location_.value_end = at + 1;
        return;
      }
      name_.Put(c);
      if (name_.Failed()) state_ = State::kSkip;
      return;
    case State::kValueLeading:
    case State::kValue:
      ValueByte(c, at);
      return;
    case State::kSkip:
      return;
  }
}

void IniScanner::ValueByte(char c, size_t at) {
  if (IsBlank(c)) {
    // A value of blanks alone is empty and sits right after the '='.
    if (state_ == State::kValue) {
      blank_in_value_ = true;
      if (location_.value_head.size() < kIniValueHead) location_.value_head += c;
    }
    return;
  }
  if (state_ == State::kValueLeading) location_.value_begin = at;
  state_ = State::kValue;
  location_.value_end = at + 1;
  if (location_.value_head.size() < kIniValueHead) location_.value_head += c;
  if (blank_in_value_ || c < '0' || c > '9') number_ok_ = false;
  blank_in_value_ = false;
  if (number_ok_) {
    number_ = number_ * 10 + static_cast<unsigned>(c - '0');
    if (number_ > kLargestNumber) number_ok_ = false;  // stops before it could overflow
  }
}

void IniScanner::EndLine(size_t next, bool has_line_end) {
  if (state_ == State::kValueLeading || state_ == State::kValue) {
    location_.entry_found = true;
    const size_t length = location_.value_end - location_.value_begin;
    if (location_.value_head.size() > length) location_.value_head.resize(length);
    if (state_ == State::kValue && number_ok_) location_.number = number_;
    return;
  }
  bool block_line = first_block_line_;
  if (section_line_) {
    in_first_block_ = false;
    in_section_ = name_.Matches();
    if (in_section_ && !location_.section_found) {
      location_.section_found = true;
      in_first_block_ = true;
    }
    block_line = in_first_block_;
  }
  if (block_line) {
    location_.first_block_end = next;
    location_.first_block_end_has_line_end = has_line_end;
  }
  state_ = State::kLeading;
  line_begin_ = next;
  section_line_ = first_block_line_ = false;
}

// --- Reading and writing ---------------------------------------------------------

IniEdit IniPlanWriteAt(const IniLocation& where, std::string_view section, std::string_view key,
                       std::string_view value) {
  if (where.entry_found) {
    return {where.value_begin, where.value_end - where.value_begin, std::string(value)};
  }
  const std::string_view eol = where.crlf ? "\r\n" : "\n";
  // What ends a text's unfinished last line: only the LF when a CR already
  // stands there, so the CR is not doubled into the line's content.
  const std::string_view finish = where.ends_with_cr ? "\n" : eol;
  std::string entry = std::string(key) + "=" + std::string(value);
  if (where.section_found) {
    // A last line without a line end keeps the text without a final one.
    if (!where.first_block_end_has_line_end) {
      return {where.first_block_end, 0, std::string(finish) + entry};
    }
    return {where.first_block_end, 0, entry + std::string(eol)};
  }
  std::string insert;
  if (where.size > 0 && !where.ends_with_lf) insert += finish;
  insert += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
  return {where.size, 0, std::move(insert)};
}

namespace {

IniLocation Scan(std::string_view text, std::string_view section, std::string_view key) {
  IniScanner scanner(section, key);
  scanner.Feed(text);
  return scanner.Finish();
}

}  // namespace

std::optional<std::string_view> IniFindValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
  const IniLocation where = Scan(text, section, key);
  if (!where.entry_found) return std::nullopt;
  return text.substr(where.value_begin, where.value_end - where.value_begin);
}

std::optional<unsigned> IniParseUnsigned(std::string_view value) {
  if (value.empty()) return std::nullopt;
  unsigned number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
    if (number > kLargestNumber) return std::nullopt;  // stops before it could overflow
  }
  return number;
}

bool IniCanWrite(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || HasLineBreakOrNul(section) || !IsTrimmed(section) ||
      section.find(']') != std::string_view::npos) {
    return false;
  }
  if (key.empty() || HasLineBreakOrNul(key) || !IsTrimmed(key) ||
      key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[') {
    return false;
  }
  return !HasLineBreakOrNul(value) && IsTrimmed(value);
}

IniEdit IniPlanWrite(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
  return IniPlanWriteAt(Scan(text, section, key), section, key, value);
}

std::string IniApply(std::string_view text, const IniEdit& edit) {
  std::string out;
  out.reserve(text.size() - edit.erase + edit.insert.size());
  out.append(text.substr(0, edit.offset));
  out.append(edit.insert);
  out.append(text.substr(edit.offset + edit.erase));
  return out;
}
