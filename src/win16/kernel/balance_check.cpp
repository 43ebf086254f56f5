/*
 * Counts each broken rule and prints it on stderr with its source position, then aborts if
 * kBalanceFaultAborts is set; otherwise the caller carries on.
 */
#include "win16/kernel/balance_check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace win16 {

namespace {
std::atomic<int> faults = 0;
}

void ReportBalanceFault(const char* call, const char* what, const win16::SourceLocation& where) {
  ++faults;
  std::fprintf(stderr, "%s:%u: %s: %s\n", where.file_name(), static_cast<unsigned>(where.line()),
               call, what);
  if (kBalanceFaultAborts) std::abort();
}

int BalanceFaults() { return faults; }

}  // namespace win16
