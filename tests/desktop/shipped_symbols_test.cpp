// The executables that ship carry none of the stand-in's hooks for tests
// (win16::test), which live in a library only tests and benchmarks link.
#include <gtest/gtest.h>

#include <QString>

#include "desktop/tool_run.h"

namespace {

struct Shipped {
  const char* path;
  const char* own_symbol;  // one it must show, so a stripped file cannot pass
};

TEST(ShippedExecutables, CarryNoHookForTests) {
  const Shipped shipped[] = {
      {THERMEON_MONITOR, "GetModuleFileName("},
      {THERMEON_HELP_VIEWER, "helpview::"},
  };
  for (const Shipped& file : shipped) {
    SCOPED_TRACE(file.path);
    const ToolResult symbols = RunTool("nm", {"-C", file.path});
    ASSERT_EQ(symbols.exit_code, 0) << symbols.output.toStdString();
    const QString text = QString::fromUtf8(symbols.output);
    EXPECT_TRUE(text.contains(QString::fromLatin1(file.own_symbol)));
    EXPECT_FALSE(text.contains(QStringLiteral("win16::test::")));
  }
}

}  // namespace
