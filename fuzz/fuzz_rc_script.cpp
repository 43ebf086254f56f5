// Fuzz target: the resource compiler's reader and table writer on any
// script. Every file the script names reads as a small valid image, and
// every header it includes as one #define, so the fuzzer reaches past file
// checks; only ScriptError may come out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "emitter.h"
#include "parser.h"
#include "script_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read_file = [](const std::filesystem::path& path,
                      std::string*) -> std::optional<std::vector<uint8_t>> {
    std::string extension = path.extension().string();
    if (extension == ".bmp") return std::vector<uint8_t>{'B', 'M', 0, 1};
    if (extension == ".ico") return std::vector<uint8_t>{0, 0, 1, 0, 1, 0};
    if (extension == ".h") {
      const std::string text = "#pragma once\n#define IDC_FUZZ 7\n";
      return std::vector<uint8_t>(text.begin(), text.end());
    }
    return std::vector<uint8_t>{'R', 'I', 'F', 'F'};
  };
  try {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rc::Script script = rc::ParseScript(text, "/fuzz", read_file);
    rc::EmitTables(script, "fuzz::Tables", "fuzz.rc");
  } catch (const rc::ScriptError&) {
  }
  return 0;
}
