// A listening socket standing for a sound server that refuses every
// client: it counts the connections made to it.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

class RefusingServer {
 public:
  explicit RefusingServer(const std::filesystem::path& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure is zeroed and one byte is held back, so the path always ends in a null.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 16), 0);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RefusingServer() {
    // The order matters: the flag ends the loop, the join waits for it, and only then is the
    // descriptor closed, so Serve never polls a closed one.
    stopping_ = true;
    thread_.join();
    close(fd_);
  }
  int connections() const { return connections_; }

 private:
  void Serve() {
    while (!stopping_) {
      pollfd waiting{fd_, POLLIN, 0};
      // The 20 ms timeout lets the loop see stopping_ even when nobody connects.
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      // Counted before closing, so a client that sees the hang-up is already in connections().
      ++connections_;
      close(client);
    }
  }

  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};
