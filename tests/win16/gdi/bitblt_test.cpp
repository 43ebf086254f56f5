// BitBlt: copies onto a window's surface and between memory contexts,
// clipped to what both sides hold, and shown on the screen promptly without
// the window repainting itself.
#include <gtest/gtest.h>

#include "support/win16/gdi_test.h"
#include "support/win16/user_test.h"
#include "test_resources.h"
#include "test_window.h"
#include "win16/user/window/screen_update.h"
#include "win16/windows.h"

namespace {

using test_resources::ExpectedPixel;
using win16::test::GrabClientArea;

// A memory context holding one of the test bitmaps, released at the end.
struct Source {
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ own;
  int number;

  Source(LPCSTR name, int number_for_pixels)
      : bitmap(LoadBitmap(test_resources::Instance(), name)),
        dc(CreateCompatibleDC(nullptr)),
        own(SelectObject(dc, bitmap)),
        number(number_for_pixels) {}
  ~Source() {
    SelectObject(dc, own);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// One drawing step as the program makes it: get the context, copy, release.
BOOL CopyToWindow(HWND hwnd, int x, int y, int width, int height, const Source& source, int xs = 0,
                  int ys = 0) {
  HDC hdc = GetDC(hwnd);
  BOOL ok = BitBlt(hdc, x, y, width, height, source.dc, xs, ys, SRCCOPY);
  ReleaseDC(hwnd, hdc);
  return ok;
}

TEST(BitBltTest, ACopyReplacesExactlyItsRectangleOfTheSurface) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  const auto before = GrabClientArea(hwnd);
  Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
  ASSERT_TRUE(CopyToWindow(hwnd, 51, 59, 18, 25, glyph));
  const auto after = GrabClientArea(hwnd);
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const bool inside = x >= 51 && x < 69 && y >= 59 && y < 84;
      const uint32_t expected =
          inside ? ExpectedPixel(test_resources::kGlyphNumber, x - 51, y - 59) : before.At(x, y);
      ASSERT_EQ(after.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(BitBltTest, CopiesAreClippedToTheClientAreaAndTheSource) {
  const struct {
    int x, y, width, height, xs, ys;
  } cases[] = {
      {0, 0, 192, 144, 0, 0},    // the panel: its bottom ten rows fall outside
      {180, 120, 18, 25, 0, 0},  // over the bottom-right corner
      {-5, -7, 18, 25, 0, 0},    // over the top-left corner
      {10, 10, 50, 50, 10, 0},   // wider than what is left of the source
      {300, 10, 18, 25, 0, 0},   // wholly outside
  };
  for (const auto& c : cases) {
    TestWindows windows;
    HWND hwnd = windows.CreateMain();
    const auto before = GrabClientArea(hwnd);
    Source panel(MAKEINTRESOURCE(test_resources::kPanelNumber), test_resources::kPanelNumber);
    Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
    const Source& source = c.width == 192 ? panel : glyph;
    const int source_width = c.width == 192 ? 192 : 18;
    const int source_height = c.width == 192 ? 144 : 25;
    EXPECT_TRUE(CopyToWindow(hwnd, c.x, c.y, c.width, c.height, source, c.xs, c.ys));
    const auto after = GrabClientArea(hwnd);
    for (int y = 0; y < after.height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        const int sx = x - c.x + c.xs;
        const int sy = y - c.y + c.ys;
        const bool copied = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height &&
                            sx < source_width && sy < source_height;
        const uint32_t expected = copied ? ExpectedPixel(source.number, sx, sy) : before.At(x, y);
        ASSERT_EQ(after.At(x, y), expected)
            << "case " << c.x << "," << c.y << " at " << x << "," << y;
      }
    }
  }
}

TEST(BitBltTest, CopiesBetweenMemoryContextsAndRefusesOtherRasterOperations) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
  Source panel(MAKEINTRESOURCE(test_resources::kPanelNumber), test_resources::kPanelNumber);
  // The glyph onto the panel bitmap at (100, 50), then the panel to the window.
  ASSERT_TRUE(BitBlt(panel.dc, 100, 50, 18, 25, glyph.dc, 0, 0, SRCCOPY));
  ASSERT_TRUE(CopyToWindow(hwnd, 0, 0, 192, 144, panel));
  const auto after = GrabClientArea(hwnd);
  EXPECT_EQ(after.At(100, 50), ExpectedPixel(test_resources::kGlyphNumber, 0, 0));
  EXPECT_EQ(after.At(117, 74), ExpectedPixel(test_resources::kGlyphNumber, 17, 24));
  EXPECT_EQ(after.At(99, 50), ExpectedPixel(test_resources::kPanelNumber, 99, 50));
  EXPECT_EQ(after.At(118, 74), ExpectedPixel(test_resources::kPanelNumber, 118, 74));

  HDC hdc = GetDC(hwnd);
  EXPECT_FALSE(BitBlt(hdc, 0, 0, 18, 25, glyph.dc, 0, 0, 0x00EE0086UL));  // SRCPAINT
  EXPECT_FALSE(BitBlt(hdc, 0, 0, 18, 25, nullptr, 0, 0, SRCCOPY));
  ReleaseDC(hwnd, hdc);
}

TEST(BitBltTest, ACopyIsShownPromptlyWithoutTheWindowRepaintingItself) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  windows.received.clear();

  Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
  CopyToWindow(hwnd, 69, 59, 18, 25, glyph);
  Pump();
  EXPECT_TRUE(Only(windows.received, WM_PAINT, WM_ERASEBKGND).empty());
  const RECT repainted = win16::test::LastRepaint(hwnd);
  EXPECT_EQ(repainted.left, 69);
  EXPECT_EQ(repainted.top, 59);
  EXPECT_EQ(repainted.right, 69 + 18);
  EXPECT_EQ(repainted.bottom, 59 + 25);

