// A resource script as the compiler understood it: what the emitter turns
// into tables. File resources carry their bytes; menus and dialogs their
// parsed form, beside `data`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "win16/kernel/resource_templates.h"

namespace rc {

// A resource name or type: a number, or a string kept as written.
struct Id {
  bool is_number = true;
  uint16_t number = 0;
  std::string text;

  bool operator==(const Id& other) const;  // strings compared without ASCII case
  std::string Describe() const;            // 115, "ControlPanel"
};

struct MenuItem {
  std::string text;                // empty for a separator
  uint16_t id = 0;                 // command id; 0 for popups and separators
  uint16_t flags = 0;              // win16::MenuItemFlags
  std::vector<MenuItem> children;  // a popup's items
};

struct Menu {
  std::vector<MenuItem> items;  // the menu bar's
};

struct DialogItem {
  std::string class_name;  // BUTTON, EDIT, STATIC, ... or a class of the program's
  Id text;                 // a string, or (icon controls) the icon's resource id
  uint16_t id = 0;         // -1 is kept as 65535
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  uint32_t help_id = 0;
};

struct Dialog {
  bool extended = false;  // DIALOGEX
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  uint32_t help_id = 0;
  std::string caption;
  std::string font_name;  // empty without FONT
  uint16_t font_size = 0;
  uint16_t font_weight = 0;
  bool font_italic = false;
  uint8_t font_charset = 0;
  std::optional<Id> menu;
  std::string class_name;  // empty: the dialog manager's own
  std::vector<DialogItem> items;
};

struct Resource {
  Id type;
  Id name;
  uint16_t flags = 0;         // win16::ResourceFlags
  int line = 0;               // where the script defines it
  std::vector<uint8_t> data;  // the bytes that FindResource finds (file resources)
  std::optional<Menu> menu;
  std::optional<Dialog> dialog;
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
