// KERNEL private profile services: GetPrivateProfileInt,
// WritePrivateProfileString. Nothing is cached: every call reads the file, so
// each write is on disk before the call returns.
#include "win16/kernel/profile.h"

#include <string>

#include "win16/kernel/ini_text.h"
#include "win16/kernel/profile_dir.h"
#include "win16/kernel/profile_file.h"

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
  const UINT fallback = static_cast<UINT>(nDefault);
  if (lpszSection == nullptr || lpszEntry == nullptr || lpszFilename == nullptr) return fallback;
  const std::optional<std::string> path = ProfilePathFor(lpszFilename);
  if (!path) return fallback;
  std::string text;
  if (ReadProfileText(*path, text) != ProfileRead::kOk) return fallback;
  const std::optional<std::string_view> value = IniFindValue(text, lpszSection, lpszEntry);
  if (!value) return fallback;
  return IniParseUnsigned(*value).value_or(fallback);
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
  std::string text;
  // What cannot be read is never overwritten.
  if (ReadProfileText(*path, text) == ProfileRead::kUnusable) return FALSE;
  const IniEdit edit = IniPlanWrite(text, lpszSection, lpszEntry, lpszString);
  const std::string_view old(text);
  if (old.substr(edit.offset, edit.erase) == edit.insert) return TRUE;
  return ReplaceProfileText(
             *path, {old.substr(0, edit.offset), edit.insert, old.substr(edit.offset + edit.erase)})
             ? TRUE
             : FALSE;
}
