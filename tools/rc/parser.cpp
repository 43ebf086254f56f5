/*
 * Parses a resource script into a Script. Parser::Run looks at the next token of the shared Reader
 * and sends control to a directive, a string table or a resource; the last is the fallback, as a
 * resource opens with a free name. Handlers consume their whole statement and append to script_,
 * while named files arrive through the caller's FileReader and are noted as inputs. Menu and
 * dialog bodies are left to ReadMenu and ReadDialog, which advance the same Reader. The code
 * relies on Fail and Unexpected not returning.
 */
#include "parser.h"

#include <algorithm>
#include <span>
#include <string>

#include "reader.h"
#include "template_readers.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kMoveable = win16::kResourceMoveable;
constexpr uint16_t kPure = win16::kResourcePure;
constexpr uint16_t kPreload = win16::kResourcePreload;
constexpr uint16_t kDiscardable = win16::kResourceDiscardable;
constexpr uint16_t kDefaultFlags = kMoveable | kPure;

// A memory option and what it does to the flags.
struct Option {
  const char* word;
  uint16_t set;
  uint16_t clear;
};
// FIXED also drops the discardable bit and DISCARDABLE also sets the moveable one, so the two bits
// cannot contradict each other after either word.
constexpr Option kOptions[] = {
    {"MOVEABLE", kMoveable, 0},
    {"FIXED", 0, kMoveable | kDiscardable},
    {"PURE", kPure, 0},
    {"IMPURE", 0, kPure},
    {"PRELOAD", kPreload, 0},
    {"LOADONCALL", 0, kPreload},
    {"DISCARDABLE", kDiscardable | kMoveable, 0},
};

// Resource kinds of the classic syntax that this compiler does not build.
constexpr const char* kUnsupportedKinds[] = {
    "ACCELERATORS", "CURSOR",  "FONT",     "FONTDIR",    "MESSAGETABLE", "VERSIONINFO",
    "MENUEX",       "TOOLBAR", "HTML",     "VXD",        "PLUGPLAY",     "ANICURSOR",
    "ANIICON",      "DLGINIT", "MANIFEST", "DLGINCLUDE",
};

