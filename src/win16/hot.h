// Marks the functions that run at every poll of the joystick, four times a
// second. The machine sleeps in between, so each poll finds the caches and
// the TLB cold and pays for every page of code it touches: gathered in one
// place (GCC puts hot functions together in .text.hot), the stand-in's part
// of a poll spans a few pages instead of a score.
#pragma once

#define WIN16_HOT [[gnu::hot]]
