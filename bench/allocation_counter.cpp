/*
 * Defines malloc and its relatives in the program itself, so calls to them land here, add one to a
 * shared atomic total and go on to glibc's __libc_ functions. The blocks come from glibc's own
 * heap, so its free, which is not replaced here, can take them.
 */
#include "allocation_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_trace{false};

void TraceOnce() {
  // The exchange clears the flag before the stack is walked: backtrace may itself allocate, and
  // that nested call must find false here or it would recurse.
  if (!g_trace.exchange(false)) return;
  void* frames[32];
  const int depth = backtrace(frames, 32);
  static const char kHeader[] = "allocation traced:\n";
  (void)!write(2, kHeader, sizeof kHeader - 1);
  // Writes straight to the descriptor; backtrace_symbols would malloc its result.
  backtrace_symbols_fd(frames, depth, 2);
}

void CountAllocation() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  TraceOnce();
}

}  // namespace

namespace bench {

long AllocationCount() { return g_allocations.load(); }

void TraceNextAllocation() {
  const char* trace = std::getenv("THERMEON_BENCH_TRACE_ALLOC");
  if (trace != nullptr && trace[0] == '1') g_trace = true;
}

}  // namespace bench

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
  CountAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  CountAllocation();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  CountAllocation();
  return __libc_memalign(alignment, size);
}
// Counted once, inside memalign.
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** p, size_t alignment, size_t size) {
  *p = memalign(alignment, size);
  return *p != nullptr ? 0 : ENOMEM;
}
}
