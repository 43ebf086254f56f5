// The Debian package from `cpack -G DEB`: its metadata, its contents,
// lintian's verdict, and an install, a start and a removal in a scratch
// root.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/tool_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class DebianPackage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new TempDir;
    // dpkg looks for ldconfig and start-stop-daemon on the PATH, which for
    // a user who is not root often lacks the sbin folders.
    QString path = qEnvironmentVariable("PATH");
    for (const char* sbin : {"/usr/sbin", "/sbin"}) {
      if (!path.split(':').contains(sbin)) path += QString(":") + sbin;
    }
    qputenv("PATH", path.toLocal8Bit());
    if (!ToolAvailable("dpkg-deb") || !ToolAvailable("dpkg-shlibdeps")) return;
    build_ =
        RunTool(CPACK_COMMAND, {"-G", "DEB", "-B", QString::fromStdString(out_->path().string()),
                                "--config", THERMEON_BINARY_DIR "/CPackConfig.cmake"});
    for (const auto& entry : fs::directory_iterator(out_->path()))
      if (entry.path().extension() == ".deb") deb_ = QString::fromStdString(entry.path().string());
  }
  static void TearDownTestSuite() {
    delete out_;
    out_ = nullptr;
  }
  void SetUp() override {
    if (!ToolAvailable("dpkg-deb") || !ToolAvailable("dpkg-shlibdeps"))
      GTEST_SKIP() << "dpkg-dev is not installed";
    ASSERT_EQ(build_.exit_code, 0) << build_.output.toStdString();
    ASSERT_FALSE(deb_.isEmpty()) << build_.output.toStdString();
  }
  // The package's files, unpacked into `tree`.
  static bool Unpack(const TempDir& tree) {
    return RunTool("dpkg-deb", {"-x", deb_, QString::fromStdString(tree.path().string())})
               .exit_code == 0;
  }
  static QString Field(const char* name) {
    return QString::fromUtf8(RunTool("dpkg-deb", {"-f", deb_, name}).output).trimmed();
  }

  static TempDir* out_;
  static ToolResult build_;
  static QString deb_;
};

TempDir* DebianPackage::out_ = nullptr;
ToolResult DebianPackage::build_;
QString DebianPackage::deb_;

// Every dependency is computed from the binaries, with a version where the
// library's symbols ask for one (none where every symbol the binaries use
// is as old as the library, as libxcb1's are), and is met by a package of
// this Debian system.
TEST_F(DebianPackage, DependsOnTheLibrariesTheBinariesLink) {
  EXPECT_EQ(Field("Package"), "thermeon");
  EXPECT_EQ(Field("Version"), "1.0");
  EXPECT_EQ(Field("Section"), "utils");
  EXPECT_FALSE(Field("Maintainer").isEmpty());
  EXPECT_TRUE(Field("Description").contains('\n')) << "no long description";

  const QStringList depends = Field("Depends").split(", ", Qt::SkipEmptyParts);
  QStringList names;
  // Never an exact version: the binaries use Qt's public interface alone,
  // so any build of Qt's release line serves.
  const QRegularExpression item(R"(^([a-z0-9.+-]+)(?: \(>= ([^)]+)\))?$)");
  for (const QString& dependency : depends) {
    SCOPED_TRACE(dependency.toStdString());
    const auto match = item.match(dependency);
    ASSERT_TRUE(match.hasMatch());
    names << match.captured(1);
    const ToolResult installed = RunTool("dpkg-query", {"-W", "-f=${Version}", match.captured(1)});
    ASSERT_EQ(installed.exit_code, 0);
    if (match.captured(2).isEmpty()) continue;
    EXPECT_EQ(RunTool("dpkg", {"--compare-versions", QString::fromUtf8(installed.output), "ge",
                               match.captured(2)})
                  .exit_code,
              0);
  }
  // Each library a shipped binary links, by the package of this system that
  // holds it, whatever this release calls that (Debian 13's t64 names).
  TempDir tree;
  ASSERT_TRUE(Unpack(tree));
  QStringList linked;
  const QRegularExpression needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  for (const auto& entry : fs::recursive_directory_iterator(tree.path())) {
    if (!entry.is_regular_file()) continue;
    const ToolResult dynamic = RunTool("readelf", {"-d", QString::fromStdString(entry.path())});
    if (dynamic.exit_code != 0) continue;  // not an ELF file
    for (auto m = needed.globalMatch(QString::fromUtf8(dynamic.output)); m.hasNext();) {
      const QString library = m.next().captured(1);
      if (!linked.contains(library)) linked << library;
    }
  }
  for (const char* library :
       {"libc.so.6", "libstdc++.so.6", "libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6",
        "libQt6DBus.so.6", "libpulse-simple.so.0", "libasound.so.2"}) {
    EXPECT_TRUE(linked.contains(library))
        << library << " not in " << linked.join(' ').toStdString();
  }
  for (const QString& library : linked) {
    SCOPED_TRACE(library.toStdString());
    const ToolResult owner = RunTool("dpkg-query", {"-S", "*/" + library});
    ASSERT_EQ(owner.exit_code, 0) << "no package of this system holds it";
    // "libqt6core6t64:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6"; a
    // library in several packages names them all, comma-separated.
    QStringList owners;
    for (const QString& line : QString::fromUtf8(owner.output).split('\n', Qt::SkipEmptyParts)) {
      for (const QString& package : line.section(": ", 0, 0).split(", "))
        owners << package.section(':', 0, 0);
    }
    const bool depended_on = std::any_of(owners.begin(), owners.end(),
                                         [&](const QString& p) { return names.contains(p); });
    EXPECT_TRUE(depended_on) << "Depends names none of " << owners.join(' ').toStdString();
  }
  EXPECT_FALSE(names.contains("qt6-base-abi")) << "pinned to one build of Qt";
}

