// Where GetModuleFileName says the module lies: the running executable,
// unless another path has been put in its place, as tests of what lies
// beside the executable do. Internal to the stand-in.
#pragma once

#include <optional>
#include <string>

namespace win16 {

// Makes GetModuleFileName report `path`; nullopt to report the
// executable's own path again.
void ReplaceModulePath(std::optional<std::string> path);

}  // namespace win16
