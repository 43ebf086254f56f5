/*
 * Reads the body of a MENU block into a tree of MenuItem values. ReadMenu takes the opening and
 * hands over to ReadItems, which loops until the block's end and calls itself for the contents of
 * a POPUP. Each level consumes its own closing word, so the caller resumes just behind it.
 */
#include <string>

#include "template_readers.h"

namespace rc {

namespace {

using win16::kMenuBarBreak;
using win16::kMenuBreak;
using win16::kMenuChecked;
using win16::kMenuGrayed;
using win16::kMenuHelp;
using win16::kMenuInactive;
using win16::kMenuPopup;
using win16::kMenuSeparator;

struct MenuOption {
  const char* word;
  uint16_t flag;
};
constexpr MenuOption kMenuOptions[] = {
    {"CHECKED", kMenuChecked},   {"GRAYED", kMenuGrayed},         {"HELP", kMenuHelp},
    {"INACTIVE", kMenuInactive}, {"MENUBARBREAK", kMenuBarBreak}, {"MENUBREAK", kMenuBreak},
};

// Items have no terminator, so an identifier after the options may simply begin the next
// statement. This tells that case from a misspelled option.
bool AtStatement(const Reader& reader) {
  return reader.AtWord("MENUITEM") || reader.AtWord("POPUP") || reader.AtBlockWord();
}

// Options after an item's text or id, with or without commas between them.
uint16_t ReadMenuOptions(Reader& reader) {
  uint16_t flags = 0;
  for (;;) {
    bool comma = reader.SkipComma();
    const MenuOption* option = nullptr;
    for (const MenuOption& o : kMenuOptions) {
      if (reader.AtWord(o.word)) option = &o;
    }
    // No option here ends the list. In "GRAYED, CHECKED" the comma is followed by a word and the
    // loop goes on; after "GRAYED," with nothing usable behind it, the dangling comma is an error.
    if (option == nullptr) {
      if (reader.Peek().kind == TokenKind::kIdentifier && !AtStatement(reader)) {
        reader.Fail(reader.Peek(), "unknown menu option '" + reader.Peek().text + "'");
      }
      if (comma) reader.Unexpected("a menu option");
      return flags;
    }
    reader.Take();
    flags |= option->flag;
  }
}

std::vector<MenuItem> ReadItems(Reader& reader, const std::string& block, int block_line) {
  std::vector<MenuItem> items;
  while (!reader.AtBlockEnd()) {
    if (reader.AtEndOfFile()) {
      reader.Fail(reader.Peek(), "unexpected end of file: " + block + " of line " +
                                     std::to_string(block_line) + " has no END");
    }
    MenuItem item;
    // Copied before anything is taken, because a nested block reports a missing END with the line
    // of its POPUP.
    Token keyword = reader.Peek();
    if (reader.AtWord("MENUITEM")) {
      reader.Take();
      if (reader.AtWord("SEPARATOR")) {
        reader.Take();
        item.flags = kMenuSeparator;
      } else {
        item.text = reader.ReadString("the item's text or SEPARATOR");
        reader.ExpectComma("the item's command id");
        item.id = static_cast<uint16_t>(reader.ReadNumber("command id", 0xFFFF));
        item.flags = ReadMenuOptions(reader);
      }
    } else if (reader.AtWord("POPUP")) {
      reader.Take();
      item.text = reader.ReadString("the popup's text");
      item.flags = ReadMenuOptions(reader) | kMenuPopup;
      reader.ExpectBegin("POPUP \"" + item.text + "\"");
      item.children = ReadItems(reader, "POPUP \"" + item.text + "\"", keyword.line);
    } else {
      // Must not return: no token has been consumed, so the loop would otherwise meet the same one
      // forever.
      reader.Unexpected("MENUITEM, POPUP or END");
    }
    items.push_back(std::move(item));
  }
  reader.Take();
  return items;
}

}  // namespace

Menu ReadMenu(Reader& reader, int line) {
  reader.ExpectBegin("MENU");
  Menu menu;
  menu.items = ReadItems(reader, "MENU", line);
  return menu;
}

}  // namespace rc