// A symbol of Qt's private interface holds for one build of Qt alone; none
// of the shipped binaries may import one.
TEST_F(DebianPackage, NoBinaryImportsQtsPrivateInterface) {
  TempDir tree;
  ASSERT_TRUE(Unpack(tree));
  int binaries = 0;
  for (const auto& entry : fs::directory_iterator(tree.path() / "usr/lib/thermeon")) {
    const QString path = QString::fromStdString(entry.path().string());
    const ToolResult symbols = RunTool("objdump", {"-T", path});
    if (symbols.exit_code != 0) continue;  // not an ELF file: the help file, README.TXT
    SCOPED_TRACE(entry.path().filename().string());
    ++binaries;
    EXPECT_FALSE(symbols.output.contains("Qt_6_PRIVATE_API")) << symbols.output.toStdString();
  }
  EXPECT_EQ(binaries, 4) << "the monitor, the help viewer and two sound modules";
}

TEST_F(DebianPackage, HoldsTheInstallTreeUnderUsrOwnedByRoot) {
  const ToolResult listing = RunTool("dpkg-deb", {"-c", deb_});
  ASSERT_EQ(listing.exit_code, 0);
  const QString text = QString::fromUtf8(listing.output);
  for (const char* entry :
       {"./usr/bin/thermeon -> ../lib/thermeon/thermeon", "./usr/lib/thermeon/thermeon\n",
        "./usr/lib/thermeon/thermeon-help\n",
        "./usr/lib/thermeon/thermeon.hlp -> ../../share/thermeon/thermeon.hlp\n",
        "./usr/share/thermeon/thermeon.hlp\n", "./usr/share/thermeon/README.TXT\n",
        "./usr/share/lintian/overrides/thermeon\n", "./usr/lib/thermeon/thermeon-sound-pulse.so\n",
        "./usr/lib/thermeon/thermeon-sound-alsa.so\n",
        "./usr/share/applications/org.thermeon.Thermeon.desktop\n",
        "./usr/share/metainfo/org.thermeon.Thermeon.metainfo.xml\n",
        "./usr/share/icons/hicolor/32x32/apps/org.thermeon.Thermeon.png\n",
        "./usr/share/icons/hicolor/256x256/apps/org.thermeon.Thermeon.png\n",
        "./usr/share/man/man1/thermeon.1.gz\n", "./usr/share/doc/thermeon/copyright\n",
        "./usr/share/doc/thermeon/changelog.gz\n"}) {
    SCOPED_TRACE(entry);
    EXPECT_TRUE(text.contains(entry));
  }
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_TRUE(line.contains(" root/root "));
    // dpkg-deb lists the package's root folder itself first.
    EXPECT_TRUE(line.contains(" ./usr/") || line.endsWith(" ./"));
  }
}

