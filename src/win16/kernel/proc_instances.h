// The balance of the program's procedure instances, for tests. Not for the
// program.
#pragma once

namespace win16 {

// Instances made by MakeProcInstance and not yet freed.
int ProcInstancesOutstanding();
// FreeProcInstance calls given something that was no live instance.
int ProcInstanceMisuses();

}  // namespace win16
