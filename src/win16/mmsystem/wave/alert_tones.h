// The two alert sounds that stand for the system's exclamation and hand
// beeps: a bright rising two-note chime and a low, harsh triple buzz.
#pragma once

#include "win16/mmsystem/wave/sound_worker.h"

namespace win16 {

inline constexpr uint32_t kAlertRate = 22050;  // 16-bit mono

// The samples of the alert for this role (kExclamation or kHand).
const OwnedSound& AlertTone(SoundRole role);

}  // namespace win16