// Looks at the two signature bytes and nothing else; the rest of the header goes unchecked. The
// size test comes first so that an empty file is not indexed.
bool IsBmp(const std::vector<uint8_t>& data) {
  return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

// An icon file opens with a zero word, type 1 and at least one image.
bool IsIco(const std::vector<uint8_t>& data) {
  // The three words are little-endian, so type 1 is the bytes 1, 0, and the image count is nonzero
  // if either of its bytes is.
  return data.size() >= 6 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0 &&
         (data[4] != 0 || data[5] != 0);
}

// Good for one Run, which moves the result out of script_.
class Parser {
 public:
  Parser(std::string_view source, const fs::path& folder, const FileReader& read_file)
      : reader_(source), folder_(folder), read_file_(read_file) {}

  Script Run() {
    while (!reader_.AtEndOfFile()) {
      if (reader_.Peek().kind == TokenKind::kHash) {
        ParseDirective();
      } else if (reader_.AtWord("STRINGTABLE")) {
        ParseStringTable();
      } else {
        ParseResource();
      }
    }
    // std::sort may reorder equal elements, but ParseStringTable refuses duplicate ids, so the
    // result does not depend on the order in the script.
    std::sort(script_.strings.begin(), script_.strings.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    // A member is not moved implicitly on return; without std::move the whole script, file data
    // included, would be copied.
    return std::move(script_);
  }

 private:
  // A resource kind the compiler knows by keyword: its type and how its
  // body is read.
  struct Kind {
    const char* word;
    uint16_t type;
    // Starting flags, which the memory options in the script then modify.
    uint16_t flags;
    void (Parser::*read_body)(Resource&);
  };
  // The table sits in a function because member function bodies see the complete class, including
  // readers declared further down. Being static, it outlives the call, so the returned span stays
  // valid.
  static std::span<const Kind> Kinds() {
    static constexpr Kind kinds[] = {
        {"BITMAP", win16::kTypeBitmap, kDefaultFlags | kDiscardable, &Parser::ReadBitmapFile},
        {"ICON", win16::kTypeIcon, kDefaultFlags | kDiscardable, &Parser::ReadIconFile},
        {"RCDATA", win16::kTypeRcData, kDefaultFlags, &Parser::ReadPlainFile},
        {"MENU", win16::kTypeMenu, kDefaultFlags | kDiscardable, &Parser::ReadMenuBody},
        {"DIALOG", win16::kTypeDialog, kDefaultFlags | kDiscardable, &Parser::ReadDialogBody},
        {"DIALOGEX", win16::kTypeDialog, kDefaultFlags | kDiscardable, &Parser::ReadDialogExBody},
    };
    return kinds;
  }

  const Token& Peek() const { return reader_.Peek(); }

  // One directive on one line: "#define NAME number", "#include "file""
  // or "#pragma once"; others are refused.
  void ParseDirective() {
    Token hash = reader_.Take();
    // True while the next token still belongs to the directive. The file is compared too, since
    // tokens from two files can carry the same line number.
    auto on_line = [&] {
      return !reader_.AtEndOfFile() && Peek().line == hash.line && Peek().file == hash.file;
    };
    if (Peek().kind != TokenKind::kIdentifier || !on_line()) {
      reader_.Fail(hash, "expected a directive name after '#'");
    }
    Token directive = reader_.Take();
    if (directive.text == "define") {
      if (Peek().kind != TokenKind::kIdentifier || !on_line()) {
        reader_.Fail(directive, "expected a name after #define");
      }
      Token name = reader_.Take();
      // One number token is all that is accepted: "#define X -1" fails here because '-' is
      // punctuation.
      if (Peek().kind != TokenKind::kNumber || !on_line()) {
        reader_.Fail(name, "expected a number after #define " + name.text);
      }
      Token value = reader_.Take();
      if (on_line()) {
        reader_.Fail(Peek(), "unexpected " + Describe(Peek()) + " after #define " + name.text);
      }
      reader_.Define(name, value.number);
    } else if (directive.text == "include") {
      if (reader_.AtPunct('<') && on_line()) {
        reader_.Fail(directive, "#include <...> is not supported: name the file in quotes");
      }
      if (Peek().kind != TokenKind::kString || !on_line()) {
        reader_.Fail(directive, "expected a quoted file name after #include");
      }
      Token file = reader_.Take();
      // Checked before Include, while the next token still tells what follows the name on this
      // line.
      if (on_line()) reader_.Fail(Peek(), "unexpected " + Describe(Peek()) + " after #include");
      Include(file);
    } else if (directive.text == "pragma") {
      // Every file is read once anyway.
      if (!reader_.AtWord("once") || !on_line()) {
        reader_.Fail(directive, "#pragma is supported only as #pragma once");
      }
      reader_.Take();
      if (on_line()) reader_.Fail(Peek(), "unexpected " + Describe(Peek()) + " after #pragma once");
    } else {
      reader_.Fail(directive, "unknown directive '#" + directive.text + "'");
    }
  }

  // A file name as the script gives it, relative to `base` (a folder
  // relative to the script's), checked to stay inside the script's folder;
  // the result is relative to that folder.
  fs::path ResolveName(const Token& file, const fs::path& base) {
    std::string spelling = file.text;
    // Backslashes become slashes so that names like "res\app.ico" also work where a backslash is
    // an ordinary character.
    std::replace(spelling.begin(), spelling.end(), '\\', '/');
    fs::path relative(spelling);
    if (spelling.empty()) reader_.Fail(file, "empty file name");
    // The colon test catches "C:app.ico", which is_absolute does not report as absolute: on
    // Windows it is relative to the drive's current folder, elsewhere just an odd name.
    if (relative.is_absolute() || (spelling.size() > 1 && spelling[1] == ':')) {
      reader_.Fail(file, "absolute file name \"" + file.text +
                             "\": give a name relative to the script's folder");
    }
    // Normalizing a relative path leaves any remaining ".." at the front, so testing the first
    // part is enough. With base "ui", "../a.bmp" becomes "a.bmp" and passes, while "../../a.bmp"
    // becomes "../a.bmp" and is refused. This works on the text alone; links on disk are not
    // followed.
    fs::path normal = (base / relative).lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
      reader_.Fail(file, "file name \"" + file.text + "\" leaves the script's folder");
    }
    return normal;
  }

  // The bytes of a file the script names, or an error on its token.
  std::vector<uint8_t> ReadNamedFile(const Token& file, const fs::path& relative) {
    fs::path full = folder_ / relative;
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = read_file_(full, &why);
    if (!bytes) reader_.Fail(file, "cannot read \"" + file.text + "\": " + why);
    // Two resources may name the same file. It is read for both but listed once, and main writes
    // this list to the depfile.
    if (std::find(script_.inputs.begin(), script_.inputs.end(), full) == script_.inputs.end()) {
      script_.inputs.push_back(full);
    }
    return std::move(*bytes);
  }

  // An included file is looked for beside the file that includes it, and
  // read once however often it is included.
  void Include(const Token& file) {
    // The folder comes from the file the token was read in: an include of "ids.h" inside
    // "ui/menus.rc" means "ui/ids.h".
    fs::path beside = fs::path(reader_.FileOf(file)).parent_path();
    fs::path relative = ResolveName(file, beside);
    if (std::find(included_.begin(), included_.end(), relative) != included_.end()) return;
    // Recorded before the file's text is handed to the reader, so included files that name each
    // other do not loop. Paths are normalized, so "a.h" and "./a.h" count as one file.
    included_.push_back(relative);
    std::vector<uint8_t> bytes = ReadNamedFile(file, relative);
    reader_.Include(relative.generic_string(), std::string(bytes.begin(), bytes.end()));
  }

  // A resource's name or type: a number or #defined name (1..65535), or an
  // identifier or string naming it by text.
  Id ReadId(const std::string& what) {
    Token token = Peek();
    Id id;
    if (token.kind == TokenKind::kString && !token.text.empty()) {
      id.is_number = false;
      id.text = reader_.Take().text;
    } else if (token.kind == TokenKind::kIdentifier && !reader_.Defined(token.text) &&
               !reader_.AtBlockWord()) {
      id.is_number = false;
      id.text = reader_.Take().text;
    } else {
      // Asks for the full 32-bit range so that the check below words the error for both ends; 0
      // and 70000 get the same message. The id is left numeric, which relies on Id starting out
      // that way.
      uint32_t value = reader_.ReadNumber(what, 0xFFFFFFFFu);
      if (value < 1 || value > 0xFFFF) {
        reader_.Fail(token, what + " " + std::to_string(value) + " is out of range (1 to 65535)");
      }
      id.number = static_cast<uint16_t>(value);
    }
    return id;
  }

  // Applies options from left to right, each clearing its bits before setting others, so later
  // words win. A bitmap starts moveable, pure and discardable; FIXED leaves it pure, and a
  // following DISCARDABLE makes it moveable and discardable again. Stops without error at the
  // first word that is not an option, leaving it to the caller.
  uint16_t ReadOptions(uint16_t flags) {
    for (;;) {
      const Option* option = nullptr;
      for (const Option& o : kOptions) {
        if (reader_.AtWord(o.word)) option = &o;
      }
      if (option == nullptr) return flags;
      reader_.Take();
      flags = static_cast<uint16_t>((flags & ~option->clear) | option->set);
    }
  }

  void ParseStringTable() {
    Token keyword = reader_.Take();
    ReadOptions(kDefaultFlags | kDiscardable);  // accepted; strings are always in memory here
    reader_.ExpectBegin("STRINGTABLE");
    while (!reader_.AtBlockEnd()) {
      if (reader_.AtEndOfFile()) {
        reader_.Fail(Peek(), "unexpected end of file: STRINGTABLE of line " +
                                 std::to_string(keyword.line) + " has no END");
      }
      // Copied so that a duplicate can be reported at the id after the text has been read. Names
      // pass this test too, and ReadNumber has to resolve them.
      Token id_token = Peek();
      if (id_token.kind != TokenKind::kNumber && id_token.kind != TokenKind::kIdentifier) {
        reader_.Unexpected("a string id or END");
      }
      auto id = static_cast<uint16_t>(reader_.ReadNumber("string id", 0xFFFF));
      reader_.SkipComma();
      std::string text = reader_.ReadString("a quoted string for string id " + std::to_string(id));
      // Strings of all tables share one list, so an id repeated in a later STRINGTABLE is caught
      // as well. The scan is linear for each string.
      for (const StringEntry& s : script_.strings) {
        if (s.id == id) {
          reader_.Fail(id_token, "duplicate string id " + std::to_string(id) +
                                     " (first defined at line " + std::to_string(s.line) + ")");
        }
      }
      script_.strings.push_back({id, text, id_token.line});
    }
    reader_.Take();
  }

  void ParseResource() {
    // A copy, since the later errors about this resource should point at its name, long after the
    // token has been consumed.
    Token name_token = Peek();
    if (reader_.AtBlockWord() || name_token.kind == TokenKind::kPunct) {
      reader_.Fail(name_token, "unexpected " + Describe(name_token) + " outside a block");
    }
    Resource resource;
    resource.line = name_token.line;
    resource.name = ReadId("resource name");

    Token type_token = Peek();
    std::string after_name = "a resource type after " + Describe(name_token);
    if (type_token.kind == TokenKind::kIdentifier) {
      // Has to come before the fallback at the end, which would take a word such as CURSOR for a
      // custom type and embed the file as it is.
      for (const char* word : kUnsupportedKinds) {
        if (reader_.AtWord(word)) {
          reader_.Fail(type_token, "unsupported resource kind '" + type_token.text + "'");
        }
      }
      // Catches a name with its type left out, where the next statement or a block word follows
      // directly.
      if (reader_.AtWord("STRINGTABLE") || reader_.AtBlockWord()) reader_.Unexpected(after_name);
      for (const Kind& kind : Kinds()) {
        if (reader_.AtWord(kind.word)) {
          reader_.Take();
          resource.type.number = kind.type;
          resource.flags = ReadOptions(kind.flags);
          (this->*kind.read_body)(resource);
          // Added after the body has been read, so a duplicate is reported only once its own
          // contents have parsed.
          Add(std::move(resource), name_token);
          return;
        }
      }
    }
    if (type_token.kind != TokenKind::kIdentifier && type_token.kind != TokenKind::kNumber &&
        type_token.kind != TokenKind::kString) {
      reader_.Unexpected(after_name);
    }
    // Reached for types given as a number or string, and for words that are not in Kinds(). A word
    // becomes a custom type named by its text, unless a #define gives it a number.
    resource.type = ReadId("resource type");
    resource.flags = ReadOptions(kDefaultFlags);
    ReadPlainFile(resource);
    Add(std::move(resource), name_token);
  }

  // The quoted file name that ends a file resource, resolved and read.
  Token ReadFile(Resource& resource) {
    if (reader_.AtBegin()) {
      reader_.Fail(Peek(), "inline resource data is not supported: name a file");
    }
    // ReadOptions stopped at this word, so it is neither a memory option nor a file name; a
    // misspelled option ends up here.
    if (Peek().kind == TokenKind::kIdentifier) {
      reader_.Fail(Peek(), "unknown keyword '" + Peek().text + "'");
    }
    if (Peek().kind != TokenKind::kString) reader_.Unexpected("a quoted file name");
    Token file = reader_.Take();
    // The empty base makes the name relative to the script's folder even when the statement stands
    // in an included file, unlike the names in #include.
    resource.data = ReadNamedFile(file, ResolveName(file, {}));
    // Returned so that the format checks can point their error at the file name.
    return file;
  }

  void ReadPlainFile(Resource& resource) { ReadFile(resource); }

  void ReadBitmapFile(Resource& resource) {
    Token file = ReadFile(resource);
    if (!IsBmp(resource.data)) reader_.Fail(file, "\"" + file.text + "\" is not a BMP file");
  }

  void ReadIconFile(Resource& resource) {
    Token file = ReadFile(resource);
    if (!IsIco(resource.data)) reader_.Fail(file, "\"" + file.text + "\" is not an ICO file");
  }

  void ReadMenuBody(Resource& resource) { resource.menu = ReadMenu(reader_, resource.line); }
  void ReadDialogBody(Resource& resource) {
    resource.dialog = ReadDialog(reader_, false, resource.line);
  }
  void ReadDialogExBody(Resource& resource) {
    resource.dialog = ReadDialog(reader_, true, resource.line);
  }

  void Add(Resource resource, const Token& name_token) {
    for (const Resource& other : script_.resources) {
      // Both parts must match: a MENU 1 and a DIALOG 1 may coexist, while a DIALOG 1 and a
      // DIALOGEX 1 collide because they share a type.
      if (other.type == resource.type && other.name == resource.name) {
        reader_.Fail(name_token, "duplicate resource " + TypeName(resource.type) + " " +
                                     resource.name.Describe() + " (first defined at line " +
                                     std::to_string(other.line) + ")");
      }
    }
    script_.resources.push_back(std::move(resource));
  }

  static std::string TypeName(const Id& type) {
    if (type.is_number) {
      for (const Kind& kind : Kinds()) {
        // The first match wins, so a DIALOGEX resource is called DIALOG in messages.
        if (kind.type == type.number) return kind.word;
      }
    }
    return type.Describe();
  }

  Reader reader_;
  fs::path folder_;
  // A reference, so the caller's reader must outlive the Parser; ParseScript ensures this by
  // finishing the run within its own call.
  const FileReader& read_file_;
  Script script_;
  std::vector<fs::path> included_;  // relative to folder_
};

}  // namespace

bool Id::operator==(const Id& other) const {
  // A number and a text never match, even if the text spells the number: 1 and "1" are different
  // names.
  if (is_number != other.is_number) return false;
  return is_number ? number == other.number : SameWord(text, other.text);
}

std::string Id::Describe() const { return is_number ? std::to_string(number) : "\"" + text + "\""; }

Script ParseScript(std::string_view source, const fs::path& folder, const FileReader& read_file) {
  return Parser(source, folder, read_file).Run();
}

}  // namespace rc
