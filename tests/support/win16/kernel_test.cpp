// Implements what tests may change of KERNEL (kernel_test.h).
#include "support/win16/kernel_test.h"

#include <utility>

#include "win16/kernel/module_path.h"

void win16::test::PretendModuleFileName(std::optional<std::string> path) {
  ReplaceModulePath(std::move(path));
}
