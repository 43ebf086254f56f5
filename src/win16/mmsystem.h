// The multimedia services: joystick capture and wave sound.
#pragma once

#include "win16/mmsystem/joystick/joystick.h"
#include "win16/mmsystem/wave/sound.h"
