// The four wave cues: loaded and locked once at start-up, played from memory
// when the user has chosen wave sounds, released after the message loop.
#pragma once

#include "win16/types.h"

extern HGLOBAL hSound1;  // cue 1, the Level 1 warning; 0 until loaded
extern HGLOBAL hSound2;  // cue 2, the Level 2 alarm
extern HGLOBAL hSound3;  // cue 3, a dialog button's click
extern HGLOBAL hSound4;  // cue 4, the refusal of entered levels
extern LPSTR lpSound1;   // cue 1's locked RIFF WAVE image; null until loaded
extern LPSTR lpSound2;
extern LPSTR lpSound3;
extern LPSTR lpSound4;

// Loads the four "WAVE" resources "SOUND1".."SOUND4" and locks them. Once, at
// start-up, before any place that gives a cue can run with wave sounds on.
void LoadCues(HINSTANCE hInstance);

// Plays cue n (1..4) synchronously when UseWaveFile is 1; otherwise nothing.
void PlayCue(int n);

// Unlocks and frees the four cues; after the message loop has ended.
void FreeCues();
