// thermeon_rc as the build runs it: bad scripts fail with "file:line:
// reason" and exit 1; good ones give tables and a depfile. A script may
// include a header of #defines, which the program includes too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the resource compiler as a child process and judges it by what a build sees: its exit code,
// its stderr and the files it leaves. Compiler sets up a temporary folder with small input files,
// writes the script there, runs the tool through the shell and returns an Outcome; the tests then
// read the tables and depfile from that folder. Refusals are compared with the whole of stderr,
// accepted scripts by searching the generated C++ for fragments. Outputs stay between runs of one
// Compiler, so a test can compile twice and compare.
struct Outcome {
  int exit_code;
  std::string stderr_text;
};

// A file that cannot be opened reads as an empty string, so a check that something is absent from
// the text would also pass without the file.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// compiler starts. A missing folder is not created.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A folder holding a script and the files good scripts name.
class Compiler {
 public:
  // The files carry just enough of their format to pass for it, and the cases that name good.wav
  // as a bitmap or good.bmp as an icon rely on these openings being wrong for that kind. The
  // folder sub must exist before deep.wav is written into it.
  Compiler() {
    WriteText(dir_.path() / "good.bmp", "BM and the rest of a bitmap");
    // The length of 10 (six header bytes and the four of "rest") must be given because the text
    // starts with a zero byte; without it the string would be empty.
    WriteText(dir_.path() / "good.ico", std::string("\0\0\1\0\1\0rest", 10));
    WriteText(dir_.path() / "good.wav", "RIFF....WAVE");
    fs::create_directory(dir_.path() / "sub");
    WriteText(dir_.path() / "sub" / "deep.wav", "RIFF");
    WriteText(dir_.path() / "ids.h", "#pragma once\n// ids\n#define IDB_ONE 115\n");
  }

  fs::path Script() const { return dir_.path() / "test.rc"; }
  fs::path Output() const { return dir_.path() / "out.cpp"; }
  fs::path Depfile() const { return dir_.path() / "out.cpp.d"; }
  const fs::path& Folder() const { return dir_.path(); }

  // Old outputs are not removed first, so a second call meets the tables of the first. extra
  // reaches the shell as it stands: it may hold several arguments, but one with spaces needs its
  // own quotes.
  Outcome Compile(const std::string& script, const std::string& extra = "") {
    WriteText(Script(), script);
    return Invoke("'" + Script().string() + "' -o '" + Output().string() + "' --depfile '" +
                  Depfile().string() + "' " + extra);
  }

  // Takes the raw command line, for runs that Compile would not build. The caller quotes its own
  // paths. The shell truncates stderr.txt each time, so an Outcome holds no messages of an earlier
  // run.
  Outcome Invoke(const std::string& arguments) {
    fs::path errors = dir_.path() / "stderr.txt";
    std::string command =
        std::string("'") + THERMEON_RC + "' " + arguments + " 2>'" + errors.string() + "'";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256, and WEXITSTATUS takes the 1 back out. That is valid only after a normal exit; the -1
    // otherwise matches no code a test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(errors)};
  }

 private:
  TempDir dir_;
};

struct BadScript {
  const char* what;
  std::string script;
  int line;
  std::string reason;
};

