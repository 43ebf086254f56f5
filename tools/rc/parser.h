// Reads a resource script in the classic syntax into a Script.
//
// Understood: STRINGTABLE blocks; file resources BITMAP, ICON, RCDATA and
// user-defined types (name TYPE [options] "file"); MENU, DIALOG and
// DIALOGEX (template_readers.h); the memory options MOVEABLE FIXED PURE
// IMPURE PRELOAD LOADONCALL DISCARDABLE; "#define NAME number",
// '#include "file"' (a header of #defines the program includes too) and
// "#pragma once"; // and /* */ comments. Names and types are numbers,
// identifiers or strings. Fails with a ScriptError naming the file and line.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "script.h"

namespace rc {

// Reads a file the script refers to; nullopt (with `why` set) when it cannot.
using FileReader = std::function<std::optional<std::vector<uint8_t>>(
    const std::filesystem::path& path, std::string* why)>;

// `folder` is the script's own folder: file names are relative to it, an
// included file's to the file that includes it, and none may leave it.
Script ParseScript(std::string_view source, const std::filesystem::path& folder,
                   const FileReader& read_file);

}  // namespace rc
