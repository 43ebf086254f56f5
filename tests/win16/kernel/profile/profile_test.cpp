// The profile services against real files in their folder.
#include "win16/kernel/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "profile_fixture.h"
#include "win16/kernel/profile_file.h"

namespace fs = std::filesystem;

namespace {

// A bare file name, with no directory: the services resolve it inside their own folder, and
// NamesWithADirectoryPartAreRefused shows that any other form is turned away.
constexpr const char* kIni = "alarm.ini";

// The fallback is an int but the result is a UINT, so a fallback of -1 comes back as the largest
// UINT. Callers choose a fallback that differs from the stored value, so that a default can't pass
// for a successful read.
UINT ReadNormal(int fallback = 999) {
  return GetPrivateProfileInt("Temperature", "Normal", fallback, kIni);
}

using ProfileServices = ProfileTest;

// SetUp points the configuration home at a new directory, so the folder can exist only if a read
// made it. Reading must leave the disk as it was.
TEST_F(ProfileServices, NoFileGivesTheDefaultAndCreatesNothing) {
  EXPECT_EQ(ReadNormal(999), 999u);
  EXPECT_EQ(ReadNormal(-1), static_cast<UINT>(-1));
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(ProfileServices, FirstWriteCreatesThePrivateFolderAndTheFile) {
  EXPECT_TRUE(WritePrivateProfileString("Temperature", "Normal", "999", kIni));
  EXPECT_EQ(ReadAll(IniPath()), "[Temperature]\nNormal=999\n");
  // The mask drops everything but the nine permission bits, so this demands exactly 0700: full
  // access for the owner and none for group or others.
  EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(ReadNormal(5), 999u);
}

// This undoes the fixture's XDG_CONFIG_HOME and uses a home directory of its own, so the file is
// looked for under .config there and not at IniPath().
TEST_F(ProfileServices, FolderComesFromHomeWhenConfigHomeIsUnsetOrRelative) {
  TempDir home;
  const char* old_home = getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  setenv("HOME", home.path().c_str(), 1);
  // The cast gives both list elements one type; a plain nullptr beside a string literal would
  // leave the list's element type undeducible.
  for (const char* config_home : {static_cast<const char*>(nullptr), "relative/dir"}) {
    if (config_home) {
      setenv("XDG_CONFIG_HOME", config_home, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_TRUE(WritePrivateProfileString("T", "A", "1", kIni));
    EXPECT_EQ(ReadAll(home.path() / ".config/thermeon/alarm.ini"), "[T]\nA=1\n");
    // Without this removal the second pass would find A=1 left by the first, and its content check
    // would pass even if the write had gone somewhere else.
    fs::remove(home.path() / ".config/thermeon/alarm.ini");
  }
  // A relative configuration home is to be ignored, not resolved against the directory the tests
  // run in.
  EXPECT_FALSE(fs::exists("relative"));
  setenv("HOME", saved_home.c_str(), 1);
}

// A value counts only if the whole of it, less surrounding blanks, is a number from 0 to 65535. So
// 65535 is read, 65536 gives the default 500, "-1" and "12x" give 7 instead of a partial number,
// and " 2 " gives 2. An empty value, a null section and a null file name also give the default.
TEST_F(ProfileServices, ValuesReadAsUnsignedOrFallBackToTheDefault) {
  WriteAll(IniPath(),
           "[Temperature]\nNormal=65535\nLevel 1=-1\nLevel 2=12x\nCalibrate=65536\n"
           "[Settings]\nWave= 2 \nContinuous=\n");
  EXPECT_EQ(GetPrivateProfileInt("temperature", "NORMAL", 7, kIni), 65535u);
  EXPECT_EQ(GetPrivateProfileInt("Temperature", "Level 1", 7, kIni), 7u);
  EXPECT_EQ(GetPrivateProfileInt("Temperature", "Level 2", 7, kIni), 7u);
  EXPECT_EQ(GetPrivateProfileInt("Temperature", "Calibrate", 500, kIni), 500u);
  EXPECT_EQ(GetPrivateProfileInt("Settings", "Wave", 0, kIni), 2u);
  EXPECT_EQ(GetPrivateProfileInt("Settings", "Continuous", 1, kIni), 1u);
  EXPECT_EQ(GetPrivateProfileInt(nullptr, "Wave", 3, kIni), 3u);
  EXPECT_EQ(GetPrivateProfileInt("Settings", "Wave", 3, nullptr), 3u);
}

// Three writes in a row, each touching only its own line. Wave keeps the blanks around its equals
// sign, Continuous goes after the last key of its section and before the blank line, and the new
// section goes at the end. The last line, x=y, has no line ending, so it must get one first or the
// section header would run on from it. Added lines take the file's CRLF endings.
TEST_F(ProfileServices, WritesKeepCrlfFileAndUnknownLinesByteForByte) {
  const std::string before =
      "; written by hand\r\n[Settings]\r\nWave = 0\r\nColour=blue\r\n\r\n[Mine]\r\nx=y";
  WriteAll(IniPath(), before);
  EXPECT_TRUE(WritePrivateProfileString("Settings", "Wave", "1", kIni));
  EXPECT_TRUE(WritePrivateProfileString("Settings", "Continuous", "0", kIni));
  EXPECT_TRUE(WritePrivateProfileString("Temperature", "Normal", "120", kIni));
  EXPECT_EQ(ReadAll(IniPath()),
            "; written by hand\r\n[Settings]\r\nWave = 1\r\nColour=blue\r\nContinuous=0\r\n"
            "\r\n[Mine]\r\nx=y\r\n[Temperature]\r\nNormal=120\r\n");
}

// A new file renamed over the old one would have another inode number, so equal numbers show that
// no replacement took place. The second write spells the names in lower case, so it must also
// match the existing entry regardless of case.
TEST_F(ProfileServices, RewritingTheSameValueLeavesTheFileAlone) {
  ASSERT_TRUE(WritePrivateProfileString("T", "A", "1", kIni));
  struct stat first, second;
  ASSERT_EQ(stat(IniPath().c_str(), &first), 0);
  EXPECT_TRUE(WritePrivateProfileString("t", "a", "1", kIni));
  ASSERT_EQ(stat(IniPath().c_str(), &second), 0);
  EXPECT_EQ(first.st_ino, second.st_ino);
}

TEST_F(ProfileServices, NamesWithADirectoryPartAreRefused) {
  // Both files really exist and hold A=5, so a name that got through would read 5 and not the
  // default 1. The absolute path and "../outside.ini" lead to the same file.
  const fs::path outside = Home() / "outside.ini";
  WriteAll(outside, "[T]\nA=5\n");
  WriteAll(Folder() / "sub" / "alarm.ini", "[T]\nA=5\n");
  // The backslash is an ordinary character in a Linux file name, yet it is refused as a directory
  // separator too.
  const std::string names[] = {outside.string(), "../outside.ini", "sub/alarm.ini", "..", ".", "",
                               "sub\\alarm.ini"};
  for (const std::string& name : names) {
    EXPECT_EQ(GetPrivateProfileInt("T", "A", 1, name.c_str()), 1u) << name;
    EXPECT_FALSE(WritePrivateProfileString("T", "A", "2", name.c_str())) << name;
  }
  EXPECT_EQ(ReadAll(outside), "[T]\nA=5\n");
  EXPECT_EQ(ReadAll(Folder() / "sub" / "alarm.ini"), "[T]\nA=5\n");
}

// The first value would read back as an extra section U with its own key, and the key "A=B" as key
// A with the value "B=1". Null keys and values, which on Windows ask for deletion, are refused
// here. A refused write must not create the file either.
TEST_F(ProfileServices, RefusesEntriesThatWouldNotReadBack) {
  EXPECT_FALSE(WritePrivateProfileString("T", "A", "1\n[U]\nB=2", kIni));
  EXPECT_FALSE(WritePrivateProfileString("T", "A=B", "1", kIni));
  EXPECT_FALSE(WritePrivateProfileString("T", "A", nullptr, kIni));
  EXPECT_FALSE(WritePrivateProfileString("T", nullptr, "1", kIni));
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(ProfileServices, ASymlinkedFileStaysALinkAndItsTargetIsWritten) {
  const fs::path elsewhere = Home() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(Folder());
  WriteAll(elsewhere / "real.ini", "[T]\nA=1\n");
  // A relative link target is resolved from the link's own folder, so this one leads to real.ini
  // in elsewhere. Renaming a new file over the link's path would turn the link into a plain file,
  // so the writer has to work on the target.
  fs::create_symlink("../elsewhere/real.ini", IniPath());
  EXPECT_TRUE(WritePrivateProfileString("T", "A", "2", kIni));
  EXPECT_TRUE(fs::is_symlink(IniPath()));
  EXPECT_EQ(fs::read_symlink(IniPath()), "../elsewhere/real.ini");
  EXPECT_EQ(ReadAll(elsewhere / "real.ini"), "[T]\nA=2\n");
  EXPECT_EQ(GetPrivateProfileInt("T", "A", 0, kIni), 2u);
  EXPECT_EQ(OtherFilesInFolder(), 0u);

  // A link whose target is not there yet brings the target into being.
  fs::remove(elsewhere / "real.ini");
  EXPECT_TRUE(WritePrivateProfileString("T", "A", "3", kIni));
  EXPECT_TRUE(fs::is_symlink(IniPath()));
  EXPECT_EQ(ReadAll(elsewhere / "real.ini"), "[T]\nA=3\n");
}

// Mode 0640 differs from owner-only access, so a replacement file that merely took a private
// default mode would fail here.
TEST_F(ProfileServices, TheReplacedFileKeepsItsMode) {
  WriteAll(IniPath(), "[T]\nA=1\n");
  fs::permissions(IniPath(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(WritePrivateProfileString("T", "A", "2", kIni));
  EXPECT_EQ(fs::status(IniPath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileServices, LeftoversOfKilledWritersAreRemoved) {
  // The child ends with _exit so that it runs none of the test program's exit handlers and flushes
  // no copied output buffers. Waiting for it matters: until it is reaped, its pid still names a
  // process.
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  // The pid in the name tells whose file it is. A dead writer's file goes, while the parent's
  // stays because that process is still running and might be using it. A file that doesn't follow
  // the naming pattern is left alone whatever its age.
  const std::string dead_temp = ".alarm.ini." + std::to_string(dead) + "-0.tmp";
  const std::string live_temp = ".alarm.ini." + std::to_string(getppid()) + "-0.tmp";
  // An earlier run that happened to have this process's pid.
  const std::string own_temp = ".alarm.ini." + std::to_string(getpid()) + "-999999.tmp";
  WriteAll(Folder() / dead_temp, "[T]\nA=");
  WriteAll(Folder() / own_temp, "[T]\nA=");
  WriteAll(Folder() / live_temp, "[T]\nA=");
  WriteAll(Folder() / ".unrelated.tmp", "x");
  EXPECT_TRUE(WritePrivateProfileString("T", "A", "1", kIni));
  EXPECT_FALSE(fs::exists(Folder() / dead_temp));
  EXPECT_FALSE(fs::exists(Folder() / own_temp));
  EXPECT_TRUE(fs::exists(Folder() / live_temp));
  EXPECT_TRUE(fs::exists(Folder() / ".unrelated.tmp"));
}

// What may stand at the path instead of a settings file: each reads as no
// file at all, quickly, and a write leaves it as it was.
TEST_F(ProfileServices, ThingsThatAreNotSettingsFilesReadAsMissing) {
  fs::create_directories(Folder());
  struct Thing {
    const char* name;
    void (*make)(const fs::path&);
  };
  // Each entry sets its own trap: a plain open of a fifo with no writer blocks, /dev/zero never
  // reaches an end, and a link to itself can't be resolved.
  const Thing things[] = {
      {"directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"symlink loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
  };
  for (const Thing& thing : things) {
    SCOPED_TRACE(thing.name);
    thing.make(IniPath());
    // symlink_status looks at the link itself, so the device and loop cases compare as links and
    // the loop raises no error.
    const fs::file_status before = fs::symlink_status(IniPath());
    EXPECT_EQ(ReadNormal(999), 999u);
    EXPECT_FALSE(WritePrivateProfileString("Temperature", "Normal", "1", kIni));
    EXPECT_EQ(fs::symlink_status(IniPath()).type(), before.type());
    EXPECT_EQ(OtherFilesInFolder(), 0u);
    // Clears the path for the next entry; for a link this removes the link and not what it points
    // to.
    fs::remove_all(IniPath());
  }
}

TEST_F(ProfileServices, BinaryGarbageReadsAsDefaultsAndTakesAWrite) {
  // A fixed seed gives the same 65536 bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string garbage(64 << 10, '\0');
  for (char& c : garbage) c = static_cast<char>(rng());
  WriteAll(IniPath(), garbage);
  EXPECT_EQ(ReadNormal(999), 999u);
  EXPECT_TRUE(WritePrivateProfileString("Temperature", "Normal", "120", kIni));
  EXPECT_EQ(ReadNormal(999), 120u);
  EXPECT_EQ(ReadAll(IniPath()).substr(0, garbage.size()), garbage);
}

// A file up to the bound is read and written whole; one past it (a runaway
// tool's log, a file that is no settings file) is read as no file, is never
// written, and the user is told once.
TEST_F(ProfileServices, AFileUpToTheBoundIsReadWholeAndALargerOneNeverWritten) {
  const std::string keys = "[Temperature]\nNormal=5\n";
  // The keys take 23 bytes. Padding, a newline and the keys without their final newline make
  // (bound - 23) + 1 + 22, exactly the bound; with that newline the file is one byte over. In the
  // last case the key stands at the front, so a reader that merely stopped at the bound would
  // wrongly return 5.
  const std::string padding(kMaxProfileBytes - keys.size(), ';');
  const struct {
    const char* name;
    std::string text;
    bool taken;
  } kCases[] = {
      {"at the bound, the key last", padding + "\n" + keys.substr(0, keys.size() - 1), true},
      {"one byte over", padding + "\n" + keys, false},
      {"far over, the key first", keys + std::string(8 * kMaxProfileBytes, ';'), false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteAll(IniPath(), c.text);
    testing::internal::CaptureStderr();
    const UINT read = ReadNormal(999);
    const bool written = WritePrivateProfileString("Temperature", "Normal", "6", kIni);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.taken) {
      EXPECT_EQ(read, 5u);
      EXPECT_TRUE(written);
      EXPECT_EQ(ReadNormal(999), 6u);
      // Replacing 5 by 6 keeps the length, so the file is still at the bound and can be read
      // again. The missing final newline is not added.
      EXPECT_EQ(ReadAll(IniPath()), padding + "\n" + "[Temperature]\nNormal=6");
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(read, 999u);
      EXPECT_FALSE(written);
      EXPECT_EQ(ReadAll(IniPath()), c.text) << "a file not read whole was written";
    }
  }
}

// Said once, naming the file, however many keys are read or written.
TEST_F(ProfileServices, ATooLargeFileIsSaidOnceOnStderr) {
  WriteAll(IniPath(), std::string(kMaxProfileBytes + 1, ';'));
  testing::internal::CaptureStderr();
  // Six calls meet the same oversized file, yet the exact comparison below allows one message and
  // nothing else on stderr.
  for (int i = 0; i < 3; ++i) {
    ReadNormal(999);
    WritePrivateProfileString("Temperature", "Normal", "6", kIni);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string line = "thermeon: " + IniPath().string() +
                           " is larger than 1024 KB: its settings are not read, and no change is "
                           "saved to it\n";
  EXPECT_EQ(said, line);
}

}  // namespace
