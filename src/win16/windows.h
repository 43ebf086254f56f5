// The services of the 16-bit Windows stand-in that the program includes:
// USER (windows, messages, dialogs), GDI (bitmaps, device contexts),
// KERNEL (resources, profile files, module), Windows Help, and the entry
// point WinMain. Sound and the joystick: mmsystem.h.
#pragma once

#include "win16/types.h"
#include "win16/user/user.h"
#include "win16/gdi/gdi.h"
#include "win16/kernel/resource.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/kernel.h"
#include "win16/winhelp/winhelp.h"
#include "win16/winmain.h"