// The sound libraries are linked by their modules alone, so a monitor that
// plays nothing never maps them; what the package ships is stripped.
TEST_F(DebianPackage, EachSoundLibraryIsLinkedByItsModuleAlone) {
  TempDir tree;
  ASSERT_TRUE(Unpack(tree));
  const struct {
    const char* file;
    std::vector<const char*> needs, needs_not;
  } kBinaries[] = {
      // One ordinary executable: the monitor links Qt and the program itself.
      {"thermeon", {"libQt6Widgets.so.6", "libc.so.6"}, {"libpulse", "libasound"}},
      {"thermeon-help", {"libc.so.6"}, {"libpulse", "libasound"}},
      {"thermeon-sound-pulse.so", {"libpulse-simple.so.0", "libc.so.6"}, {"libasound", "libQt"}},
      {"thermeon-sound-alsa.so", {"libasound.so.2", "libc.so.6"}, {"libpulse", "libQt"}},
  };
  for (const auto& b : kBinaries) {
    SCOPED_TRACE(b.file);
    const QString path =
        QString::fromStdString((tree.path() / "usr/lib/thermeon" / b.file).string());
    const ToolResult dynamic = RunTool("readelf", {"-d", path});
    ASSERT_EQ(dynamic.exit_code, 0) << dynamic.output.toStdString();
    QStringList needed;
    const QRegularExpression entry(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (auto m = entry.globalMatch(QString::fromUtf8(dynamic.output)); m.hasNext();)
      needed << m.next().captured(1);
    for (const char* library : b.needs)
      EXPECT_TRUE(needed.contains(library))
          << library << " not in " << needed.join(' ').toStdString();
    for (const char* library : b.needs_not)
      EXPECT_TRUE(needed.filter(library).isEmpty()) << needed.join(' ').toStdString();
    const ToolResult sections = RunTool("readelf", {"-S", "-W", path});
    EXPECT_FALSE(sections.output.contains(".symtab")) << "not stripped";
    EXPECT_FALSE(sections.output.contains(".debug_")) << "not stripped";
  }
}

// The licence is stated where tools read it: the machine-readable copyright
// file for the package, the metainfo for software centres (whose own
// licence is CC0).
TEST_F(DebianPackage, SaysItIsFreeSoftwareUnderTheGpl) {
  TempDir tree;
  ASSERT_TRUE(Unpack(tree));
  std::ifstream copyright_file(tree.path() / "usr/share/doc/thermeon/copyright");
  const std::string copyright((std::istreambuf_iterator<char>(copyright_file)), {});
  EXPECT_NE(copyright.find("Files: *\nCopyright: 2026 the Thermeon! developers\n"
                           "License: GPL-3.0-or-later\n"),
            std::string::npos)
      << copyright;
  EXPECT_NE(copyright.find("\nLicense: GPL-3.0-or-later\n This program is free software"),
            std::string::npos)
      << "no licence text for GPL-3.0-or-later";
  std::ifstream metainfo_file(tree.path() /
                              "usr/share/metainfo/org.thermeon.Thermeon.metainfo.xml");
  const std::string metainfo((std::istreambuf_iterator<char>(metainfo_file)), {});
  EXPECT_NE(metainfo.find("<metadata_license>CC0-1.0</metadata_license>"), std::string::npos);
  EXPECT_NE(metainfo.find("<project_license>GPL-3.0-or-later</project_license>"),
            std::string::npos);
}

// The package is shipped from a hardened, optimised build; a debug or
// sanitizer build is not hardened, on purpose.
#define SKIP_UNLESS_HARDENED()                                                  \
  if (!THERMEON_HARDENED)                                                       \
  GTEST_SKIP() << "this build is not hardened (a debug or sanitizer build, or " \
                  "THERMEON_HARDEN=OFF); the package is shipped from a hardened one"

// No error or warning, and, among its notes too, no gap in the hardening.
TEST_F(DebianPackage, LintianFindsNoErrorAndNoHardeningGap) {
  SKIP_UNLESS_HARDENED();
  if (!ToolAvailable("lintian")) GTEST_SKIP() << "lintian is not installed";
  const ToolResult lintian = RunTool("lintian", {"-I", "--no-tag-display-limit", deb_}, 240000);
  EXPECT_EQ(lintian.exit_code, 0) << lintian.output.toStdString();
  const QString verdict = QString::fromUtf8(lintian.output);
  EXPECT_FALSE(verdict.contains(QRegularExpression("^[EW]: ", QRegularExpression::MultilineOption)))
      << lintian.output.toStdString();
  // An override the compiler made needless (clang with a newer C library
  // checks what gcc's build proves safe) is no gap.
  EXPECT_FALSE(verdict.contains(QRegularExpression("^(?!.*unused-override).* hardening-",
                                                   QRegularExpression::MultilineOption)))
      << lintian.output.toStdString();
}

// What lintian does not look at as well: every source was compiled with
// fortified functions (the one override shipped leans on that), every
// binary has a stack protector and read-only relocations bound at start,
// and the programs are position-independent.
TEST_F(DebianPackage, EveryBinaryIsHardened) {
  SKIP_UNLESS_HARDENED();
  std::ifstream commands(THERMEON_BINARY_DIR "/compile_commands.json");
  ASSERT_TRUE(commands.is_open()) << "the build keeps no compile commands";
  int compiled = 0;
  for (std::string line; std::getline(commands, line);) {
    if (line.find("\"command\":") == std::string::npos) continue;
    ++compiled;
    EXPECT_NE(line.find("-D_FORTIFY_SOURCE="), std::string::npos) << "not fortified: " << line;
  }
  EXPECT_GT(compiled, 0);

  TempDir tree;
  ASSERT_TRUE(Unpack(tree));
  const struct {
    const char* file;
    bool program;
  } kBinaries[] = {{"thermeon", true},
                   {"thermeon-help", true},
                   {"thermeon-sound-pulse.so", false},
                   {"thermeon-sound-alsa.so", false}};
  for (const auto& b : kBinaries) {
    SCOPED_TRACE(b.file);
    const QString path =
        QString::fromStdString((tree.path() / "usr/lib/thermeon" / b.file).string());
    const QString dynamic = QString::fromUtf8(RunTool("readelf", {"-d", "-W", path}).output);
    const QString segments = QString::fromUtf8(RunTool("readelf", {"-l", "-W", path}).output);
    const QString symbols =
        QString::fromUtf8(RunTool("readelf", {"--dyn-syms", "-W", path}).output);
    EXPECT_TRUE(symbols.contains(" __stack_chk_fail")) << "no stack protector";
    EXPECT_TRUE(segments.contains("GNU_RELRO")) << "no read-only relocations";
    EXPECT_TRUE(dynamic.contains(QRegularExpression(R"(\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW)")))
        << "relocations not bound at start: " << dynamic.toStdString();
    if (b.program) {
      EXPECT_TRUE(dynamic.contains(QRegularExpression(R"(\(FLAGS_1\).* PIE)")))
          << "not position-independent";
    }
  }
}

// dpkg's own install into a scratch root (the libraries come from this
// system), the monitor started from the installed launcher, then a removal
// that leaves nothing behind.
TEST_F(DebianPackage, InstallsStartsAndRemovesCleanly) {
  TempDir root;
  const fs::path admin = root.path() / "var/lib/dpkg";
  fs::create_directories(admin / "info");
  fs::create_directories(admin / "updates");
  std::ofstream(admin / "status").close();
  std::ofstream(admin / "available").close();
  const QStringList dpkg = {"--force-not-root", "--log=/dev/null",
                            "--admindir=" + QString::fromStdString(admin.string()),
                            "--instdir=" + QString::fromStdString(root.path().string())};

  // The scratch root holds no libraries, so their packages are not there.
  const ToolResult install = RunTool("dpkg", dpkg + QStringList{"--force-depends", "-i", deb_});
  ASSERT_EQ(install.exit_code, 0) << install.output.toStdString();
  const fs::path launcher = root.path() / "usr/bin/thermeon";
  ASSERT_TRUE(fs::exists(launcher));
  EXPECT_TRUE(fs::exists(root.path() / "usr/lib/thermeon/thermeon.hlp"));

  TempDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("THERMEON_JOYSTICK", "sim");
  env.insert("THERMEON_SOUND", "null");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((home.path() / "config").string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.path().string()));
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  QProcess monitor;
  monitor.setProcessEnvironment(env);
  monitor.setProcessChannelMode(QProcess::ForwardedChannels);
  monitor.start(QString::fromStdString(launcher.string()), {});
  ASSERT_TRUE(monitor.waitForStarted(10000));
  EXPECT_FALSE(monitor.waitForFinished(2000)) << "exit code " << monitor.exitCode();
  EXPECT_EQ(fs::canonical("/proc/" + std::to_string(monitor.processId()) + "/exe"),
            fs::canonical(root.path() / "usr/lib/thermeon/thermeon"));
  monitor.terminate();
  monitor.waitForFinished(10000);

  const ToolResult remove = RunTool("dpkg", dpkg + QStringList{"-r", "thermeon"});
  ASSERT_EQ(remove.exit_code, 0) << remove.output.toStdString();
  EXPECT_FALSE(fs::exists(root.path() / "usr")) << "files left after removal";
}

}  // namespace
