/*
 * Parses the program's resource script on the first request and keeps the result for the rest of
 * the process. Lookups by number and by name build the matching kind of identifier and share one
 * linear search over that parsed script, so the pointers they hand out stay usable until the
 * process exits.
 */
#include "support/program_script.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "parser.h"

namespace program_script {

namespace {

const std::filesystem::path kResourceDir = THERMEON_SOURCE_DIR "/res";

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot open it";
    return std::nullopt;
  }
  return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first match in script order wins, and only numbered types can be asked for.
const rc::Resource* FindId(uint16_t type, const rc::Id& name) {
  for (const rc::Resource& resource : Script().resources) {
    if (resource.type == rc::Id{.is_number = true, .number = type, .text = {}} &&
        resource.name == name)
      return &resource;
  }
  return nullptr;
}

}  // namespace

const rc::Script& Script() {
  // If the initialiser throws, the static stays unset, so the next call reads the script again.
  static const rc::Script script = [] {
    std::string why;
    const std::optional<std::vector<uint8_t>> text = ReadBytes(kResourceDir / "thermeon.rc", &why);
    if (!text) throw std::runtime_error("res/thermeon.rc: " + why);
    return rc::ParseScript(std::string(text->begin(), text->end()), kResourceDir, ReadBytes);
  }();
  return script;
}

const rc::Resource* Find(uint16_t type, uint16_t number) {
  return FindId(type, rc::Id{.is_number = true, .number = number, .text = {}});
}

const rc::Resource* Find(uint16_t type, const std::string& name) {
  return FindId(type, rc::Id{.is_number = false, .number = 0, .text = name});
}

}  // namespace program_script
