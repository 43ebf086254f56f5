#include "win16/mmsystem/wave/sound_player.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace win16 {

namespace {

// The player looks for a stop between slices of this length, so a stop takes
// effect within about a slice plus the device's buffer.
constexpr uint32_t kSlicesPerSecond = 50;

std::atomic<uint64_t> stop_generation{0};

}  // namespace

bool PlayPcm(const PcmSound& sound, SoundRole role) {
  const uint64_t generation = stop_generation.load();
  const SoundDriver* driver = nullptr;
  SoundOutput* out = OpenSoundOutput(sound.format, role, &driver);

  const size_t align = sound.format.BlockAlign();
  const size_t slice = std::max<size_t>(1, sound.format.rate / kSlicesPerSecond) * align;
  auto running = [&] { return stop_generation.load() == generation; };
  bool ok = true;
  for (size_t at = 0; ok && at < sound.bytes; at += slice) {
    ok = running() && driver->write(out, sound.samples + at, std::min(slice, sound.bytes - at));
  }
  ok = ok && running() && driver->drain(out);
  if (!ok) driver->flush(out);
  driver->close(out);
  return ok;
}

void StopPlayingSounds() { stop_generation.fetch_add(1); }

}  // namespace win16
