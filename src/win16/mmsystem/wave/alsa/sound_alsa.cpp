// ALSA's "default" device, for desktops without a sound server. Opened
// without waiting for a busy device, and with ALSA's own error messages
// silenced: where there is no sound card the program stays quiet. A module of
// its own (sound_modules.cpp), so libasound is mapped only once a sound plays.
#include <alsa/asoundlib.h>

#include <mutex>

#include "win16/mmsystem/wave/sound_driver.h"
#include "win16/mmsystem/wave/sound_module.h"

namespace win16 {

namespace {

constexpr char kDevice[] = "default";
constexpr unsigned kLatencyMicroseconds = 100000;

struct AlsaOutput {
  snd_pcm_t* pcm;
  size_t frame_bytes;
};

void alsa_Silence(const char*, int, const char*, int, const char*, ...) {}

AlsaOutput* AsAlsa(SoundOutput* out) { return reinterpret_cast<AlsaOutput*>(out); }

SoundOutput* alsa_Open(const PcmFormat& format, SoundRole) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(alsa_Silence); });

  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, kDevice, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  const snd_pcm_format_t sample_format =
      format.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  if (snd_pcm_nonblock(pcm, 0) < 0 ||
      snd_pcm_set_params(pcm, sample_format, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                         format.rate, 1, kLatencyMicroseconds) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return reinterpret_cast<SoundOutput*>(new AlsaOutput{pcm, format.BlockAlign()});
}

bool alsa_Write(SoundOutput* out, const uint8_t* samples, size_t bytes) {
  AlsaOutput* a = AsAlsa(out);
  snd_pcm_uframes_t frames = bytes / a->frame_bytes;
  while (frames > 0) {
    snd_pcm_sframes_t n = snd_pcm_writei(a->pcm, samples, frames);
    if (n < 0) n = snd_pcm_recover(a->pcm, static_cast<int>(n), 1);
    if (n < 0) return false;
    frames -= static_cast<snd_pcm_uframes_t>(n);
    samples += static_cast<size_t>(n) * a->frame_bytes;
  }
  return true;
}

bool alsa_Drain(SoundOutput* out) { return snd_pcm_drain(AsAlsa(out)->pcm) >= 0; }

void alsa_Flush(SoundOutput* out) { snd_pcm_drop(AsAlsa(out)->pcm); }

void alsa_Close(SoundOutput* out) {
  AlsaOutput* a = AsAlsa(out);
  snd_pcm_close(a->pcm);
  delete a;
}

constexpr SoundDriver kAlsaSoundDriver = {"alsa",     alsa_Open,  alsa_Write,
                                          alsa_Drain, alsa_Flush, alsa_Close};

}  // namespace

}  // namespace win16

// The module's one export; the monitor loads the module at its first sound.
extern "C" const win16::SoundDriver* ThermeonSoundDriver() { return &win16::kAlsaSoundDriver; }
