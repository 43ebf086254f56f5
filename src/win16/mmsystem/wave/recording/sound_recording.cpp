// The recording driver: a device that plays nothing and remembers every
// sound. At the real-time pace it takes samples as a device with a short
// buffer would, so a blocking play holds its caller for the sound's length.
#include "win16/mmsystem/wave/recording/sound_recording.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace win16 {

namespace {

using Clock = std::chrono::steady_clock;

// How far ahead of the play position the emulated device accepts samples.
constexpr auto kDeviceBuffer = std::chrono::milliseconds(50);

// Shared by the threads that play sounds and the test that collects them. The mutex guards the
// list and the pace, and the condition variable signals that the list has grown.
struct RecordingState {
  std::mutex mutex;
  std::condition_variable finished_changed;
  std::vector<RecordedSound> finished;
  RecordingPace pace = RecordingPace::kRealTime;
};

RecordingState& State() {
  static RecordingState* state = new RecordingState;  // outlives every thread's last sound
  return *state;
}

// One sound being played, owned by its output from open to close. The pace is copied at open, so a
// change of pace never affects a sound already under way.
struct RecordingOutput {
  RecordedSound sound;
  RecordingPace pace;
};

RecordingOutput* AsRecording(SoundOutput* out) { return reinterpret_cast<RecordingOutput*>(out); }

// When the device will have played everything written so far.
Clock::time_point PlayedBy(const RecordingOutput& r) {
  // Counted from the opening, not from the latest write, so pauses between writes do not push the
  // end back.
  return r.sound.opened + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(r.sound.Seconds()));
}

// Does nothing when the variable is unset or empty or the file cannot be opened. Closing the file
// after each sound flushes its line for a reader in another process.
void AppendToLog(const RecordedSound& s) {
  const char* path = std::getenv("THERMEON_SOUND_LOG");
  if (path == nullptr || *path == '\0') return;
  if (FILE* f = std::fopen(path, "a")) {
    const double held = std::chrono::duration<double>(s.Held()).count();
    std::fprintf(f, "%s rate=%u channels=%u bits=%u bytes=%zu seconds=%.4f held=%.4f%s\n",
                 SoundRoleName(s.role), s.format.rate, s.format.channels, s.format.bits,
                 s.samples.size(), s.Seconds(), held, s.stopped ? " stopped" : "");
    std::fclose(f);
  }
}

SoundOutput* recording_Open(const PcmFormat& format, SoundRole role) {
  auto* r = new RecordingOutput;
  r->sound.role = role;
  r->sound.format = format;
  r->sound.opened = Clock::now();
  std::lock_guard lock(State().mutex);
  r->pace = State().pace;
  return reinterpret_cast<SoundOutput*>(r);
}

bool recording_Write(SoundOutput* out, const uint8_t* samples, size_t bytes) {
  RecordingOutput* r = AsRecording(out);
  r->sound.samples.insert(r->sound.samples.end(), samples, samples + bytes);
  if (r->pace == RecordingPace::kRealTime) {
    // A single 200 ms write returns about 150 ms after the opening. For a sound under 50 ms the
    // moment has already passed, so there is no wait.
    std::this_thread::sleep_until(PlayedBy(*r) - kDeviceBuffer);
  }
  return true;
}

// Waits out the last stretch that writing left in the emulated buffer, which brings the hold up to
// the sound's full length.
bool recording_Drain(SoundOutput* out) {
  RecordingOutput* r = AsRecording(out);
  if (r->pace == RecordingPace::kRealTime) {
    std::this_thread::sleep_until(PlayedBy(*r));
  }
  return true;
}

// Only marks the sound: samples already written stay in the record and still count in its length.
void recording_Flush(SoundOutput* out) { AsRecording(out)->sound.stopped = true; }

void recording_Close(SoundOutput* out) {
  RecordingOutput* r = AsRecording(out);
  // Taken before the log and the lock, so neither adds to the held time.
  r->sound.closed = Clock::now();
  // Must come before the move below, which takes the samples away. It also means that the log line
  // has been attempted before a waiting test sees the sound.
  AppendToLog(r->sound);
  {
    std::lock_guard lock(State().mutex);
    State().finished.push_back(std::move(r->sound));
  }
  State().finished_changed.notify_all();
  delete r;
}

}  // namespace

// A const object at namespace scope is private to its source file unless declared extern.
extern const SoundDriver kRecordingSoundDriver = {"recording",     recording_Open,
                                                  recording_Write, recording_Drain,
                                                  recording_Flush, recording_Close};

double RecordedSound::Seconds() const {
  return PcmSound{format, samples.data(), samples.size()}.Seconds();
}

void StartSoundRecording(RecordingPace pace) {
  {
    std::lock_guard lock(State().mutex);
    State().pace = pace;
    // Forgets closed sounds only; one still open joins the new list when it closes.
    State().finished.clear();
  }
  SelectSoundDriver("recording");
}

void StopSoundRecording() { SelectSoundDriver(nullptr); }

std::vector<RecordedSound> TakeRecordedSounds() {
  std::lock_guard lock(State().mutex);
  std::vector<RecordedSound> taken;
  // The swap empties the shared list under the lock, so each sound is handed out once.
  taken.swap(State().finished);
  return taken;
}

// Counts sounds not yet taken: after a take of two, waiting for one needs a third. Returns at once
// if enough are already there.
bool WaitForRecordedSounds(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(State().mutex);
  return State().finished_changed.wait_for(lock, timeout,
                                           [&] { return State().finished.size() >= count; });
}

}  // namespace win16
