// Which Qt platform the stand-in asks for on the desktops people use.
#include "host_desktop/desktop_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace {

TEST(DesktopSessionTest, WaylandSessionsRunThroughXWaylandUnlessTheUserChose) {
  const struct {
    const char* name;
    const char* wayland_display;
    const char* display;
    const char* chosen;    // QT_QPA_PLATFORM before
    const char* expected;  // QT_QPA_PLATFORM after, null for unset
  } cases[] = {
      {"GNOME on Wayland with XWayland", "wayland-0", ":0", nullptr, "xcb"},
      {"an empty choice is no choice", "wayland-0", ":0", "", "xcb"},
      {"the user chose Wayland", "wayland-0", ":0", "wayland", "wayland"},
      {"the user chose something else", "wayland-0", ":0", "offscreen", "offscreen"},
      {"Wayland without XWayland", "wayland-0", nullptr, nullptr, nullptr},
      {"an X11 session", nullptr, ":0", nullptr, nullptr},
      {"an empty WAYLAND_DISPLAY", "", ":0", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland_display);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv platform("QT_QPA_PLATFORM", c.chosen);
    host_desktop::PrepareDesktopSession();
    const char* after = getenv("QT_QPA_PLATFORM");
    if (c.expected == nullptr) {
      EXPECT_EQ(after, nullptr);
    } else {
      ASSERT_NE(after, nullptr);
      EXPECT_STREQ(after, c.expected);
    }
  }
  // The desktop learns the program's menu entry, for its name and icon.
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.thermeon.Thermeon");
}

// A changed readout reaches the X server through the socket, with no
// completion from the server to wake for, unless the user chose otherwise.
TEST(DesktopSessionTest, RepaintsGoThroughTheXConnectionUnlessTheUserChose) {
  const struct {
    const char* name;
    const char* chosen;    // QT_XCB_NO_MITSHM before
    const char* expected;  // after
  } cases[] = {
      {"unset", nullptr, "1"},
      {"empty", "", "1"},
      {"the user's own value", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv shared_memory("QT_XCB_NO_MITSHM", c.chosen);
    host_desktop::PrepareDesktopSession();
    const char* after = getenv("QT_XCB_NO_MITSHM");
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after, c.expected);
  }
}

}  // namespace
