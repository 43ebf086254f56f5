// KERNEL private profile services: GetPrivateProfileInt,
// WritePrivateProfileString. Nothing is cached: every call reads the file,
// so each write is on disk before the call returns. A read stops at the key;
// a write reads up to it (or to the end) and then copies the rest, so a file
// of any size takes a small buffer and no more.
#include "win16/kernel/profile.h"

#include <string>

#include "win16/kernel/ini_text.h"
#include "win16/kernel/profile_dir.h"
#include "win16/kernel/profile_file.h"

namespace {

// Where the key stands in the file, read once through the scanner; false on
// a read error.
bool Locate(ProfileReader& file, LPCSTR section, LPCSTR key, IniLocation* where) {
  IniScanner scanner(section, key);
  const bool read = file.ReadPieces([&](std::string_view piece) {
    scanner.Feed(piece);
    return !scanner.Found();
  });
  *where = scanner.Finish();
  return read;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
  const UINT fallback = static_cast<UINT>(nDefault);
  if (lpszSection == nullptr || lpszEntry == nullptr || lpszFilename == nullptr) return fallback;
  const std::optional<std::string> path = ProfilePathFor(lpszFilename);
  if (!path) return fallback;
  ProfileReader file;
  IniLocation where;
  if (file.Open(*path) != ProfileRead::kOk || !Locate(file, lpszSection, lpszEntry, &where)) {
    return fallback;
  }
  return where.entry_found ? where.number.value_or(fallback) : fallback;
}

// Deleting a key or a section (a null entry or string) is not offered: the
// program never does it, so such a call changes nothing and fails.
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFilename) {
  if (lpszSection == nullptr || lpszEntry == nullptr || lpszString == nullptr ||
      lpszFilename == nullptr || !IniCanWrite(lpszSection, lpszEntry, lpszString)) {
    return FALSE;
  }
  const std::optional<std::string> path = ProfilePathFor(lpszFilename);
  if (!path || !MakeProfileDirectory()) return FALSE;
  ProfileReader file;
  IniLocation where;  // a missing file reads as an empty text
  const ProfileRead opened = file.Open(*path);
  // What cannot be read is never overwritten.
  if (opened == ProfileRead::kUnusable) return FALSE;
  if (opened == ProfileRead::kOk && !Locate(file, lpszSection, lpszEntry, &where)) return FALSE;
  const IniEdit edit = IniPlanWriteAt(where, lpszSection, lpszEntry, lpszString);
  const bool whole_value_known = edit.erase <= where.value_head.size();
  if (where.entry_found && whole_value_known && where.value_head == edit.insert) return TRUE;
  return ReplaceProfileText(
             *path,
             [&](int out) {
               return (opened != ProfileRead::kOk || file.CopyRange(0, edit.offset, out)) &&
                      WriteAllTo(out, edit.insert) &&
                      (opened != ProfileRead::kOk ||
                       file.CopyRange(edit.offset + edit.erase, std::string::npos, out));
             })
             ? TRUE
             : FALSE;
}
