// A session bus that stops answering at a chosen point of a client's start,
// as a hung or half-written one does: before it accepts the connection (its
// backlog full, so that the client's connect itself waits), before the
// handshake, after its first answer to it, or once it has answered Hello.
// It listens on a socket in a folder of its own and serves every connection
// alike, on a thread of its own, until it goes.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

class StallingBus {
 public:
  enum class Stall { kBeforeConnecting, kBeforeHandshake, kAfterFirstAnswer, kAfterHello };

  explicit StallingBus(Stall stall);
  ~StallingBus();
  StallingBus(const StallingBus&) = delete;
  StallingBus& operator=(const StallingBus&) = delete;

  // unix:path=..., as a session names its bus.
  const std::string& address() const { return address_; }

 private:
  void Serve();

  Stall stall_;
  TempDir dir_;
  std::string address_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::thread server_;
  std::vector<int> queued_;  // the connections that fill the backlog
};
