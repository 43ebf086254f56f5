// thermeon_rc: compiles a resource script into a C++ source of tables.
//
//   thermeon_rc SCRIPT.rc -o OUT.cpp [--depfile OUT.d] [--function NS::NAME]
//
// A bad script prints "SCRIPT.rc:line: reason" (or the included file's name
// and line) and exits 1; a bad command
// line exits 2. The output is replaced only when its text changes, so a
// rebuild that changes nothing recompiles nothing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "emitter.h"
#include "parser.h"
#include "script_error.h"

namespace fs = std::filesystem;

namespace {

// Larger files would only bloat the generated source.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

struct Arguments {
  std::string script;
  std::string output;
  std::string depfile;
  std::string function = "win16::ModuleResources";
};

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "-o" && has_value) {
      args.output = argv[++i];
    } else if (arg == "--depfile" && has_value) {
      args.depfile = argv[++i];
    } else if (arg == "--function" && has_value) {
      args.function = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && args.script.empty()) {
      args.script = arg;
    } else {
      return std::nullopt;
    }
  }
  if (args.script.empty() || args.output.empty()) return std::nullopt;
  return args;
}

std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& path, std::string* why) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    *why = "it is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = std::strerror(errno);
    return std::nullopt;
  }
  std::uintmax_t size = fs::file_size(path, error);
  if (!error && size > kMaxFileBytes) {
    *why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    *why = "read error";
    return std::nullopt;
  }
  return bytes;
}

// Writes `text` unless the file already holds it, through a temporary file
// so a failed write never leaves half a file behind.
bool WriteIfChanged(const fs::path& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (old == text) return true;
    }
  }
  fs::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

std::string DepfilePath(const fs::path& path) {
  std::string out;
  for (char c : fs::absolute(path).lexically_normal().string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

std::string Depfile(const Arguments& args, const rc::Script& script) {
  std::string text = DepfilePath(args.output) + ": " + DepfilePath(args.script);
  for (const fs::path& input : script.inputs) text += " \\\n  " + DepfilePath(input);
  return text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Arguments> args = ParseArguments(argc, argv);
  if (!args) {
    std::fprintf(stderr,
                 "usage: thermeon_rc SCRIPT.rc -o OUT.cpp [--depfile OUT.d] [--function NAME]\n");
    return 2;
  }
  std::string why;
  std::optional<std::vector<uint8_t>> source = ReadBytes(args->script, &why);
  if (!source) {
    std::fprintf(stderr, "%s: cannot read the script: %s\n", args->script.c_str(), why.c_str());
    return 1;
  }

  rc::Script script;
  try {
    std::string_view text(reinterpret_cast<const char*>(source->data()), source->size());
    script = rc::ParseScript(text, fs::path(args->script).parent_path(), ReadBytes);
  } catch (const rc::ScriptError& error) {
    const std::string file = error.file().empty()
                                 ? args->script
                                 : (fs::path(args->script).parent_path() / error.file()).string();
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), error.line(), error.what());
    return 1;
  }

  if (!WriteIfChanged(args->output, rc::EmitTables(script, args->function, args->script))) {
    std::fprintf(stderr, "thermeon_rc: cannot write %s\n", args->output.c_str());
    return 1;
  }
  if (!args->depfile.empty() && !WriteIfChanged(args->depfile, Depfile(*args, script))) {
    std::fprintf(stderr, "thermeon_rc: cannot write %s\n", args->depfile.c_str());
    return 1;
  }
  return 0;
}
