// The alert sounds that stand for the system's beeps: the default one a
// single plain note, the exclamation a bright rising two-note chime, the
// hand a low, harsh triple buzz.
#pragma once

#include "win16/mmsystem/wave/sound_worker.h"

namespace win16 {

inline constexpr uint32_t kAlertRate = 22050;  // 16-bit mono

// The samples of the alert for this role (kDefault, kExclamation or kHand).
const OwnedSound& AlertTone(SoundRole role);

}  // namespace win16
