// Writes that cannot be made: each fails without a word, leaves the file as it
// was and no temporary file behind. Tests run as root in CI, where permission
// bits alone stop nothing, so each case uses a cause that binds root too.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <utility>

#include "child_process.h"
#include "profile_fixture.h"
#include "win16/kernel/profile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIni = "alarm.ini";
const std::string kBefore = "; mine\n[Temperature]\nNormal=999\n";

bool WriteNormal() { return WritePrivateProfileString("Temperature", "Normal", "120", kIni); }

class FailingWrite : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    WriteAll(IniPath(), kBefore);
  }
  void ExpectNothingChanged() {
    EXPECT_EQ(ReadAll(IniPath()), kBefore);
    EXPECT_EQ(OtherFilesInFolder(), 0u);
    EXPECT_EQ(GetPrivateProfileInt("Temperature", "Normal", 0, kIni), 999u);
  }
};

// Sets or clears the immutable attribute; false where the file system or the
// process's privileges do not allow it.
bool SetImmutable(const fs::path& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return ok;
}

// No write bit on the file or on its folder: the user's way of freezing the
// settings, honoured even for root.
TEST_F(FailingWrite, ReadOnlyFileOrFolder) {
  using fs::perms;
  const struct {
    const char* name;
    fs::path path;
    perms frozen;
    perms thawed;
  } kCases[] = {
      {"file", IniPath(), perms::owner_read | perms::group_read,
       perms::owner_read | perms::owner_write},
      {"folder", Folder(), perms::owner_read | perms::owner_exec, perms::owner_all},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::permissions(c.path, c.frozen);
    EXPECT_FALSE(WriteNormal());
    fs::permissions(c.path, c.thawed);
    ExpectNothingChanged();
  }
}

TEST_F(FailingWrite, FolderPathThroughARegularFile) {
  WriteAll(Home() / "plain-file", "x");
  setenv("XDG_CONFIG_HOME", (Home() / "plain-file").c_str(), 1);
  EXPECT_FALSE(WriteNormal());
  EXPECT_EQ(GetPrivateProfileInt("Temperature", "Normal", 5, kIni), 5u);
  EXPECT_EQ(ReadAll(Home() / "plain-file"), "x");
}

// Clears the attribute again whatever the test's outcome, so the temporary
// folder can be removed.
class Immutable {
 public:
  explicit Immutable(fs::path path) : path_(std::move(path)), set_(SetImmutable(path_, true)) {}
  ~Immutable() {
    if (set_) SetImmutable(path_, false);
  }
  bool set() const { return set_; }

 private:
  fs::path path_;
  bool set_;
};

TEST_F(FailingWrite, ImmutableFileOrFolder) {
  for (const fs::path& frozen : {IniPath(), Folder()}) {
    SCOPED_TRACE(frozen.string());
    {
      const Immutable immutable(frozen);
      if (!immutable.set()) {
        GTEST_SKIP() << "the file system or the privileges here refuse the immutable attribute";
      }
      EXPECT_FALSE(WriteNormal());
    }
    ExpectNothingChanged();
  }
}

// The file size limit makes the temporary file's writes fail as a full disk
// would, for root as well.
TEST_F(FailingWrite, WritesCutShortByTheFileSizeLimit) {
  const int code = RunInChild([] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8, 8};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return WriteNormal() ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  ExpectNothingChanged();
}

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// A mount namespace of the calling process's own: as root directly, otherwise
// inside a user namespace that maps the caller to root.
bool EnterPrivateMountNamespace() {
  if (unshare(CLONE_NEWNS) != 0) {
    const std::string uid = std::to_string(geteuid());
    const std::string gid = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteProcFile("/proc/self/setgroups", "deny");
    if (!WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1")) {
      return false;
    }
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system holding path to the last byte.
bool FillUp(const fs::path& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, "f", 1) > 0) {
  }
  const bool full = errno == ENOSPC;
  close(fd);
  return full;
}

// A real full disk: a tiny tmpfs in a private mount namespace, filled up.
TEST_F(FailingWrite, FullFileSystem) {
  constexpr int kCannotMount = 77;
  const fs::path tiny = Home() / "tiny";
  fs::create_directories(tiny);
  const int code = RunInChild([&] {
    if (!EnterPrivateMountNamespace() ||
        mount("tmpfs", tiny.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return kCannotMount;
    }
    setenv("XDG_CONFIG_HOME", tiny.c_str(), 1);
    const std::string before = "[Temperature]\nNormal=999\n" + std::string(8000, ';') + "\n";
    WriteAll(tiny / "thermeon" / "alarm.ini", before);
    if (!FillUp(tiny / "filler")) return 2;
    if (WriteNormal()) return 3;
    if (ReadAll(tiny / "thermeon" / "alarm.ini") != before) return 4;
    return std::distance(fs::directory_iterator(tiny / "thermeon"), fs::directory_iterator()) == 1
               ? 0
               : 5;
  });
  if (code == kCannotMount) GTEST_SKIP() << "no way to mount a small file system here";
  EXPECT_EQ(code, 0) << "2 setup, 3 write claimed success, 4 file changed, 5 temporary file left";
}

}  // namespace
