// The compiled form of MENU and DIALOG / DIALOGEX resources, as the
// resource compiler (tools/rc) writes them into the generated tables and
// the stand-in's menu and dialog managers read them. Not for the program.
//
// Texts are zero-terminated and kept byte for byte from the script ('&'
// marks a mnemonic, as written). Styles are the platform's bit values
// (WS_*, DS_*, BS_*, SS_*, ES_* of user.h and the original platform).
// Coordinates and sizes are dialog units.
#pragma once

#include <cstdint>
#include <span>

#include "win16/kernel/resource_table.h"

namespace win16 {

// Menus ----------------------------------------------------------------

enum MenuItemFlags : uint16_t {
  kMenuGrayed = 0x0001,     // GRAYED: shown grey and disabled
  kMenuInactive = 0x0002,   // INACTIVE: disabled, drawn normally
  kMenuChecked = 0x0008,    // CHECKED
  kMenuPopup = 0x0010,      // POPUP: `popup` holds its items
  kMenuBarBreak = 0x0020,   // MENUBARBREAK
  kMenuBreak = 0x0040,      // MENUBREAK
  kMenuSeparator = 0x0800,  // MENUITEM SEPARATOR: no text, no id
  kMenuHelp = 0x4000,       // HELP: this popup and those after it sit at the bar's right end
};

struct MenuItemTemplate {
  const char* text;                         // "" for a separator
  uint16_t id;                              // the WM_COMMAND id; 0 for popups and separators
  uint16_t flags;                           // MenuItemFlags
  std::span<const MenuItemTemplate> popup;  // a popup's items, in order
};

struct MenuTemplate {
  std::span<const MenuItemTemplate> items;  // the menu bar's items, left to right
};

// Dialogs --------------------------------------------------------------

// One control, in template order (which is the tab order).
//
// The statements and what they give (every control also has WS_CHILD |
// WS_VISIBLE; a style written in the script adds to these, "NOT x" takes
// x away):
//   LTEXT, CTEXT, RTEXT      "STATIC", SS_LEFT / SS_CENTER / SS_RIGHT | WS_GROUP
//   ICON                     "STATIC", SS_ICON; `text` names the icon resource
//   PUSHBUTTON, DEFPUSHBUTTON "BUTTON", BS_PUSHBUTTON / BS_DEFPUSHBUTTON | WS_TABSTOP
//   CHECKBOX, AUTOCHECKBOX, STATE3, AUTO3STATE
//                            "BUTTON", BS_... | WS_TABSTOP
//   RADIOBUTTON, AUTORADIOBUTTON, GROUPBOX
//                            "BUTTON", BS_RADIOBUTTON / BS_AUTORADIOBUTTON / BS_GROUPBOX
//   EDITTEXT                 "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, no text
//   CONTROL                  the class and style as written
struct DialogItemTemplate {
  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" (in this
  // spelling whatever the script's), or a class of the program's as written.
  const char* class_name;
  // The control's text (text.text, maybe ""); an ICON control's may instead
  // be a numbered icon resource (text.IsNumber()).
  ResourceId text;
  uint16_t id;  // -1 in the script is 65535
  int16_t x, y, cx, cy;
  uint32_t style;
  uint32_t ex_style;
  uint32_t help_id;  // DIALOGEX only
};

struct DialogTemplate {
  bool extended;  // written as DIALOGEX
  int16_t x, y, cx, cy;
  // As written in STYLE; without STYLE, WS_POPUP | WS_BORDER | WS_SYSMENU,
  // plus WS_CAPTION with a CAPTION. FONT always adds DS_SETFONT.
  uint32_t style;
  uint32_t ex_style;
  uint32_t help_id;
  const char* caption;    // "" without CAPTION
  const char* font_name;  // null without FONT
  uint16_t font_size;     // points
  uint16_t font_weight;   // DIALOGEX only; 0 otherwise
  bool font_italic;
  uint8_t font_charset;
  ResourceId menu;         // number 0 (and no text) when the dialog has none
  const char* class_name;  // null: the dialog manager's own class
  std::span<const DialogItemTemplate> items;
};

}  // namespace win16