// The cases also fix how things are compared. Ids count by value, so 0x10 clashes with 16, and IDB
// with 115 once it is defined as 115; names and types ignore case, so PANEL clashes with Panel.
// The scripts are C++ literals, so a backslash meant for the script is doubled here.
const BadScript kBadScripts[] = {
    {"unknown option", "SOUND1 WAVE MOVABLE \"good.wav\"\n", 1, "unknown keyword 'MOVABLE'"},
    {"unterminated string", "STRINGTABLE\nBEGIN\n  16, \"Thermeon\nEND\n", 3,
     "unterminated string"},
    {"string at end of file", "STRINGTABLE BEGIN 16, \"Therm", 1, "unterminated string"},
    {"unterminated comment", "// fine\n/* never\nclosed\n", 2, "unterminated comment"},
    {"missing file", "\n\nPanel BITMAP \"missing.bmp\"\n", 3,
     "cannot read \"missing.bmp\": No such file or directory"},
    {"folder as file", "S WAVE \"sub\"\n", 1, "cannot read \"sub\": it is a folder"},
    {"absolute path", "S WAVE \"/etc/hostname\"\n", 1,
     "absolute file name \"/etc/hostname\": give a name relative to the script's folder"},
    {"path leaving the folder", "S WAVE \"sub/../../good.wav\"\n", 1,
     "file name \"sub/../../good.wav\" leaves the script's folder"},
    {"empty file name", "S WAVE \"\"\n", 1, "empty file name"},
    {"not a bitmap", "Panel BITMAP \"good.wav\"\n", 1, "\"good.wav\" is not a BMP file"},
    {"not an icon", "112 ICON \"good.bmp\"\n", 1, "\"good.bmp\" is not an ICO file"},
    {"duplicate string id", "STRINGTABLE\nBEGIN\n  16, \"a\"\n  17, \"b\"\n  0x10, \"c\"\nEND\n", 5,
     "duplicate string id 16 (first defined at line 3)"},
    {"duplicate string id across blocks", "STRINGTABLE { 16 \"a\" }\nSTRINGTABLE { 16 \"b\" }\n", 2,
     "duplicate string id 16 (first defined at line 1)"},
    {"duplicate resource ignoring case", "Panel BITMAP \"good.bmp\"\nPANEL BITMAP \"good.bmp\"\n",
     2, "duplicate resource BITMAP \"PANEL\" (first defined at line 1)"},
    {"duplicate numbered resource",
     "#define IDB 115\n115 BITMAP \"good.bmp\"\nIDB BITMAP \"good.bmp\"\n", 3,
     "duplicate resource BITMAP 115 (first defined at line 2)"},
    {"duplicate user resource", "S WAVE \"good.wav\"\ns wave \"good.wav\"\n", 2,
     "duplicate resource \"wave\" \"s\" (first defined at line 1)"},
    {"bad number", "STRINGTABLE\nBEGIN\n  12ab, \"x\"\nEND\n", 3, "bad number '12ab'"},
    {"hex without digits", "0x BITMAP \"good.bmp\"\n", 1, "bad number '0x'"},
    {"number too large", "STRINGTABLE { 99999999999 \"x\" }\n", 1,
     "number too large '99999999999'"},
    {"string id out of range", "STRINGTABLE { 65536 \"x\" }\n", 1,
     "string id 65536 is out of range (0 to 65535)"},
    {"resource name out of range", "70000 BITMAP \"good.bmp\"\n", 1,
     "resource name 70000 is out of range (1 to 65535)"},
    {"resource name zero", "0 BITMAP \"good.bmp\"\n", 1,
     "resource name 0 is out of range (1 to 65535)"},
    {"end inside a string table", "STRINGTABLE\nBEGIN\n  16, \"a\"\n", 4,
     "unexpected end of file: STRINGTABLE of line 1 has no END"},
    {"end after a name", "\nPanel", 2,
     "unexpected end of file: expected a resource type after 'Panel'"},
    {"end before the file name", "Panel BITMAP MOVEABLE", 1,
     "unexpected end of file: expected a quoted file name"},
    {"string table without BEGIN", "STRINGTABLE 16, \"a\"\n", 1,
     "expected BEGIN after STRINGTABLE, found 16"},
    {"id without string", "STRINGTABLE BEGIN\n  16, 17\nEND\n", 2,
     "expected a quoted string for string id 16, found 17"},
    {"unknown name in string table", "STRINGTABLE BEGIN\n  IDS_TITLE, \"x\"\nEND\n", 2,
     "unknown name 'IDS_TITLE' (not #defined)"},
    {"stray END", "END\n", 1, "unexpected 'END' outside a block"},
    {"stray punctuation", "Panel BITMAP \"good.bmp\"\n}\n", 2, "unexpected '}' outside a block"},
    {"unexpected character", "Panel BITMAP @ \"good.bmp\"\n", 1, "unexpected character '@'"},
    {"control character", "Panel\x01", 1, "unexpected character 0x01"},
    {"unknown escape", "STRINGTABLE { 1 \"a\\qb\" }\n", 1, "unknown escape '\\q'"},
    {"hex escape without digits", "STRINGTABLE { 1 \"a\\xg\" }\n", 1,
     "bad escape '\\x' (no hexadecimal digits)"},
    {"inline data", "S WAVE BEGIN 1, 2 END\n", 1,
     "inline resource data is not supported: name a file"},
    {"unsupported kind", "\n1 ACCELERATORS BEGIN END\n", 2,
     "unsupported resource kind 'ACCELERATORS'"},
    {"missing include", "\n#include \"resource.h\"\n", 2,
     "cannot read \"resource.h\": No such file or directory"},
    {"include leaving the folder", "#include \"sub/../../ids.h\"\n", 1,
     "file name \"sub/../../ids.h\" leaves the script's folder"},
    {"include without a file", "#include\nIDB_ONE BITMAP \"good.bmp\"\n", 1,
     "expected a quoted file name after #include"},
    {"include in angle brackets", "#include <windows.h>\n", 1,
     "#include <...> is not supported: name the file in quotes"},
    {"include with trailing text", "#include \"ids.h\" 1\n", 1, "unexpected 1 after #include"},
    {"define clashing with an included one", "#include \"ids.h\"\n#define IDB_ONE 7\n", 2,
     "'IDB_ONE' is already defined as 115"},
    {"define clashing with the dialog manager's", "#define IDCANCEL 3\n", 1,
     "'IDCANCEL' is already defined as 2"},
    {"pragma other than once", "#pragma code_page(1252)\n", 1,
     "#pragma is supported only as #pragma once"},
    {"unknown directive", "#ifdef IDB\n", 1, "unknown directive '#ifdef'"},
    {"hash inside a line", "Panel # BITMAP\n", 1, "'#' must open its line"},
    {"define without value", "#define IDB\n115 BITMAP \"good.bmp\"\n", 1,
     "expected a number after #define IDB"},
    {"define redefined", "#define IDB 1\n#define IDB 2\n", 2, "'IDB' is already defined as 1"},
    {"define with trailing text", "#define IDB 1 2\n", 1, "unexpected 2 after #define IDB"},
    {"type keyword as a type", "Panel BEGIN\n", 1,
     "expected a resource type after 'Panel', found 'BEGIN'"},
    {"menu without END", "1 MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"x\", 1\n", 6,
     "unexpected end of file: POPUP \"&File\" of line 3 has no END"},
    {"unknown menu option", "1 MENU BEGIN\n  MENUITEM \"x\", 1, GRAYD\nEND\n", 2,
     "unknown menu option 'GRAYD'"},
    {"comma without menu option", "1 MENU BEGIN\n  MENUITEM \"x\", 1,\nEND\n", 3,
     "expected a menu option, found 'END'"},
    {"menu item without id", "1 MENU BEGIN MENUITEM \"x\" END\n", 1,
     "expected ',' before the item's command id, found 'END'"},
    {"menu item id out of range", "1 MENU BEGIN MENUITEM \"x\", 65536 END\n", 1,
     "command id 65536 is out of range (0 to 65535)"},
    {"stray word in a menu", "1 MENU BEGIN\n  ITEM \"x\", 1\nEND\n", 2,
     "expected MENUITEM, POPUP or END, found 'ITEM'"},
    {"popup without a block", "1 MENU BEGIN POPUP \"x\" MENUITEM \"y\", 1 END END\n", 1,
     "expected BEGIN after POPUP \"x\", found 'MENUITEM'"},
    {"unknown control", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTON \"x\", 1, 0, 0, 1, 1\nEND\n", 3,
     "unknown control 'BUTTON'"},
    {"unknown dialog statement", "1 DIALOG 0, 0, 10, 10\nTITLE \"x\"\nBEGIN END\n", 2,
     "unknown dialog statement 'TITLE'"},
    {"unknown style", "1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_POPUPP\nBEGIN END\n", 2,
     "unknown style 'WS_POPUPP'"},
    {"style without a term", "1 DIALOG 0, 0, 10, 10 STYLE WS_POPUP | BEGIN END\n", 1,
     "expected a style, found 'BEGIN'"},
    {"unclosed parenthesis", "1 DIALOG 0, 0, 10, 10 STYLE (WS_POPUP BEGIN END\n", 1,
     "expected ')', found 'BEGIN'"},
    {"missing comma", "1 DIALOG 0, 0 10, 10 BEGIN END\n", 1, "expected ',' before width, found 10"},
    {"coordinate out of range", "1 DIALOG 0, 0, 40000, 10 BEGIN END\n", 1,
     "width 40000 is out of range (-32768 to 32767)"},
    {"dialog without END", "1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n", 4,
     "unexpected end of file: DIALOG of line 1 has no END"},
    {"control without text", "1 DIALOG 0, 0, 1, 1 BEGIN\n  LTEXT 1, 0, 0, 1, 1\nEND\n", 2,
     "expected the control's text, found 1"},
    {"unknown control class",
     "1 DIALOG 0, 0, 1, 1 BEGIN\n  CONTROL \"x\", 1, widget, 0, 0, 0, 1, 1\nEND\n", 2,
     "unknown control class 'widget' (quote a class of your own)"},
    {"font without name", "1 DIALOG 0, 0, 1, 1 FONT 8 BEGIN END\n", 1,
     "expected ',' before the font name, found 'BEGIN'"},
    {"unknown name as control id",
     "1 DIALOG 0, 0, 1, 1 BEGIN\n  PUSHBUTTON \"Help\", IDHELP, 0, 0, 1, 1\nEND\n", 2,
     "unknown name 'IDHELP' (not #defined)"},
};

