// The program's one queue of posted messages and its quit request. Posting
// is safe from any thread and wakes the GUI thread when it is blocked in
// GetMessage; everything else belongs to the GUI thread. Internal to USER.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "win16/user/user.h"

class QAbstractEventDispatcher;

namespace win16 {

// Which messages a GetMessage call takes: one window or all (null), and a
// message range (0, 0 meaning all).
struct MessageFilter {
  HWND hwnd;
  UINT min;
  UINT max;

  bool Admits(const MSG& msg) const;
  bool AdmitsMessage(UINT message) const;
};

class PostedQueue {
 public:
  // The original platform's queue held a fixed number of messages and a
  // post to a full queue failed; ours is larger but just as fixed, so a
  // post never allocates.
  static constexpr std::size_t kCapacity = 1024;

  static PostedQueue& Instance();

  // Appends `msg`; false when the queue is full or msg.hwnd is neither null
  // nor a live window.
  bool Post(const MSG& msg);
  // Gives every waiting message of `msg`'s window and kind its wParam,
  // lParam and time, and appends `msg` too unless `cap` of them wait. False
  // when it reached no message (full queue, dead window).
  bool PostLatest(const MSG& msg, int cap);
  // Removes the oldest message the filter admits into `out`.
  bool Take(const MessageFilter& filter, MSG* out);
  int Count(HWND hwnd, UINT message) const;
  // True when the filter admits a waiting message or the quit request.
  bool HasWaiting(const MessageFilter& filter) const;

  void RequestQuit(int code);
  // Takes the quit request, if any, when the filter admits WM_QUIT.
  bool TakeQuit(const MessageFilter& filter, int* code);

  // Windows that may receive posts; kept here so other threads can check.
  void AddWindow(HWND hwnd);
  void RemoveWindow(HWND hwnd);

  // Before the GUI thread blocks: returns false (and arms nothing) when the
  // filter already admits something; otherwise a later post wakes
  // `dispatcher` until Disarm.
  bool ArmWakeUp(QAbstractEventDispatcher* dispatcher, const MessageFilter& filter);
  void DisarmWakeUp();

 private:
  PostedQueue() = default;
  bool HasMatchLocked(const MessageFilter& filter) const;
  bool AppendLocked(const MSG& msg);
  void WakeLocked();
  const MSG& At(std::size_t i) const { return ring_[(head_ + i) % kCapacity]; }

  mutable std::mutex mutex_;
  std::array<MSG, kCapacity> ring_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  bool quit_requested_ = false;
  int quit_code_ = 0;
  std::vector<HWND> live_windows_;
  QAbstractEventDispatcher* waiting_ = nullptr;
  // The thread blocked in GetMessage; its own posts need no wake-up, as it
  // looks at the queue before it sleeps again.
  std::thread::id waiting_thread_;
};

}  // namespace win16
