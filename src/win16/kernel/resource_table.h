// The tables the resource compiler (tools/rc) generates from a resource
// script, and that the resource services read. Not for the program.
//
// What each kind of resource holds in `data`:
//   BITMAP       the whole .bmp file, its 14-byte file header included
//   ICON         the whole .ico file (directory and every image)
//   RCDATA and user-defined types (e.g. "WAVE")
//                the file's bytes, unchanged
//   MENU, DIALOG no bytes (`data` null, `size` 0): `menu` or `dialog`
//                points at the compiled form of resource_templates.h
// Strings of STRINGTABLE blocks live in their own table, not as resources.
// All of it is constant data in the executable: never written through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace win16 {

// A resource's name or type: a number (1..65535) or a string. String names
// are kept as written in the script and compared without regard to case.
struct ResourceId {
  uint16_t number;   // meaningful when `text` is null
  const char* text;  // zero-terminated, or null for a numbered id

  bool IsNumber() const { return text == nullptr; }
};

// Memory options from the script. Recorded as given; the stand-in keeps
// every resource in place whatever they say.
enum ResourceFlags : uint16_t {
  kResourceMoveable = 0x0010,
  kResourcePure = 0x0020,
  kResourcePreload = 0x0040,
  kResourceDiscardable = 0x1000,
};

// Numbered types the compiler writes for its own keywords.
enum ResourceType : uint16_t {
  kTypeBitmap = 2,
  kTypeIcon = 3,
  kTypeMenu = 4,
  kTypeDialog = 5,
  kTypeRcData = 10,
};

struct MenuTemplate;
struct DialogTemplate;

struct ResourceEntry {
  ResourceId type;
  ResourceId name;
  uint16_t flags;  // ResourceFlags
  const uint8_t* data;
  size_t size;
  const MenuTemplate* menu;      // MENU resources only
  const DialogTemplate* dialog;  // DIALOG and DIALOGEX resources only
};

struct StringResource {
  uint16_t id;
  const char* text;  // zero-terminated; `length` excludes the terminator
  size_t length;
};

struct ResourceDirectory {
  std::span<const ResourceEntry> entries;
  std::span<const StringResource> strings;  // sorted by id, ids unique
};

}  // namespace win16