  const auto painted = win16::test::RenderClientArea(hwnd);
  const auto surface = GrabClientArea(hwnd);
  ASSERT_EQ(painted.width, surface.width);
  EXPECT_EQ(painted.rgb, surface.rgb);
  EXPECT_EQ(painted.At(69, 59), ExpectedPixel(test_resources::kGlyphNumber, 0, 0));
}

TEST(BitBltTest, ACopyThatChangesNoPixelIsNotRepainted) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();

  Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
  CopyToWindow(hwnd, 51, 59, 18, 25, glyph);
  Pump();
  // The same copy again, then one that changes the next cell: only the
  // second reaches the screen.
  CopyToWindow(hwnd, 51, 59, 18, 25, glyph);
  CopyToWindow(hwnd, 69, 59, 18, 25, glyph);
  Pump();
  const RECT repainted = win16::test::LastRepaint(hwnd);
  EXPECT_EQ(repainted.left, 69);
  EXPECT_EQ(repainted.right, 69 + 18);
  EXPECT_EQ(GrabClientArea(hwnd).At(51, 59), ExpectedPixel(test_resources::kGlyphNumber, 0, 0));
}

// A copy repeated at every poll is skipped once it is known to stand; each
// case first copies the glyph to (51, 59), then changes something that
// copy depended on, then repeats it: the window must show what the
// repeated copy really gives.
TEST(BitBltTest, ARepeatedCopyShowsWhatItsSourceHoldsNow) {
  using Expected = uint32_t (*)(int x, int y);  // at (51 + x, 59 + y)
  const struct {
    const char* name;
    void (*change)(HWND hwnd, Source& glyph, Source& panel);
    int xs;  // the repeated copy's source corner
    Expected expected;
  } cases[] = {
      {"nothing changed", [](HWND, Source&, Source&) {}, 0,
       [](int x, int y) { return ExpectedPixel(test_resources::kGlyphNumber, x, y); }},
      {"the glyph bitmap drawn on",
       [](HWND, Source& glyph, Source& panel) {
         BitBlt(glyph.dc, 0, 0, 18, 25, panel.dc, 100, 50, SRCCOPY);
       },
       0,
       [](int x, int y) { return ExpectedPixel(test_resources::kPanelNumber, 100 + x, 50 + y); }},
      {"the window drawn over",
       [](HWND hwnd, Source&, Source& panel) { CopyToWindow(hwnd, 0, 0, 192, 144, panel); }, 0,
       [](int x, int y) { return ExpectedPixel(test_resources::kGlyphNumber, x, y); }},
      {"part of the cell copied over from the window itself",
       [](HWND hwnd, Source&, Source&) {
         HDC hdc = GetDC(hwnd);
         BitBlt(hdc, 60, 70, 5, 5, hdc, 0, 0, SRCCOPY);
         ReleaseDC(hwnd, hdc);
       },
       0, [](int x, int y) { return ExpectedPixel(test_resources::kGlyphNumber, x, y); }},
      {"another corner of the same bitmap", [](HWND, Source&, Source&) {}, 3,
       [](int x, int y) {
         return x + 3 < 18 ? ExpectedPixel(test_resources::kGlyphNumber, x + 3, y)
                           : ExpectedPixel(test_resources::kGlyphNumber, x, y);
       }},
  };
  for (const auto& c : cases) {
    TestWindows windows;
    HWND hwnd = windows.CreateMain();
    Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
    Source panel(MAKEINTRESOURCE(test_resources::kPanelNumber), test_resources::kPanelNumber);
    CopyToWindow(hwnd, 51, 59, 18, 25, glyph);
    c.change(hwnd, glyph, panel);
    CopyToWindow(hwnd, 51, 59, 18, 25, glyph, c.xs, 0);
    const auto after = GrabClientArea(hwnd);
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 18; ++x) {
        ASSERT_EQ(after.At(51 + x, 59 + y), c.expected(x, y)) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(BitBltTest, ARepeatedCopyFromANewBitmapIsNotTakenForTheOldOne) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  {
    Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
    CopyToWindow(hwnd, 51, 59, 18, 25, glyph);
  }
  // The glyph's bitmap and context are gone; the next ones may well take
  // their places in memory, and the same copy from them must still copy.
  Source panel(MAKEINTRESOURCE(test_resources::kPanelNumber), test_resources::kPanelNumber);
  CopyToWindow(hwnd, 51, 59, 18, 25, panel);
  const auto after = GrabClientArea(hwnd);
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 18; ++x) {
      ASSERT_EQ(after.At(51 + x, 59 + y), ExpectedPixel(test_resources::kPanelNumber, x, y))
          << x << "," << y;
    }
  }
}

