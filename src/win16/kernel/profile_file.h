// Reading a profile file whole and replacing it atomically. A reader never
// blocks or crashes on what it finds at the path; a writer leaves either the
// old file or the new one, whatever happens to the process or the disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class ProfileRead {
  kMissing,   // nothing at the path
  kOk,        // a regular file, read whole
  kUnusable,  // a directory, device, FIFO or unreadable file
  kTooLarge,  // a regular file larger than kMaxProfileBytes, not read
};

// A settings file holds a few keys: this is far above any a user would
// write by hand, and small enough to read whole at every call.
inline constexpr size_t kMaxProfileBytes = 1 << 20;

// Reads the whole file at `path` into `text`, following symlinks the way
// open() would and never blocking on what it finds there. A file that grows
// past the bound while it is read is too large as well.
ProfileRead ReadProfileText(const std::string& path, std::string* text);

// Makes the file at path hold `text` (false: a write failed, and nothing is
// replaced). A symlink at path
// is followed and stays; the file replaced keeps its mode and owner.
// Refused, with nothing changed, when the file or its folder has no write
// permission bit at all (the user's way of freezing the settings, honoured
// even for root) or when the existing file is unusable. The new text goes to
// a temporary file beside the target, reaches the disk, and is renamed over
// the target; the folder is then flushed so the rename itself survives.
bool ReplaceProfileText(const std::string& path, std::string_view text);
