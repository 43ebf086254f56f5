#include "parser.h"

#include <algorithm>
#include <map>
#include <span>
#include <string>

#include "lexer.h"
#include "script_error.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

constexpr uint16_t kDefaultFlags = kMoveable | kPure;

// A memory option and what it does to the flags.
struct Option {
  const char* word;
  uint16_t set;
  uint16_t clear;
};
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
    "ACCELERATORS", "CURSOR",  "FONT",     "FONTDIR",  "MESSAGETABLE", "VERSIONINFO",
    "MENUEX",       "TOOLBAR", "HTML",     "PLUGPLAY", "VXD",          "ANICURSOR",
    "ANIICON",      "DLGINIT", "MANIFEST", "MENU",     "DIALOG",       "DIALOGEX",
};

bool IsBmp(const std::vector<uint8_t>& data) {
  return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

// An icon file opens with a zero word, type 1 and at least one image.
bool IsIco(const std::vector<uint8_t>& data) {
  return data.size() >= 6 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0 &&
         (data[4] != 0 || data[5] != 0);
}

class Parser {
 public:
  Parser(std::string_view source, const fs::path& folder, const FileReader& read_file)
      : lexer_(source), folder_(folder), read_file_(read_file) {
    current_ = lexer_.Next();
  }

  Script Run() {
    while (current_.kind != TokenKind::kEnd) {
      if (current_.kind == TokenKind::kHash) {
        ParseDirective();
      } else if (IsWord(current_, "STRINGTABLE")) {
        ParseStringTable();
      } else {
        ParseResource();
      }
    }
    std::sort(script_.strings.begin(), script_.strings.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return std::move(script_);
  }

 private:
  // A resource kind the compiler knows by keyword: its type and how its
  // body is read. Menus and dialogs join here with their own readers.
  struct Kind {
    const char* word;
    uint16_t type;
    uint16_t flags;
    void (Parser::*read_body)(Resource&);
  };
  static std::span<const Kind> Kinds() {
    static constexpr Kind kinds[] = {
        {"BITMAP", kBitmap, kDefaultFlags | kDiscardable, &Parser::ReadBitmapFile},
        {"ICON", kIcon, kDefaultFlags | kDiscardable, &Parser::ReadIconFile},
        {"RCDATA", kRcData, kDefaultFlags, &Parser::ReadPlainFile},
    };
    return kinds;
  }

  Token Take() {
    Token token = std::move(current_);
    current_ = lexer_.Next();
    return token;
  }

  static bool IsWord(const Token& token, std::string_view word) {
    return token.kind == TokenKind::kIdentifier && SameWord(token.text, word);
  }
  static bool IsPunct(const Token& token, char c) {
    return token.kind == TokenKind::kPunct && token.text.size() == 1 && token.text[0] == c;
  }
  static bool IsBegin(const Token& token) { return IsWord(token, "BEGIN") || IsPunct(token, '{'); }
  static bool IsEnd(const Token& token) { return IsWord(token, "END") || IsPunct(token, '}'); }

  [[noreturn]] void Fail(const Token& token, const std::string& reason) {
    throw ScriptError(token.line, reason);
  }
  [[noreturn]] void Unexpected(const Token& token, const std::string& expected) {
    if (token.kind == TokenKind::kEnd) Fail(token, "unexpected end of file: expected " + expected);
    Fail(token, "expected " + expected + ", found " + Describe(token));
  }

  // "#define NAME number" on one line; other directives are refused.
  void ParseDirective() {
    Token hash = Take();
    if (current_.kind != TokenKind::kIdentifier || current_.line != hash.line) {
      Fail(hash, "expected a directive name after '#'");
    }
    Token directive = Take();
    if (directive.text == "include") {
      Fail(directive, "#include is not supported: write the definitions in the script");
    }
    if (directive.text != "define") Fail(directive, "unknown directive '#" + directive.text + "'");
    if (current_.kind != TokenKind::kIdentifier || current_.line != hash.line) {
      Fail(directive, "expected a name after #define");
    }
    Token name = Take();
    if (current_.kind != TokenKind::kNumber || current_.line != hash.line) {
      Fail(name, "expected a number after #define " + name.text);
    }
    Token value = Take();
    if (current_.kind != TokenKind::kEnd && current_.line == hash.line) {
      Fail(current_, "unexpected " + Describe(current_) + " after #define " + name.text);
    }
    auto [it, added] = defines_.emplace(name.text, value.number);
    if (!added && it->second != value.number) {
      Fail(name, "'" + name.text + "' is already defined as " + std::to_string(it->second));
    }
  }

  uint16_t ToWord(const Token& token, uint32_t value, uint32_t lowest, const std::string& what) {
    if (value < lowest || value > 0xFFFF) {
      Fail(token, what + " " + std::to_string(value) + " is out of range (" +
                      std::to_string(lowest) + " to 65535)");
    }
    return static_cast<uint16_t>(value);
  }

  // A number, a #defined name, or (when `names_allowed`) an identifier or
  // string that names by text.
  Id ReadId(const std::string& what, bool names_allowed) {
    Token token = Take();
    Id id;
    if (token.kind == TokenKind::kNumber) {
      id.number = ToWord(token, token.number, 1, what);
    } else if (token.kind == TokenKind::kIdentifier && defines_.count(token.text)) {
      id.number = ToWord(token, defines_.at(token.text), 1, what);
    } else if (names_allowed && token.kind == TokenKind::kString && !token.text.empty()) {
      id.is_number = false;
      id.text = token.text;
    } else if (names_allowed && token.kind == TokenKind::kIdentifier && !IsBlockWord(token)) {
      id.is_number = false;
      id.text = token.text;
    } else {
      Unexpected(token, "a " + what);
    }
    return id;
  }

  static bool IsBlockWord(const Token& token) {
    return IsWord(token, "BEGIN") || IsWord(token, "END");
  }

  uint16_t ReadOptions(uint16_t flags) {
    for (;;) {
      const Option* option = nullptr;
      for (const Option& o : kOptions) {
        if (IsWord(current_, o.word)) option = &o;
      }
      if (option == nullptr) return flags;
      Take();
      flags = static_cast<uint16_t>((flags & ~option->clear) | option->set);
    }
  }

  void ParseStringTable() {
    Token keyword = Take();
    ReadOptions(kDefaultFlags | kDiscardable);  // accepted; strings are always in memory here
    if (!IsBegin(current_)) Unexpected(current_, "BEGIN after STRINGTABLE");
    Take();
    while (!IsEnd(current_)) {
      if (current_.kind == TokenKind::kEnd) {
        Fail(current_, "unexpected end of file: STRINGTABLE of line " +
                           std::to_string(keyword.line) + " has no END");
      }
      Token id_token = current_;
      uint32_t value = 0;
      if (id_token.kind == TokenKind::kNumber) {
        value = id_token.number;
      } else if (id_token.kind == TokenKind::kIdentifier && defines_.count(id_token.text)) {
        value = defines_.at(id_token.text);
      } else if (id_token.kind == TokenKind::kIdentifier && !IsBlockWord(id_token)) {
        Fail(id_token, "unknown name '" + id_token.text + "' (not #defined)");
      } else {
        Unexpected(id_token, "a string id or END");
      }
      Take();
      uint16_t id = ToWord(id_token, value, 0, "string id");
      if (IsPunct(current_, ',')) Take();
      if (current_.kind != TokenKind::kString) {
        Unexpected(current_, "a quoted string for string id " + std::to_string(id));
      }
      Token text = Take();
      for (const StringEntry& s : script_.strings) {
        if (s.id == id) {
          Fail(id_token, "duplicate string id " + std::to_string(id) + " (first defined at line " +
                             std::to_string(s.line) + ")");
        }
      }
      script_.strings.push_back({id, text.text, id_token.line});
    }
    Take();
  }

  void ParseResource() {
    Token name_token = current_;
    if (IsBlockWord(name_token) || name_token.kind == TokenKind::kPunct) {
      Fail(name_token, "unexpected " + Describe(name_token) + " outside a block");
    }
    Resource resource;
    resource.line = name_token.line;
    resource.name = ReadId("resource name", true);

    Token type_token = current_;
    if (type_token.kind == TokenKind::kIdentifier) {
      for (const char* word : kUnsupportedKinds) {
        if (IsWord(type_token, word)) {
          Fail(type_token, "unsupported resource kind '" + type_token.text + "'");
        }
      }
      if (IsWord(type_token, "STRINGTABLE") || IsBlockWord(type_token)) {
        Unexpected(type_token, "a resource type after " + Describe(name_token));
      }
      for (const Kind& kind : Kinds()) {
        if (IsWord(type_token, kind.word)) {
          Take();
          resource.type.number = kind.type;
          resource.flags = ReadOptions(kind.flags);
          (this->*kind.read_body)(resource);
          Add(std::move(resource));
          return;
        }
      }
    }
    if (type_token.kind != TokenKind::kIdentifier && type_token.kind != TokenKind::kNumber &&
        type_token.kind != TokenKind::kString) {
      Unexpected(type_token, "a resource type after " + Describe(name_token));
    }
    resource.type = ReadId("resource type", true);
    resource.flags = ReadOptions(kDefaultFlags);
    ReadPlainFile(resource);
    Add(std::move(resource));
  }

  // The quoted file name that ends a file resource, resolved and read.
  Token ReadFile(Resource& resource) {
    if (IsBegin(current_)) {
      Fail(current_, "inline resource data is not supported: name a file");
    }
    if (current_.kind == TokenKind::kIdentifier) {
      Fail(current_, "unknown keyword '" + current_.text + "'");
    }
    if (current_.kind != TokenKind::kString) Unexpected(current_, "a quoted file name");
    Token file = Take();
    std::string spelling = file.text;
    std::replace(spelling.begin(), spelling.end(), '\\', '/');
    fs::path relative(spelling);
    if (spelling.empty()) Fail(file, "empty file name");
    if (relative.is_absolute() || (spelling.size() > 1 && spelling[1] == ':')) {
      Fail(file,
           "absolute file name \"" + file.text + "\": give a name relative to the script's folder");
    }
    fs::path normal = relative.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
      Fail(file, "file name \"" + file.text + "\" leaves the script's folder");
    }
    fs::path full = folder_ / normal;
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = read_file_(full, &why);
    if (!bytes) Fail(file, "cannot read \"" + file.text + "\": " + why);
    script_.inputs.push_back(full);
    resource.data = std::move(*bytes);
    return file;
  }

  void ReadPlainFile(Resource& resource) { ReadFile(resource); }

  void ReadBitmapFile(Resource& resource) {
    Token file = ReadFile(resource);
    if (!IsBmp(resource.data)) Fail(file, "\"" + file.text + "\" is not a BMP file");
  }

  void ReadIconFile(Resource& resource) {
    Token file = ReadFile(resource);
    if (!IsIco(resource.data)) Fail(file, "\"" + file.text + "\" is not an ICO file");
  }

  void Add(Resource resource) {
    for (const Resource& other : script_.resources) {
      if (other.type == resource.type && other.name == resource.name) {
        throw ScriptError(resource.line, "duplicate resource " + TypeName(resource.type) + " " +
                                             resource.name.Describe() + " (first defined at line " +
                                             std::to_string(other.line) + ")");
      }
    }
    script_.resources.push_back(std::move(resource));
  }

  static std::string TypeName(const Id& type) {
    if (type.is_number) {
      for (const Kind& kind : Kinds()) {
        if (kind.type == type.number) return kind.word;
      }
    }
    return type.Describe();
  }

  Lexer lexer_;
  Token current_;
  fs::path folder_;
  const FileReader& read_file_;
  std::map<std::string, uint32_t> defines_;
  Script script_;
};

}  // namespace

bool Id::operator==(const Id& other) const {
  if (is_number != other.is_number) return false;
  return is_number ? number == other.number : SameWord(text, other.text);
}

std::string Id::Describe() const { return is_number ? std::to_string(number) : "\"" + text + "\""; }

Script ParseScript(std::string_view source, const fs::path& folder, const FileReader& read_file) {
  return Parser(source, folder, read_file).Run();
}

}  // namespace rc
