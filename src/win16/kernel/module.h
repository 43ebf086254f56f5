// The stand-in's link between a program's compiled resources and its
// instance handle. Not for the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win16/types.h"

namespace win16 {

struct ResourceDirectory;  // the tables the resource compiler generates

// The resources compiled into this executable from its resource script;
// defined by the generated code.
const ResourceDirectory& ModuleResources();

// The instance handle under which `resources` are found. Calling it twice
// with the same directory gives the same handle.
HINSTANCE RegisterModule(const ResourceDirectory& resources);

}  // namespace win16
