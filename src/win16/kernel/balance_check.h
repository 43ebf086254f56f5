// A cheap check for the balance rules of GDI and USER: every GetDC
// released, no bitmap deleted while selected, no handle used after it is
// gone. A broken rule is reported on stderr with the caller's file and line
// and counted; debug builds then abort, so the fault shows where it happens.
// Not for the program.
#pragma once

namespace win16 {

#ifdef NDEBUG
inline constexpr bool kBalanceFaultAborts = false;
#else
inline constexpr bool kBalanceFaultAborts = true;
#endif

void ReportBalanceFault(const char* file, int line, const char* call, const char* what);

// How many balance faults this process has seen.
int BalanceFaults();

}  // namespace win16

#define WIN16_EXPECT(condition, call, what) \
  ((condition) ? true : (::win16::ReportBalanceFault(__FILE__, __LINE__, (call), (what)), false))
