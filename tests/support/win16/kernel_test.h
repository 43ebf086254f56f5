// What tests may change of KERNEL. Not for the program.
#pragma once

#include <optional>
#include <string>

namespace win16::test {

// Makes GetModuleFileName report `path` as the module's file name, as if
// the executable lay there; nullopt to report the real one again. Nothing
// is kept when unset.
void PretendModuleFileName(std::optional<std::string> path);

}  // namespace win16::test
