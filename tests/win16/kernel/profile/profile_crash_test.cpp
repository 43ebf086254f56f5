// A writer killed at any moment leaves the old file or the new one, never a
// torn, empty or half-renamed one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "profile_fixture.h"
#include "win16/kernel/profile.h"

namespace {

constexpr const char* kIni = "alarm.ini";
// THERMEON_PROFILE_KILLS asks for more (1000 for a long run); CI takes 200.
int Kills() {
  const char* asked = std::getenv("THERMEON_PROFILE_KILLS");
  const int kills = asked != nullptr ? std::atoi(asked) : 0;
  return kills > 0 ? kills : 200;
}
constexpr unsigned kLongestLifeMicroseconds = 4000;

const std::string kHead = "; kept by hand\r\n[Settings]\r\nWave=0\r\n[Temperature]\r\nNormal=";
const std::string kTail = "\r\nUnknown=keep me\r\n" + std::string(3000, ';') + "\r\n";

std::string FileHolding(unsigned value) { return kHead + std::to_string(value) + kTail; }

// Writes first, first + 1, ... for ever, telling the pipe "S<n>" before each
// write starts and "D<n>" once it has returned.
[[noreturn]] void WriteForever(int pipe_out, unsigned first) {
  for (unsigned n = first;; ++n) {
    const std::string started = "S" + std::to_string(n) + "\n";
    if (write(pipe_out, started.data(), started.size()) < 0) _exit(2);
    WritePrivateProfileString("Temperature", "Normal", std::to_string(n).c_str(), kIni);
    const std::string done = "D" + std::to_string(n) + "\n";
    if (write(pipe_out, done.data(), done.size()) < 0) _exit(2);
  }
}

// Reads from the pipe until it holds a whole message or the writer is gone.
void AwaitFirstMessage(int pipe_in, std::string& all) {
  char buf[256];
  while (all.find('\n') == std::string::npos) {
    const ssize_t n = read(pipe_in, buf, sizeof buf);
    if (n <= 0) return;
    all.append(buf, static_cast<size_t>(n));
  }
}

// The last numbers announced as started and as done: all the pipe held.
void LastStartedAndDone(int pipe_in, std::string& all, long& started, long& done) {
  char buf[4096];
  for (ssize_t n; (n = read(pipe_in, buf, sizeof buf)) > 0;)
    all.append(buf, static_cast<size_t>(n));
  size_t pos = 0;
  while (pos < all.size()) {
    const size_t nl = all.find('\n', pos);
    if (nl == std::string::npos) break;  // a message cut off by the kill
    const long n = std::stol(all.substr(pos + 1, nl - pos - 1));
    (all[pos] == 'S' ? started : done) = n;
    pos = nl + 1;
  }
}

using ProfileCrash = ProfileTest;

TEST_F(ProfileCrash, AWriterKilledAtRandomLeavesTheOldOrTheNewFile) {
  unsigned committed = 0;
  WriteAll(IniPath(), FileHolding(committed));
  std::mt19937 rng(20261222);
  int killed_mid_write = 0;
  const int kKills = Kills();
  for (int round = 0; round < kKills; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteForever(fds[1], committed + 1);
    }
    close(fds[1]);
    // Counted from the first write on, so a slow start cannot waste the kill.
    std::string messages;
    AwaitFirstMessage(fds[0], messages);
    usleep(rng() % kLongestLifeMicroseconds);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    long started = -1, done = -1;
    LastStartedAndDone(fds[0], messages, started, done);
    close(fds[0]);

    const std::string text = ReadAll(IniPath());
    const unsigned old_value = done >= 0 ? static_cast<unsigned>(done) : committed;
    const unsigned new_value = started >= 0 ? static_cast<unsigned>(started) : committed;
    ASSERT_TRUE(text == FileHolding(old_value) || text == FileHolding(new_value))
        << "after kill " << round << ", expecting " << old_value << " or " << new_value
        << ", the file holds:\n"
        << text.substr(0, 200);
    committed = text == FileHolding(new_value) ? new_value : old_value;
    killed_mid_write += started > done;
    ASSERT_EQ(GetPrivateProfileInt("Temperature", "Normal", 65535, kIni), committed);
  }
  // Most kills should land inside a write, or the test proves little.
  EXPECT_GT(killed_mid_write, kKills / 2);
  std::printf("%d of %d kills landed inside a write\n", killed_mid_write, kKills);

  // The next write clears away the temporary files of the killed writers.
  EXPECT_TRUE(WritePrivateProfileString("Temperature", "Normal", "1", kIni));
  EXPECT_EQ(ReadAll(IniPath()), FileHolding(1));
  EXPECT_EQ(OtherFilesInFolder(), 0u);
}

}  // namespace