TEST(ResourceCompiler, RefusesBadScriptsWithFileLineAndReason) {
  for (const BadScript& bad : kBadScripts) {
    SCOPED_TRACE(bad.what);
    // A new folder for each case, or a file left by an earlier one could upset the checks that no
    // output exists.
    Compiler compiler;
    Outcome run = compiler.Compile(bad.script);
    EXPECT_EQ(run.exit_code, 1);
    // The whole of stderr is compared, so the compiler has to stop at the first mistake: a second
    // message would fail the case.
    EXPECT_EQ(run.stderr_text, compiler.Script().string() + ":" + std::to_string(bad.line) + ": " +
                                   bad.reason + "\n");
    EXPECT_FALSE(fs::exists(compiler.Output())) << "no tables from a bad script";
    EXPECT_FALSE(fs::exists(compiler.Depfile()));
  }
}

// A mistake inside an included file is reported at its own name and line.
TEST(ResourceCompiler, NamesTheIncludedFileAMistakeIsIn) {
  const struct {
    const char* what;
    const char* file;  // in the script's folder
    const char* text;
    const char* script;
    int line;
    const char* reason;
  } kCases[] = {
      {"bad define", "sub/bad.h", "#pragma once\n\n#define IDX\n", "#include \"sub/bad.h\"\n", 3,
       "expected a number after #define IDX"},
      {"unterminated comment", "sub/bad.h", "#define IDX 1\n/* never closed\n",
       "#include \"sub\\\\bad.h\"\n", 2, "unterminated comment"},
      {"nested include, beside its includer", "sub/bad.h", "#include \"worse.h\"\n",
       "// the script\n#include \"sub/bad.h\"\n", 1,
       "cannot read \"worse.h\": No such file or directory"},
      {"duplicate resource", "sub/bad.h", "\nIDB_ONE BITMAP \"good.bmp\"\n",
       "#include \"ids.h\"\n115 BITMAP \"good.bmp\"\n#include \"sub/bad.h\"\n", 2,
       "duplicate resource BITMAP 115 (first defined at line 2)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Compiler compiler;
    // Must follow the constructor, which creates sub, and precede Compile, which reads the header.
    WriteText(compiler.Folder() / c.file, c.text);
    Outcome run = compiler.Compile(c.script);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.stderr_text, (compiler.Folder() / c.file).string() + ":" +
                                   std::to_string(c.line) + ": " + c.reason + "\n");
    EXPECT_FALSE(fs::exists(compiler.Output()));
  }
}

