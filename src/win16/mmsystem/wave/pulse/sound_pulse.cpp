// The desktop sound server through libpulse-simple: one playback stream per
// sound, written in slices and drained, so the call returns when the server
// reports the last sample played out. A module of its own (sound_modules.cpp),
// so libpulse is mapped only once a sound plays.
#include <pulse/error.h>
#include <pulse/simple.h>

#include "win16/mmsystem/wave/sound_driver.h"
#include "win16/mmsystem/wave/sound_module.h"

namespace win16 {

namespace {

constexpr char kClientName[] = "Thermeon!";
// The stream's buffer target. The server sizes the device's latency from it
// (about half), so a cue starts well within 50 ms; short, too, so that a stop
// is heard at once and the drain at the end waits for little more than the
// device's own latency. The samples come from memory, so it never runs dry.
constexpr uint32_t kBufferMilliseconds = 60;

pa_simple* AsPulse(SoundOutput* out) { return reinterpret_cast<pa_simple*>(out); }

SoundOutput* pulse_Open(const PcmFormat& format, SoundRole role) {
  pa_sample_spec sample_format;
  sample_format.format = format.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
  sample_format.rate = format.rate;
  sample_format.channels = static_cast<uint8_t>(format.channels);
  const uint32_t bytes_per_second = format.rate * format.BlockAlign();

  pa_buffer_attr attr;
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = bytes_per_second * kBufferMilliseconds / 1000;
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(-1);

  int error = 0;
  pa_simple* s = pa_simple_new(nullptr, kClientName, PA_STREAM_PLAYBACK, nullptr,
                               SoundRoleName(role), &sample_format, nullptr, &attr, &error);
  return reinterpret_cast<SoundOutput*>(s);
}

bool pulse_Write(SoundOutput* out, const uint8_t* samples, size_t bytes) {
  int error = 0;
  return pa_simple_write(AsPulse(out), samples, bytes, &error) == 0;
}

bool pulse_Drain(SoundOutput* out) {
  int error = 0;
  return pa_simple_drain(AsPulse(out), &error) == 0;
}

void pulse_Flush(SoundOutput* out) {
  int error = 0;
  pa_simple_flush(AsPulse(out), &error);
}

void pulse_Close(SoundOutput* out) { pa_simple_free(AsPulse(out)); }

constexpr SoundDriver kPulseSoundDriver = {"pulse",     pulse_Open,  pulse_Write,
                                           pulse_Drain, pulse_Flush, pulse_Close};

}  // namespace

}  // namespace win16

// The module's one export; the monitor loads the module at its first sound.
extern "C" const win16::SoundDriver* ThermeonSoundDriver() { return &win16::kPulseSoundDriver; }
