// A resource script as the compiler understood it: what the emitter turns
// into tables. Kinds that grow their own compiled form (menus, dialogs) add
// a member to Resource beside `data`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rc {

// A resource name or type: a number, or a string kept as written.
struct Id {
  bool is_number = true;
  uint16_t number = 0;
  std::string text;

  bool operator==(const Id& other) const;  // strings compared without ASCII case
  std::string Describe() const;            // 115, "ControlPanel"
};

// The memory options, with the same values as the generated tables use.
enum Flags : uint16_t {
  kMoveable = 0x0010,
  kPure = 0x0020,
  kPreload = 0x0040,
  kDiscardable = 0x1000,
};

// Numbered types of the compiler's keywords.
enum Type : uint16_t {
  kBitmap = 2,
  kIcon = 3,
  kMenu = 4,
  kDialog = 5,
  kRcData = 10,
};

struct Resource {
  Id type;
  Id name;
  uint16_t flags = 0;
  int line = 0;               // where the script defines it
  std::vector<uint8_t> data;  // the bytes that FindResource finds
};

struct StringEntry {
  uint16_t id = 0;
  std::string text;
  int line = 0;
};

struct Script {
  std::vector<Resource> resources;            // in script order
  std::vector<StringEntry> strings;           // sorted by id
  std::vector<std::filesystem::path> inputs;  // files the script read, for the depfile
};

}  // namespace rc
