// Writes a Script as a C++ source that defines the tables of
// src/win16/kernel/resource_table.h (and resource_templates.h for menus and
// dialogs) and one function returning them.
#pragma once

#include <string>

#include "script.h"

namespace rc {

// `function` is the qualified name of the function to define, e.g.
// "win16::ModuleResources"; `script_name` is only shown in the header line.
std::string EmitTables(const Script& script, const std::string& function,
                       const std::string& script_name);

}  // namespace rc
