// For stand-in services about to hold the GUI thread for a while (a sound
// played synchronously): what the program drew since the loop last ran is
// normally shown at the loop's next turn, which would then come too late.
// Not for the program.
#pragma once

namespace win16 {

// Paints every changed part of every window surface on the screen now.
// Runs no window procedure and dispatches no message.
void ShowChangedSurfacesNow();

}  // namespace win16
