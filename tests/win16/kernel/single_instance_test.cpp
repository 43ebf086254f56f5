// The one-copy lock's channel inside one process, which plays the running
// copy, with child processes playing later starts: each request reaches
// the running copy with its start's token, one from another user never
// does, and a socket a /tmp cleaner removes is bound again.
#include "win16/kernel/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win16/application.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;
constexpr uid_t kNobody = 65534;

// The own folder: test_main names one of this test's own.
fs::path Folder() { return std::getenv("THERMEON_LOCK_DIR"); }
fs::path Socket() { return Folder() / "thermeon.socket"; }

// `body`'s exit code in a child process.
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A later start of this user's: true when it found the running copy.
bool LaterStartFindsTheRunningCopy(const std::string& token) {
  return InChild([&] { return win16::AcquireSingleInstanceLock("thermeon", token) ? 1 : 0; }) == 0;
}

class RunningCopy : public testing::Test {
 protected:
  void SetUp() override {
    win16::EnsureApplication();
    ASSERT_TRUE(win16::AcquireSingleInstanceLock("thermeon", "")) << "not the first copy";
    win16::OnLaterStart([this](const std::string& token) { tokens_.push_back(token); });
  }

  // Runs the event loop until `count` requests have come, or a while.
  void WaitFor(size_t count) {
    QDeadlineTimer deadline(kWaitMs);
    while (tokens_.size() < count && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }

  std::vector<std::string> tokens_;
};

TEST_F(RunningCopy, HearsEachLaterStartWithItsToken) {
  ASSERT_TRUE(LaterStartFindsTheRunningCopy("launcher-42_TIME1234"));
  WaitFor(1);
  ASSERT_TRUE(LaterStartFindsTheRunningCopy(""));
  WaitFor(2);
  // A token no desktop gives still asks, without it.
  ASSERT_TRUE(LaterStartFindsTheRunningCopy(std::string(600, 'x')));
  WaitFor(3);
  ASSERT_TRUE(LaterStartFindsTheRunningCopy("two words"));
  WaitFor(4);
  EXPECT_EQ(tokens_, (std::vector<std::string>{"launcher-42_TIME1234", "", "", ""}));
}

// The folder and the socket opened to everyone, so another user's process
// can send at all: its request, sent after the user's own, is not taken.
TEST_F(RunningCopy, TakesNoRequestFromAnotherUser) {
  if (getuid() != 0) GTEST_SKIP() << "only root can play another user";
  fs::permissions(Folder(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(Socket(), fs::perms::all);
  ASSERT_TRUE(LaterStartFindsTheRunningCopy("own"));
  const int stranger = InChild([] {
    if (setuid(kNobody) != 0) return 2;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Socket().c_str(), sizeof address.sun_path - 1);
    const std::string request = "show stranger";
    return sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address),
                  sizeof address) == static_cast<ssize_t>(request.size())
               ? 0
               : 3;
  });
  ASSERT_EQ(stranger, 0) << "the other user's request could not even be sent";
  WaitFor(2);
  EXPECT_EQ(tokens_, std::vector<std::string>{"own"});
}

// What no later start sends is no request.
TEST_F(RunningCopy, TakesNothingThatIsNoRequest) {
  const int sent = InChild([] {
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Socket().c_str(), sizeof address.sun_path - 1);
    for (const std::string& request : std::vector<std::string>{
             "showx", "show ", "show two words", "show \x01", "hide", std::string(600, 'x')}) {
      sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
    }
    return 0;
  });
  ASSERT_EQ(sent, 0);
  WaitFor(1);
  EXPECT_EQ(tokens_, std::vector<std::string>{});
}

// A cleaner removes the socket, or its whole folder: the running copy binds
// it again, and the next start still finds it.
TEST_F(RunningCopy, BindsASocketACleanerRemovedAgain) {
  const struct {
    const char* name;  // also the next start's token
    void (*remove)();
  } kCases[] = {
      {"the-socket", [] { fs::remove(Socket()); }},
      {"its-folder", [] { fs::remove_all(Folder()); }},
  };
  size_t heard = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    c.remove();
    QDeadlineTimer deadline(kWaitMs);
    while (!fs::is_socket(Socket()) && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(fs::is_socket(Socket())) << "not bound again";
    struct stat folder {};
    ASSERT_EQ(lstat(Folder().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    ASSERT_TRUE(LaterStartFindsTheRunningCopy(c.name));
    WaitFor(++heard);
    ASSERT_EQ(tokens_.size(), heard);
    EXPECT_EQ(tokens_.back(), c.name);
  }
}

// Starts that come together, after a copy died and left its socket behind:
// exactly one of them is the first.
TEST(LaterStarts, OneOfManyAtOnceIsTheFirstAfterADeadCopy) {
  ASSERT_EQ(InChild([] { return win16::AcquireSingleInstanceLock("thermeon", "") ? 0 : 1; }), 0);
  ASSERT_TRUE(fs::is_socket(Socket())) << "the dead copy left no socket";
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  constexpr int kStarts = 8;
  std::vector<pid_t> starts;
  for (int i = 0; i < kStarts; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      char byte;
      close(go[1]);
      if (read(go[0], &byte, 1) != 0) _exit(3);  // all at once, when the pipe closes
      const bool first = win16::AcquireSingleInstanceLock("thermeon", "");
      if (first) usleep(1000 * 1000);  // running while the others look
      _exit(first ? 1 : 0);
    }
    starts.push_back(child);
  }
  close(go[0]);
  close(go[1]);
  int firsts = 0;
  for (pid_t child : starts) {
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1);
    firsts += WEXITSTATUS(status);
  }
  EXPECT_EQ(firsts, 1);
}

}  // namespace
