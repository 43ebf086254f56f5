// The null driver: accepts every sound and plays nothing, at once. The
// automatic choice ends here when there is no sound device.
#include "win16/mmsystem/wave/sound_driver.h"

namespace win16 {

namespace {

// Outputs carry no state; every open hands out the same token.
struct NullToken {
  char unused;
} null_token;

SoundOutput* null_Open(const PcmFormat&, SoundRole) {
  return reinterpret_cast<SoundOutput*>(&null_token);
}
bool null_Write(SoundOutput*, const uint8_t*, size_t) { return true; }
bool null_Drain(SoundOutput*) { return true; }
void null_Flush(SoundOutput*) {}
void null_Close(SoundOutput*) {}

}  // namespace

extern const SoundDriver kNullSoundDriver = {"null",     null_Open,  null_Write,
                                             null_Drain, null_Flush, null_Close};

}  // namespace win16
