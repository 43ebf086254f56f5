/*
 * Parses a DIALOG or DIALOGEX resource from the token reader into a Dialog. ReadDialog takes the
 * box, then the statements before BEGIN in whatever order they come, settles the style, and reads
 * controls up to END. Each control's keyword is looked up in kControls, whose entry gives
 * ReadControl the class, the base style and the order of the arguments. The helpers share the one
 * Reader and consume tokens as they go, so the order of calls is the grammar. Errors are reported
 * through the reader's Fail and Unexpected.
 */
#include <string>

#include "style_names.h"
#include "template_readers.h"

namespace rc {

namespace {

// Without a STYLE statement a dialog is a bordered popup with a system menu.
constexpr uint32_t kDefaultDialogStyle = kWsPopup | kWsBorder | kWsSysMenu;
// Every control is a visible child of its dialog.
constexpr uint32_t kControlStyle = kWsChild | kWsVisible;

// The only classes a CONTROL statement may name without quotes.
constexpr const char* kClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// How a control statement lays out its arguments.
enum class Form {
  kText,     // text, id, x, y, cx, cy [, style [, exstyle [, help id]]]
  kNoText,   // id, x, y, cx, cy [, style [, exstyle [, help id]]]
  kIcon,     // icon, id, x, y [, cx, cy [, style [, exstyle [, help id]]]]
  kGeneric,  // text, id, class, style, x, y, cx, cy [, exstyle [, help id]]
};

// One control keyword and what it implies. CONTROL has an empty class and no style of its own,
// because its statement supplies both.
struct ControlKind {
  const char* word;
  const char* class_name;
  uint32_t style;  // added to kControlStyle; a given style adds to it, NOT takes away
  Form form;
};

constexpr ControlKind kControls[] = {
    {"LTEXT", "STATIC", 0x0 /*SS_LEFT*/ | kWsGroup, Form::kText},
    {"CTEXT", "STATIC", 0x1 /*SS_CENTER*/ | kWsGroup, Form::kText},
    {"RTEXT", "STATIC", 0x2 /*SS_RIGHT*/ | kWsGroup, Form::kText},
    {"ICON", "STATIC", 0x3 /*SS_ICON*/, Form::kIcon},
    {"PUSHBUTTON", "BUTTON", 0x0 /*BS_PUSHBUTTON*/ | kWsTabStop, Form::kText},
    {"DEFPUSHBUTTON", "BUTTON", 0x1 /*BS_DEFPUSHBUTTON*/ | kWsTabStop, Form::kText},
    {"CHECKBOX", "BUTTON", 0x2 /*BS_CHECKBOX*/ | kWsTabStop, Form::kText},
    {"AUTOCHECKBOX", "BUTTON", 0x3 /*BS_AUTOCHECKBOX*/ | kWsTabStop, Form::kText},
    {"RADIOBUTTON", "BUTTON", 0x4 /*BS_RADIOBUTTON*/, Form::kText},
    {"STATE3", "BUTTON", 0x5 /*BS_3STATE*/ | kWsTabStop, Form::kText},
    {"AUTO3STATE", "BUTTON", 0x6 /*BS_AUTO3STATE*/ | kWsTabStop, Form::kText},
    {"GROUPBOX", "BUTTON", 0x7 /*BS_GROUPBOX*/, Form::kText},
    {"AUTORADIOBUTTON", "BUTTON", 0x9 /*BS_AUTORADIOBUTTON*/, Form::kText},
    {"EDITTEXT", "EDIT", 0x0 /*ES_LEFT*/ | kWsBorder | kWsTabStop, Form::kNoText},
    {"CONTROL", "", 0, Form::kGeneric},
};

// The limits are those of int16_t, so the cast loses nothing.
int16_t ReadCoordinate(Reader& reader, const std::string& what) {
  return static_cast<int16_t>(reader.ReadSigned(what, -32768, 32767));
}

// Starts at x itself, so a comma before the box is the caller's to consume: ReadControl does so,
// while in ReadDialog the box comes first.
void ReadBox(Reader& reader, int16_t* x, int16_t* y, int16_t* cx, int16_t* cy) {
  *x = ReadCoordinate(reader, "x");
  reader.ExpectComma("y");
  *y = ReadCoordinate(reader, "y");
  reader.ExpectComma("width");
  *cx = ReadCoordinate(reader, "width");
  reader.ExpectComma("height");
  *cy = ReadCoordinate(reader, "height");
}

// A predefined class in its canonical spelling, else the name as written.
std::string ClassName(Reader& reader) {
  // A copy, because the text is still needed after Take has moved the reader on.
  Token token = reader.Peek();
  if (token.kind != TokenKind::kIdentifier && token.kind != TokenKind::kString) {
    reader.Unexpected("a control class");
  }
  reader.Take();
  for (const char* name : kClasses) {
    if (SameWord(token.text, name)) return name;
  }
  // A bare word must be one of kClasses, which catches misspellings; a quoted name is accepted as
  // it stands unless it is empty.
  if (token.kind == TokenKind::kIdentifier) {
    reader.Fail(token, "unknown control class '" + token.text + "' (quote a class of your own)");
  }
  if (token.text.empty()) reader.Fail(token, "empty control class");
  return token.text;
}

// A name or number: a menu of the dialog, or the icon of an icon control.
Id ReadReference(Reader& reader, const std::string& what) {
  // A quoted string is a name. A bare word is a name only if it is neither defined nor a block
  // word; a defined one goes to ReadNumber and must fit in 16 bits.
  Id id;
  const Token& token = reader.Peek();
  if (token.kind == TokenKind::kString || (token.kind == TokenKind::kIdentifier &&
                                           !reader.Defined(token.text) && !reader.AtBlockWord())) {
    id.is_number = false;
    id.text = reader.Take().text;
    if (id.text.empty()) reader.Fail(token, "empty " + what);
    return id;
  }
  id.number = static_cast<uint16_t>(reader.ReadNumber(what, 0xFFFF));
  return id;
}

// The optional ", style [, exstyle [, help id]]" tail of a control.
void ReadTail(Reader& reader, DialogItem& item, bool style_allowed, bool extended) {
  // Each part can be given only if the one before it is. Where style_allowed is false the style
  // has already been read, as for CONTROL, so the first comma here leads straight to the extended
  // style.
  if (style_allowed && reader.SkipComma()) {
    // Starts from the style the control already has, so the statement can add to the defaults or
    // remove them with NOT; the extended style starts from nothing.
    item.style = reader.ReadStyle(item.style);
  } else if (style_allowed) {
    return;
  }
  if (!reader.SkipComma()) return;
  item.ex_style = reader.ReadStyle(0);
  // In a plain DIALOG a further comma is left unread, and ReadDialog then meets it where it
  // expects a control or END.
  if (extended && reader.SkipComma()) item.help_id = reader.ReadNumber("help id", 0xFFFFFFFFu);
}

// The keyword has already been consumed, so reading starts at the first argument, which the form
// decides.
DialogItem ReadControl(Reader& reader, const ControlKind& kind, bool extended) {
  DialogItem item;
  item.class_name = kind.class_name;
  item.style = kControlStyle | kind.style;
  // Marked as text up front: kText and kGeneric fill the string in, kNoText leaves it alone, and
  // kIcon replaces the whole value, which may then be a number.
  item.text.is_number = false;
  if (kind.form == Form::kIcon) {
    item.text = ReadReference(reader, "icon name");
    reader.ExpectComma("the control id");
  } else if (kind.form != Form::kNoText) {
    item.text.text = reader.ReadString("the control's text");
    reader.ExpectComma("the control id");
  }
  // Signed and unsigned spellings are both accepted and share 16 bits: -1 is stored as 65535.
  item.id = static_cast<uint16_t>(reader.ReadSigned("control id", -32768, 65535));
  if (kind.form == Form::kGeneric) {
    reader.ExpectComma("the control class");
    item.class_name = ClassName(reader);
    reader.ExpectComma("the control style");
    // Replaces the style set above, but still builds on kControlStyle, so such a control is a
    // visible child unless the statement says NOT.
    item.style = reader.ReadStyle(kControlStyle);
  }
  reader.ExpectComma("x");
  if (kind.form == Form::kIcon) {
    item.x = ReadCoordinate(reader, "x");
    reader.ExpectComma("y");
    item.y = ReadCoordinate(reader, "y");
    // An icon may stop after its position, which leaves cx and cy at their defaults. A style can
    // be given only after both sizes.
    if (!reader.SkipComma()) return item;
    item.cx = ReadCoordinate(reader, "width");
    reader.ExpectComma("height");
    item.cy = ReadCoordinate(reader, "height");
  } else {
    ReadBox(reader, &item.x, &item.y, &item.cx, &item.cy);
  }
  ReadTail(reader, item, kind.form != Form::kGeneric, extended);
  return item;
}

// Weight, italic flag and character set belong to DIALOGEX alone and are optional from the right;
// those left out keep the defaults of Dialog.
void ReadFont(Reader& reader, Dialog& dialog) {
  dialog.font_size = static_cast<uint16_t>(reader.ReadNumber("font size", 0xFFFF));
  reader.ExpectComma("the font name");
  dialog.font_name = reader.ReadString("the font name");
  // ReadDialog takes an empty font name to mean there was no FONT statement, so one must not get
  // through here.
  if (dialog.font_name.empty()) reader.Unexpected("a font name");
  if (!dialog.extended || !reader.SkipComma()) return;
  dialog.font_weight = static_cast<uint16_t>(reader.ReadNumber("font weight", 1000));
  if (!reader.SkipComma()) return;
  dialog.font_italic = reader.ReadNumber("italic flag", 1) != 0;
  if (!reader.SkipComma()) return;
  dialog.font_charset = static_cast<uint8_t>(reader.ReadNumber("character set", 0xFF));
}

}  // namespace

// Reading starts at the box's x, so the caller has consumed everything before it. The line number
// serves only the message about a missing END.
Dialog ReadDialog(Reader& reader, bool extended, int line) {
  const std::string keyword = extended ? "DIALOGEX" : "DIALOG";
  Dialog dialog;
  dialog.extended = extended;
  ReadBox(reader, &dialog.x, &dialog.y, &dialog.cx, &dialog.cy);
  if (extended && reader.SkipComma()) dialog.help_id = reader.ReadNumber("help id", 0xFFFFFFFFu);

  bool has_style = false;
  bool has_caption = false;
  // A repeated statement overwrites the values the earlier one set.
  while (!reader.AtBegin()) {
    Token statement = reader.Peek();
    if (reader.AtWord("STYLE")) {
      reader.Take();
      dialog.style = reader.ReadStyle(0);
      has_style = true;
    } else if (reader.AtWord("EXSTYLE")) {
      reader.Take();
      dialog.ex_style = reader.ReadStyle(0);
    } else if (reader.AtWord("CAPTION")) {
      reader.Take();
      dialog.caption = reader.ReadString("the caption text");
      has_caption = true;
    } else if (reader.AtWord("FONT")) {
      reader.Take();
      ReadFont(reader, dialog);
    } else if (reader.AtWord("MENU")) {
      reader.Take();
      dialog.menu = ReadReference(reader, "menu name");
    } else if (reader.AtWord("CLASS")) {
      reader.Take();
      dialog.class_name = reader.ReadString("the class name");
    } else if (statement.kind == TokenKind::kIdentifier && !reader.AtBlockWord()) {
      reader.Fail(statement, "unknown dialog statement '" + statement.text + "'");
    } else {
      reader.Unexpected("a dialog statement or BEGIN");
    }
  }
  // A flag rather than a test for zero, so that an explicit STYLE 0 is kept. The caption bit is
  // added only to the default style: with a STYLE statement, CAPTION sets the text and nothing
  // more.
  if (!has_style) dialog.style = kDefaultDialogStyle | (has_caption ? kWsCaption : 0);
  // Done after the loop because a STYLE that follows FONT assigns the whole style and would wipe
  // the bit out.
  if (!dialog.font_name.empty()) dialog.style |= kDsSetFont;

  reader.Take();
  while (!reader.AtBlockEnd()) {
    // Tested ahead of the control lookup, so the message can name the unclosed dialog and the line
    // passed in for it.
    if (reader.AtEndOfFile()) {
      reader.Fail(reader.Peek(), "unexpected end of file: " + keyword + " of line " +
                                     std::to_string(line) + " has no END");
    }
    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kControls) {
      if (reader.AtWord(k.word)) kind = &k;
    }
    // The code below dereferences kind, so it relies on Fail and Unexpected not returning.
    if (kind == nullptr) {
      if (reader.Peek().kind == TokenKind::kIdentifier) {
        reader.Fail(reader.Peek(), "unknown control '" + reader.Peek().text + "'");
      }
      reader.Unexpected("a control or END");
    }
    reader.Take();
    // Items keep the order of the statements.
    dialog.items.push_back(ReadControl(reader, *kind, extended));
  }
  reader.Take();
  return dialog;
}

}  // namespace rc
