// The balance of the program's procedure instances, for tests. Not for the
// program.
#pragma once

namespace win16 {

// Instances made by MakeProcInstance and not yet freed. Freeing something
// else is a balance fault (balance_check.h).
int ProcInstancesOutstanding();

}  // namespace win16
