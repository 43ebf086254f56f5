// Reading a profile file whole and replacing it atomically. A reader never
// blocks or crashes on what it finds at the path; a writer leaves either the
// old file or the new one, whatever happens to the process or the disk.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Larger files are not settings a person wrote; they count as unusable, so
// reads give defaults and writes leave the file alone.
constexpr size_t kMaxProfileBytes = 256u << 20;

enum class ProfileRead {
  kMissing,   // nothing at the path
  kOk,        // a regular file, read whole
  kUnusable,  // a directory, device, FIFO, unreadable or oversized file
};

// Follows symlinks (the way open() would) and reads the file into text.
ProfileRead ReadProfileText(const std::string& path, std::string& text);

// Makes the file at path hold the pieces, one after another. A symlink at
// path is followed and stays; the file replaced keeps its mode and owner.
// Refused, with nothing changed, when the file or its folder has no write
// permission bit at all (the user's way of freezing the settings, honoured
// even for root) or when the existing file is unusable. The new text goes to
// a temporary file beside the target, reaches the disk, and is renamed over
// the target; the folder is then flushed so the rename itself survives.
bool ReplaceProfileText(const std::string& path, std::initializer_list<std::string_view> pieces);
