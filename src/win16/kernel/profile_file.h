// Reading a profile file piece by piece and replacing it atomically. A reader never
// blocks or crashes on what it finds at the path; a writer leaves either the
// old file or the new one, whatever happens to the process or the disk.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ProfileRead {
  kMissing,   // nothing at the path
  kOk,        // a regular file, open for reading
  kUnusable,  // a directory, device, FIFO or unreadable file
};

// A settings file open for reading, of any size: it is read in pieces
// through a small buffer, and a write copies the rest of it from the same
// descriptor, so memory stays bounded and a replacement made meanwhile by
// another writer cannot mix two versions.
class ProfileReader {
 public:
  static constexpr size_t kPieceBytes = 64 * 1024;

  ProfileReader() = default;
  ~ProfileReader();
  ProfileReader(const ProfileReader&) = delete;
  ProfileReader& operator=(const ProfileReader&) = delete;

  // Follows symlinks (the way open() would) and never blocks on what it
  // finds at the path.
  ProfileRead Open(const std::string& path);
  // Hands the file from its start to `take` piece by piece, until the end
  // or until `take` returns false; false on a read error.
  bool ReadPieces(const std::function<bool(std::string_view)>& take);
  // Writes the bytes from `from` to `to` (the end when npos) to `out`.
  bool CopyRange(size_t from, size_t to, int out);

 private:
  int fd_ = -1;
  std::vector<char> buffer_;
};

// Makes the file at path hold what `write` writes to the descriptor it is
// given (false: a write failed, and nothing is replaced). A symlink at path
// is followed and stays; the file replaced keeps its mode and owner.
// Refused, with nothing changed, when the file or its folder has no write
// permission bit at all (the user's way of freezing the settings, honoured
// even for root) or when the existing file is unusable. The new text goes to
// a temporary file beside the target, reaches the disk, and is renamed over
// the target; the folder is then flushed so the rename itself survives.
bool ReplaceProfileText(const std::string& path, const std::function<bool(int fd)>& write);

// Writes all of `bytes` to `fd`.
bool WriteAllTo(int fd, std::string_view bytes);
