#include "win16/kernel/balance_check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace win16 {

namespace {
std::atomic<int> faults = 0;
}

void ReportBalanceFault(const char* file, int line, const char* call, const char* what) {
  ++faults;
  std::fprintf(stderr, "%s:%d: %s: %s\n", file, line, call, what);
  if (kBalanceFaultAborts) std::abort();
}

int BalanceFaults() { return faults; }

}  // namespace win16
