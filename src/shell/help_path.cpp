#include "shell/help_path.h"

#include <cstdint>

#include "shell/instance.h"
#include "win16/kernel/kernel.h"

char szHelpFileName[129];

namespace {

constexpr int kModuleNameBytes = 128;
// Long enough for any path the system gives, to tell a module path that
// was cut by the buffer from one that filled it exactly.
constexpr int kWholePathBytes = 4097;

bool IsSeparator(char c) { return c == '\\' || c == ':' || c == '/'; }

// Where the last separator after the first character of `path` stands,
// or 0 when there is none.
int LastSeparator(const char* path, int length) {
  for (int i = length; i > 0; --i) {
    if (IsSeparator(path[i])) return i;
  }
  return 0;
}

// True when the module's path went on past what the buffer held and its
// directory did not end within it: what is left would name some other
// directory.
bool DirectoryWasCut(int nFileNameLen) {
  if (nFileNameLen < kModuleNameBytes - 1) return false;
  char whole[kWholePathBytes];
  const int length = GetModuleFileName(hInst, whole, sizeof whole);
  return LastSeparator(whole, length) >= nFileNameLen;
}

}  // namespace

void MakeHelpPathName(char* szFileName) {
  int16_t nFileNameLen =
      static_cast<int16_t>(GetModuleFileName(hInst, szFileName, kModuleNameBytes));
  const bool cut = DirectoryWasCut(nFileNameLen);
  char* pcFileName = szFileName + nFileNameLen;
  while (pcFileName > szFileName) {
    if (IsSeparator(*pcFileName)) {
      *++pcFileName = '\0';
      break;
    }
    --nFileNameLen;
    --pcFileName;
  }
  // No separator after the first character: a module in the root directory
  // keeps that root, anything else has no directory part at all.
  if (pcFileName == szFileName) szFileName[IsSeparator(szFileName[0]) ? 1 : 0] = '\0';
  if (!cut && nFileNameLen + 13 < kModuleNameBytes) {
    lstrcat(szFileName, "thermeon.hlp");
  } else {
    lstrcat(szFileName, "?");
  }
}
