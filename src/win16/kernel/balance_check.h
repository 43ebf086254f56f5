// One check for the balance rules of the stand-in's services: KERNEL's
// resource handles (a free for every load, an unlock for every lock, no
// use after the free), GDI's objects and contexts (every GetDC released, no
// bitmap deleted while selected, no handle used after it is gone) and
// USER's hold on them. A broken rule is reported on stderr with the file
// and line of the call that broke it, which each checked service takes as
// a defaulted win16::SourceLocation, and counted; debug builds then abort,
// so the fault shows where it happens. Not for the program.
#pragma once

#include "win16/source_location.h"

namespace win16 {

#ifdef NDEBUG
inline constexpr bool kBalanceFaultAborts = false;
#else
inline constexpr bool kBalanceFaultAborts = true;
#endif

// Reports that `call`, made at `where`, broke a rule: `what`.
void ReportBalanceFault(const char* call, const char* what, const win16::SourceLocation& where);

// `condition`; when it is false, the fault is reported first.
inline bool CheckBalance(bool condition, const char* call, const char* what,
                         const win16::SourceLocation& where) {
  if (!condition) ReportBalanceFault(call, what, where);
  return condition;
}

// How many balance faults this process has seen.
int BalanceFaults();

}  // namespace win16
