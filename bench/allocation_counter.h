// Counts every heap allocation of the process at malloc itself, so Qt's
// containers (which call malloc directly) and operator new are both seen.
// Link allocation_counter.cpp into a benchmark to use it.
#pragma once

namespace bench {

// Allocations made so far by the whole process.
long AllocationCount();

// With THERMEON_BENCH_TRACE_ALLOC=1 in the environment, the next allocation
// after this call prints its stack on stderr, to find where it comes from.
void TraceNextAllocation();

}  // namespace bench
