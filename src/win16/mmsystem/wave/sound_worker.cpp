/*
 * Keeps one thread asleep until a sound lands in the single waiting slot, then plays it outside
 * the lock, so offering or dropping a sound does not wait for playback. The mutex guards the slot
 * and the quit flag. The first call to either free function starts the thread, and destroying the
 * static worker joins it.
 */
#include "win16/mmsystem/wave/sound_worker.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "win16/mmsystem/wave/sound_player.h"

namespace win16 {

namespace {

class SoundWorker {
 public:
  SoundWorker() : thread_([this] { Run(); }) {}
  ~SoundWorker() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
      waiting_.reset();
    }
    wake_.notify_one();
    StopPlayingSounds();
    thread_.join();
  }

  void Offer(OwnedSound sound) {
    {
      std::lock_guard lock(mutex_);
      waiting_ = std::move(sound);
    }
    wake_.notify_one();
  }

  void Drop() {
    std::lock_guard lock(mutex_);
    waiting_.reset();
  }

 private:
  void Run() {
    for (;;) {
      OwnedSound sound;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return quit_ || waiting_.has_value(); });
        if (quit_) return;
        sound = std::move(*waiting_);
        // Moving from the value leaves the optional engaged, so without this reset the next wait
        // would return at once with a moved-from sound.
        waiting_.reset();
      }
      PlayPcm({sound.format, sound.samples.data(), sound.samples.size()}, sound.role);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<OwnedSound> waiting_;
  bool quit_ = false;
  std::thread thread_;  // last: starts once the members it uses exist
};

SoundWorker& Worker() {
  static SoundWorker worker;
  return worker;
}

}  // namespace

void PlayInBackground(OwnedSound sound) { Worker().Offer(std::move(sound)); }

void DropWaitingSound() { Worker().Drop(); }

}  // namespace win16