// The ids a program shares with its script: a header included beside the
// script (or beside the header that includes it), read once however often
// it is included, with the dialog manager's IDOK and IDCANCEL known as
// windows.h would give them.
TEST(ResourceCompiler, TakesTheIdsFromAnIncludedHeader) {
  Compiler compiler;
  WriteText(compiler.Folder() / "sub" / "more.h",
            "#pragma once\n#include \"more.h\"\n#include \"../ids.h\"\n"
            "#define IDD_FORM 101 // a dialog\n#define IDHELP 3\n");
  Outcome run = compiler.Compile(
      "#include \"ids.h\"\n"
      "#include \"sub/more.h\"\n"
      "IDB_ONE BITMAP \"good.bmp\"\n"
      "IDD_FORM DIALOG 0, 0, 10, 10\n"
      "BEGIN\n"
      "  DEFPUSHBUTTON \"OK\", IDOK, 0, 0, 1, 1\n"
      "  PUSHBUTTON \"Cancel\", IDCANCEL, 0, 0, 1, 1\n"
      "  PUSHBUTTON \"Help\", IDHELP, 0, 0, 1, 1\n"
      "END\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::string tables = ReadText(compiler.Output());
  // Entries give the type, then the name: 2 and 115 are the bitmap IDB_ONE, 5 and 101 the dialog
  // IDD_FORM. Button ids 1 and 2 must come from the compiler itself, as neither header defines
  // IDOK or IDCANCEL; 3 comes from more.h.
  for (const char* expected : {"{{2, nullptr}, {115, nullptr},", "{{5, nullptr}, {101, nullptr},",
                               ".text = {0, \"OK\"}, .id = 1,", ".text = {0, \"Cancel\"}, .id = 2,",
                               ".text = {0, \"Help\"}, .id = 3,"}) {
    EXPECT_NE(tables.find(expected), std::string::npos) << expected;
  }
  const std::string depfile = ReadText(compiler.Depfile());
  for (const char* file : {"ids.h", "sub/more.h"}) {
    EXPECT_NE(depfile.find((compiler.Folder() / file).string()), std::string::npos) << file;
  }
}

TEST(ResourceCompiler, AcceptsTheClassicForms) {
  Compiler compiler;
  Outcome run = compiler.Compile(
      "\xEF\xBB\xBF// a byte order mark, then a comment\n"
      "#define IDB_ONE 115\n"
      "ControlPanel BITMAP \"good.bmp\"\n"
      "IDB_ONE bitmap moveable discardable \"good.bmp\"\n"
      "112 ICON \"good.ico\"\n"
      "SOUND1 WAVE MOVEABLE PURE \"good.wav\"\n"
      "\"Deep\" 300 LOADONCALL FIXED \"sub\\\\deep.wav\"\n"
      "stringtable preload { 16, \"ThermeonClass\" 17 L\"Thermeon!\" }\n"
      "/* a block\n comment */ STRINGTABLE BEGIN 19, \"alarm.ini\" END\n");
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
  std::string tables = ReadText(compiler.Output());
  // The third value holds the load options. FIXED gives 0x20 where MOVEABLE PURE gives 0x30, so
  // 0x10 marks moveable; ControlPanel, with no options, gets the same 0x1030 as the bitmap marked
  // moveable and discardable. Strings carry their length without a closing zero: ThermeonClass is
  // 13. The match is on exact text, so a change in the generator's spacing breaks it too.
  for (const char* expected :
       {"{{2, nullptr}, {0, \"ControlPanel\"}, 0x1030,", "{{2, nullptr}, {115, nullptr}, 0x1030,",
        "{{3, nullptr}, {112, nullptr}, 0x1030,", "{{0, \"WAVE\"}, {0, \"SOUND1\"}, 0x30,",
        "{{300, nullptr}, {0, \"Deep\"}, 0x20,", "{16, \"ThermeonClass\", 13}",
        "{17, \"Thermeon!\", 9}", "{19, \"alarm.ini\", 9}",
        "const win16::ResourceDirectory& ModuleResources()"}) {
    EXPECT_NE(tables.find(expected), std::string::npos) << expected;
  }
}

TEST(ResourceCompiler, DepfileNamesEveryFileRead) {
  Compiler compiler;
  Outcome run =
      compiler.Compile("A WAVE \"good.wav\"\nB WAVE \"sub/deep.wav\"\nC BITMAP \"good.bmp\"\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  std::string depfile = ReadText(compiler.Depfile());
  // With position 0, rfind can match only at the start, so this asks whether the depfile opens
  // with the output's path, a colon and the script's path. The target must be the path given to -o
  // for the build to connect the two.
  EXPECT_EQ(depfile.rfind(compiler.Output().string() + ": " + compiler.Script().string(), 0), 0u)
      << depfile;
  for (const char* file : {"good.wav", "sub/deep.wav", "good.bmp"}) {
    EXPECT_NE(depfile.find((compiler.Folder() / file).string()), std::string::npos) << file;
  }
}

TEST(ResourceCompiler, LeavesUnchangedTablesAlone) {
  Compiler compiler;
  ASSERT_EQ(compiler.Compile("A WAVE \"good.wav\"\n").exit_code, 0);
  auto old_time = fs::last_write_time(compiler.Output());
  // An hour back makes a rewrite visible whatever the clock's resolution, since a rewritten file
  // would carry the present time.
  fs::last_write_time(compiler.Output(), old_time - std::chrono::hours(1));
  // Only a comment differs, so the tables come out the same and the file must keep its time;
  // otherwise whatever is built from it would be built again.
  ASSERT_EQ(compiler.Compile("A WAVE \"good.wav\" // same tables\n").exit_code, 0);
  EXPECT_EQ(fs::last_write_time(compiler.Output()), old_time - std::chrono::hours(1));
  // The counterpart: a changed name must reach the file, so never overwriting would not pass.
  ASSERT_EQ(compiler.Compile("B WAVE \"good.wav\"\n").exit_code, 0);
  EXPECT_NE(ReadText(compiler.Output()).find("\"B\""), std::string::npos);
}

TEST(ResourceCompiler, NamesTheFunctionAsAsked) {
  Compiler compiler;
  // An empty script is valid and still yields the function. The qualified name is split at its
  // last "::", into the namespace outer::inner and the function Tables.
  ASSERT_EQ(compiler.Compile("", "--function outer::inner::Tables").exit_code, 0);
  std::string tables = ReadText(compiler.Output());
  EXPECT_NE(tables.find("namespace outer::inner {"), std::string::npos);
  EXPECT_NE(tables.find("Tables()"), std::string::npos);
}

TEST(ResourceCompiler, CommandLineErrors) {
  Compiler compiler;
  // Exit code 2 is for a wrong command line, such as no arguments or two scripts, and so can be
  // told from the 1 of a script that fails.
  Outcome usage = compiler.Invoke("");
  EXPECT_EQ(usage.exit_code, 2);
  EXPECT_NE(usage.stderr_text.find("usage: thermeon_rc"), std::string::npos);
  EXPECT_EQ(compiler.Invoke("a.rc b.rc -o x.cpp").exit_code, 2);

  // Invoke is called directly because Compile would create the script. No line was reached, so the
  // message has the path and reason but no number. The run gets this far without --depfile.
  fs::path missing = compiler.Folder() / "missing.rc";
  Outcome run =
      compiler.Invoke("'" + missing.string() + "' -o '" + compiler.Output().string() + "'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.stderr_text,
            missing.string() + ": cannot read the script: No such file or directory\n");
}

}  // namespace
