// The frames the window manager gives the monitor's windows, read from the
// X properties openbox reads, and driven through openbox as a user would:
// a dialog or notice asks for a title bar and border only, the main window
// for a minimise box too and no maximise box; the Close openbox offers on
// every frame (Alt+F4, its close box) closes a notice; a modal dialog is
// minimised and restored with the main window, whichever of the two the
// user minimises.
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <cstdint>

#include <gtest/gtest.h>

#include "e2e/monitor_on_desktop.h"
#include "host_desktop/motif_hints.h"

namespace {

constexpr const char* kWelcomeCaption = "Welcome to Thermeon! for Windows";
constexpr const char* kAboutCaption = "About Thermeon! ";
constexpr const char* kMainCaption = "Thermeon!";

using namespace host_desktop::motif;

struct MotifHints {
  bool read = false;
  uint32_t flags = 0;
  uint32_t functions = 0;
  uint32_t decorations = 0;
};

class FramesOnDesktop : public MonitorOnDesktopFixture {
 protected:
  unsigned long Window(const QString& title) const { return desktop_.FindWindow(title, kWaitMs); }

  QByteArray Property(unsigned long window, const char* name) const {
    return desktop_.Run("xprop", {"-id", QString::number(window), name});
  }

  MotifHints Hints(unsigned long window) const {
    MotifHints hints;
    const QString text = QString::fromLatin1(Property(window, "_MOTIF_WM_HINTS"));
    const QRegularExpressionMatch match =
        QRegularExpression("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)").match(text);
    if (!match.hasMatch()) return hints;
    hints.read = true;
    hints.flags = match.captured(1).toUInt(nullptr, 16);
    hints.functions = match.captured(2).toUInt(nullptr, 16);
    hints.decorations = match.captured(3).toUInt(nullptr, 16);
    return hints;
  }

  // What openbox lets the user do with the window, in its own words.
  QByteArray AllowedActions(unsigned long window) const {
    return Property(window, "_NET_WM_ALLOWED_ACTIONS");
  }

  // "Normal" or "Iconic", as the window manager keeps it.
  QString State(unsigned long window) const {
    const QString text = QString::fromLatin1(Property(window, "WM_STATE"));
    const QRegularExpressionMatch match = QRegularExpression("window state: (\\w+)").match(text);
    return match.hasMatch() ? match.captured(1) : QString();
  }

  // Waits until both windows are in `state`; the two states last seen.
  std::pair<QString, QString> WaitForBoth(unsigned long a, unsigned long b, const QString& state) {
    std::pair<QString, QString> seen;
    QDeadlineTimer deadline(kWaitMs);
    do {
      seen = {State(a), State(b)};
      if (seen.first == state && seen.second == state) break;
      QThread::msleep(100);
    } while (!deadline.hasExpired());
    return seen;
  }

  unsigned long ActiveWindow() const {
    return desktop_.Run("xdotool", {"getactivewindow"}).trimmed().toULong();
  }

  void Xdotool(const QStringList& args) { desktop_.Run("xdotool", args); }
};

// A title bar and border; moved, and nothing else: no close, minimise or
// maximise box, no sizing.
void ExpectTitleAndBorderOnly(const MotifHints& hints, const char* which) {
  ASSERT_TRUE(hints.read) << which;
  EXPECT_EQ(hints.flags & (kHintsFunctions | kHintsDecorations),
            kHintsFunctions | kHintsDecorations)
      << which;
  EXPECT_EQ(hints.decorations & ~kDecorAll, kDecorTitle | kDecorBorder) << which;
  EXPECT_EQ(hints.decorations & kDecorAll, 0u) << which;
  EXPECT_EQ(hints.functions, kFunctionMove) << which;
}

TEST_F(FramesOnDesktop, DialogsAskForATitleBarOnlyAndGoAndComeBackWithTheMainWindow) {
  const unsigned long welcome = Window(kWelcomeCaption);
  ASSERT_NE(welcome, 0u);
  ExpectTitleAndBorderOnly(Hints(welcome), "welcome notice");

  // openbox draws a close box all the same; it and Alt+F4 close the
  // notice as its OK does.
  ASSERT_TRUE(CloseWithAltF4(kWelcomeCaption)) << "openbox's Close left the welcome notice open";
  const unsigned long main = Window(kMainCaption);
  ASSERT_NE(main, 0u);

  const MotifHints hints = Hints(main);
  ASSERT_TRUE(hints.read);
  EXPECT_EQ(hints.flags & (kHintsFunctions | kHintsDecorations),
            kHintsFunctions | kHintsDecorations);
  EXPECT_EQ(hints.decorations & (kDecorAll | kDecorMaximize | kDecorResizeHandle), 0u);
  EXPECT_EQ(hints.decorations & (kDecorTitle | kDecorBorder | kDecorMenu | kDecorMinimize),
            kDecorTitle | kDecorBorder | kDecorMenu | kDecorMinimize);
  EXPECT_EQ(hints.functions & (kFunctionAll | kFunctionMaximize | kFunctionResize), 0u);
  EXPECT_EQ(hints.functions & (kFunctionMove | kFunctionMinimize | kFunctionClose),
            kFunctionMove | kFunctionMinimize | kFunctionClose);
  const QByteArray actions = AllowedActions(main);
  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MINIMIZE")) << actions.toStdString();
  EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MAXIMIZE")) << actions.toStdString();
  EXPECT_FALSE(actions.contains("_NET_WM_ACTION_RESIZE")) << actions.toStdString();

  // Options > Configuration...: a dialog, not a notice.
  TypeInto(kMainCaption, {"alt+o", "c"});
  const unsigned long configure = Window("Configure");
  ASSERT_NE(configure, 0u);
  ExpectTitleAndBorderOnly(Hints(configure), "Configure");
  TypeInto("Configure", {"Escape"});
  ASSERT_TRUE(WaitGone("Configure"));

  // Help > About: minimising the main window takes the box along, and
  // restoring it brings both back, the box on top.
  TypeInto(kMainCaption, {"alt+h", "a"});
  const unsigned long about = Window(kAboutCaption);
  ASSERT_NE(about, 0u);
  ExpectTitleAndBorderOnly(Hints(about), "About box");
  Xdotool({"windowminimize", QString::number(main)});
  EXPECT_EQ(WaitForBoth(main, about, "Iconic"), (std::pair<QString, QString>("Iconic", "Iconic")));
  Xdotool({"windowactivate", QString::number(main)});
  EXPECT_EQ(WaitForBoth(main, about, "Normal"), (std::pair<QString, QString>("Normal", "Normal")));
  QDeadlineTimer deadline(kWaitMs);
  while (ActiveWindow() != about && !deadline.hasExpired()) QThread::msleep(100);
  EXPECT_EQ(ActiveWindow(), about);

  // Minimised itself (openbox draws that box too), the box takes the main
  // window along rather than leave it waiting; restoring it brings both.
  Xdotool({"windowminimize", QString::number(about)});
  EXPECT_EQ(WaitForBoth(main, about, "Iconic"), (std::pair<QString, QString>("Iconic", "Iconic")));
  Xdotool({"windowactivate", QString::number(about)});
  EXPECT_EQ(WaitForBoth(main, about, "Normal"), (std::pair<QString, QString>("Normal", "Normal")));

  EXPECT_TRUE(CloseWithAltF4(kAboutCaption)) << "openbox's Close left the About box open";
  EXPECT_NE(desktop_.FindWindow(kMainCaption, 0), 0u);
}

}  // namespace
