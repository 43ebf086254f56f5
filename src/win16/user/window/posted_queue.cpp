/*
 * Keeps posted messages in a fixed ring, oldest at head_, with a quit request held beside it as a
 * flag and a code. Posting appends and wakes the waiting thread; the reader takes the oldest
 * message its filter admits, calling ArmWakeUp before it sleeps and DisarmWakeUp afterwards. One
 * mutex guards all of this state, and the methods ending in Locked expect the caller to hold it.
 */
#include "win16/user/window/posted_queue.h"

#include <QAbstractEventDispatcher>
#include <algorithm>

#include "win16/hot.h"

namespace win16 {

WIN16_HOT bool MessageFilter::AdmitsMessage(UINT message) const {
  // Both bounds at 0 mean no range at all; otherwise both ends are included.
  return (min == 0 && max == 0) || (message >= min && message <= max);
}

WIN16_HOT bool MessageFilter::Admits(const MSG& msg) const {
  return (hwnd == nullptr || msg.hwnd == hwnd) && AdmitsMessage(msg.message);
}

WIN16_HOT PostedQueue& PostedQueue::Instance() {
  static PostedQueue queue;
  return queue;
}

WIN16_HOT bool PostedQueue::AppendLocked(const MSG& msg) {
  if (size_ == kCapacity) return false;
  // A message for a window is accepted only between its AddWindow and RemoveWindow; one with a
  // null hwnd belongs to no window and skips the check.
  if (msg.hwnd != nullptr &&
      std::find(live_windows_.begin(), live_windows_.end(), msg.hwnd) == live_windows_.end()) {
    return false;
  }
  ring_[(head_ + size_) % kCapacity] = msg;
  ++size_;
  return true;
}

WIN16_HOT void PostedQueue::WakeLocked() {
  // The thread that armed the wake-up is running if it posts itself, so it needs no wake.
  if (waiting_ != nullptr && waiting_thread_ != std::this_thread::get_id()) waiting_->wakeUp();
}

bool PostedQueue::Post(const MSG& msg) {
  std::lock_guard lock(mutex_);
  if (!AppendLocked(msg)) return false;
  WakeLocked();
  return true;
}

// Overwrites the values of every pending message with the same window and number, and appends
// another only while fewer than cap are pending. With cap 1, the first call appends and a second,
// before any Take, just refreshes that entry. A full ring still counts as success if an entry was
// refreshed.
WIN16_HOT bool PostedQueue::PostLatest(const MSG& msg, int cap) {
  std::lock_guard lock(mutex_);
  int pending = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    MSG& waiting = ring_[(head_ + i) % kCapacity];
    if (waiting.hwnd != msg.hwnd || waiting.message != msg.message) continue;
    waiting.wParam = msg.wParam;
    waiting.lParam = msg.lParam;
    waiting.time = msg.time;
    ++pending;
  }
  if (pending < cap && !AppendLocked(msg)) return pending > 0;
  WakeLocked();
  return true;
}

WIN16_HOT bool PostedQueue::Take(const MessageFilter& filter, MSG* out) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < size_; ++i) {
    if (!filter.Admits(At(i))) continue;
    *out = At(i);
    // Close the gap; messages behind it keep their order.
    for (std::size_t j = i; j > 0; --j) {
      // Moves the messages ahead of the gap back one slot. Taking C from A B C D leaves A A B D,
      // and advancing head_ then gives A B D; taking the oldest moves nothing.
      ring_[(head_ + j) % kCapacity] = ring_[(head_ + j - 1) % kCapacity];
    }
    head_ = (head_ + 1) % kCapacity;
    --size_;
    return true;
  }
  return false;
}

int PostedQueue::Count(HWND hwnd, UINT message) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    if (At(i).hwnd == hwnd && At(i).message == message) ++count;
  }
  return count;
}

void PostedQueue::RequestQuit(int code) {
  std::lock_guard lock(mutex_);
  quit_requested_ = true;
  // A second request before TakeQuit replaces the code of the first.
  quit_code_ = code;
  WakeLocked();
}

WIN16_HOT bool PostedQueue::TakeQuit(const MessageFilter& filter, int* code) {
  std::lock_guard lock(mutex_);
  // A filter that shuts out WM_QUIT leaves the request pending for a later call.
  if (!quit_requested_ || !filter.AdmitsMessage(WM_QUIT)) return false;
  quit_requested_ = false;
  *code = quit_code_;
  return true;
}

void PostedQueue::AddWindow(HWND hwnd) {
  std::lock_guard lock(mutex_);
  live_windows_.push_back(hwnd);
}

void PostedQueue::RemoveWindow(HWND hwnd) {
  std::lock_guard lock(mutex_);
  live_windows_.erase(std::remove(live_windows_.begin(), live_windows_.end(), hwnd),
                      live_windows_.end());
}

WIN16_HOT bool PostedQueue::HasMatchLocked(const MessageFilter& filter) const {
  if (quit_requested_ && filter.AdmitsMessage(WM_QUIT)) return true;
  for (std::size_t i = 0; i < size_; ++i) {
    if (filter.Admits(At(i))) return true;
  }
  return false;
}

WIN16_HOT bool PostedQueue::HasWaiting(const MessageFilter& filter) const {
  std::lock_guard lock(mutex_);
  return HasMatchLocked(filter);
}

WIN16_HOT bool PostedQueue::ArmWakeUp(QAbstractEventDispatcher* dispatcher,
                                      const MessageFilter& filter) {
  std::lock_guard lock(mutex_);
  // Checking and arming under one lock means a post is either seen here or finds waiting_ set;
  // otherwise one slipping in between would wake nobody. False tells the caller not to sleep.
  if (HasMatchLocked(filter)) return false;
  waiting_ = dispatcher;
  waiting_thread_ = std::this_thread::get_id();
  return true;
}

// Once this returns, no post can reach the dispatcher through waiting_ until it is armed again.
WIN16_HOT void PostedQueue::DisarmWakeUp() {
  std::lock_guard lock(mutex_);
  waiting_ = nullptr;
  waiting_thread_ = std::thread::id();
}

}  // namespace win16
