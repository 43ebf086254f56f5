// Prints what GetModuleFileName gives this process for a buffer of the
// size given (default 4096): the count, a tab, the text.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "win16/kernel/kernel.h"

int main(int argc, char** argv) {
  const int size = argc > 1 ? std::atoi(argv[1]) : 4096;
  std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
  const int count = GetModuleFileName(nullptr, buffer.data(), size);
  std::printf("%d\t%s\n", count, size > 0 ? buffer.data() : "");
  return 0;
}