TEST(BitBltTest, AServiceAboutToHoldTheThreadCanShowTheChangesAtOnce) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  windows.received.clear();

  Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
  CopyToWindow(hwnd, 87, 59, 18, 25, glyph);
  win16::ShowChangedSurfacesNow();  // no loop turn in between
  const RECT repainted = win16::test::LastRepaint(hwnd);
  EXPECT_EQ(repainted.left, 87);
  EXPECT_EQ(repainted.bottom, 59 + 25);
  // Neither now nor at the loop's next turn does the window repaint itself,
  // which would wipe the copy off the panel.
  Pump();
  EXPECT_TRUE(Only(windows.received, WM_PAINT, WM_ERASEBKGND).empty());
  EXPECT_EQ(GrabClientArea(hwnd).At(87, 59), ExpectedPixel(test_resources::kGlyphNumber, 0, 0));
}

TEST(BitBltTest, RepaintingForTheDesktopRunsThePaintCycleOverTheSurface) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  Source panel(MAKEINTRESOURCE(test_resources::kPanelNumber), test_resources::kPanelNumber);
  // Like the program: the panel is painted on every erase.
  windows.behaviour = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_ERASEBKGND) CopyToWindow(hwnd, 0, 0, 192, 144, panel);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  Pump();
  const auto painted = win16::test::RenderClientArea(hwnd);
  ASSERT_EQ(painted.width, 192);
  ASSERT_EQ(painted.height, 134);
  for (int y = 0; y < painted.height; y += 7) {
    for (int x = 0; x < painted.width; x += 5) {
      ASSERT_EQ(painted.At(x, y), ExpectedPixel(test_resources::kPanelNumber, x, y))
          << x << "," << y;
    }
  }
}

TEST(GdiUsageTest, EverythingMadeIsCountedUntilReleased) {
  const auto start = win16::test::GetGdiUsage();
  {
    Source glyph(MAKEINTRESOURCE(test_resources::kGlyphNumber), test_resources::kGlyphNumber);
    const auto during = win16::test::GetGdiUsage();
    EXPECT_EQ(during.bitmaps, start.bitmaps + 1);
    EXPECT_EQ(during.memory_dcs, start.memory_dcs + 1);
  }
  const auto end = win16::test::GetGdiUsage();
  EXPECT_EQ(end.bitmaps, start.bitmaps);
  EXPECT_EQ(end.memory_dcs, start.memory_dcs);
  EXPECT_EQ(end.window_dcs, 0);
  EXPECT_EQ(end.faults, start.faults);
}

}  // namespace
