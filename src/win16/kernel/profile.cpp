// KERNEL private profile services: GetPrivateProfileInt,
// WritePrivateProfileString. Nothing is cached: every call reads the whole
// file, so each write is on disk before the call returns.
#include "win16/kernel/profile.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "win16/kernel/ini_text.h"
#include "win16/kernel/profile_dir.h"
#include "win16/kernel/profile_file.h"

namespace {

// The file's text; nullopt (with what `opened` says) when it cannot be
// read whole. A file too large is said once: every key read at start-up
// would say it again.
std::optional<std::string> ReadText(const std::string& path, ProfileRead* opened) {
  std::string text;
  *opened = ReadProfileText(path, &text);
  if (*opened == ProfileRead::kTooLarge) {
    static std::string said;
    if (std::exchange(said, path) != path) {
      std::fprintf(stderr,
                   "thermeon: %s is larger than %zu KB: its settings are not read, and no "
                   "change is saved to it\n",
                   path.c_str(), kMaxProfileBytes >> 10);
    }
  }
  if (*opened != ProfileRead::kOk) return std::nullopt;
  return text;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
  const UINT fallback = static_cast<UINT>(nDefault);
  if (lpszSection == nullptr || lpszEntry == nullptr || lpszFilename == nullptr) return fallback;
  const std::optional<std::string> path = ProfilePathFor(lpszFilename);
  if (!path) return fallback;
  ProfileRead opened;
  const std::optional<std::string> text = ReadText(*path, &opened);
  if (!text) return fallback;
  const std::optional<std::string_view> value = IniFindValue(*text, lpszSection, lpszEntry);
  return value ? IniParseUnsigned(*value).value_or(fallback) : fallback;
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
  ProfileRead opened;
  std::optional<std::string> text = ReadText(*path, &opened);
  // What was not read whole is never overwritten; a missing file is empty.
  if (opened == ProfileRead::kMissing) text.emplace();
  if (!text) return FALSE;
  const IniEdit edit = IniPlanWrite(*text, lpszSection, lpszEntry, lpszString);
  if (text->compare(edit.offset, edit.erase, edit.insert) == 0) return TRUE;
  return ReplaceProfileText(*path, IniApply(*text, edit)) ? TRUE : FALSE;
}
