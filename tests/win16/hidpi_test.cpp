// On a HiDPI screen (this binary asks for scale factor 1.5, which becomes 2)
// the client area stays 192 x 134 logical pixels and every one of them
// becomes a crisp 2 x 2 block on the screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/win16/menu_test.h"
#include "support/win16/user_test.h"
#include "test_resources.h"
#include "test_window.h"

namespace {

// Before main(), so before the Qt application exists.
const bool scaled = setenv("QT_SCALE_FACTOR", "1.5", 1) == 0;

TEST(HiDpiTest, TheClientAreaIsScaledByAWholeFactorWithNearestNeighbour) {
  // Fails early if the environment variable could not be set, as the factor of 2 expected below
  // would then have no basis.
  ASSERT_TRUE(scaled);
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  HBITMAP panel =
      LoadBitmap(test_resources::Instance(), MAKEINTRESOURCE(test_resources::kPanelNumber));
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ own = SelectObject(memory, panel);
  windows.behaviour = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_ERASEBKGND) {
      HDC hdc = GetDC(hwnd);
      // The source has 144 rows and the client area 134, so the last ten are clipped.
      BitBlt(hdc, 0, 0, 192, 144, memory, 0, 0, SRCCOPY);
      ReleaseDC(hwnd, hdc);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  // A marker for the loop below: messages ahead of it are dispatched, then its arrival ends the
  // loop, which would otherwise wait in GetMessage.
  PostMessage(nullptr, WM_USER, 0, 0);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_USER) DispatchMessage(&msg);

  const auto facts = win16::test::DescribeWindow(hwnd);
  EXPECT_EQ(facts.client_width, 192);
  EXPECT_EQ(facts.client_height, 134);
  const auto surface = win16::test::GrabClientArea(hwnd);
  const auto screen = win16::test::RenderClientArea(hwnd);
  ASSERT_EQ(screen.width, 2 * 192);
  ASSERT_EQ(screen.height, 2 * 134);
  // Integer division maps each 2 x 2 block to one surface pixel: screen columns 10 and 11 both
  // compare with column 5. A smoothed edge between two colours would fail.
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      ASSERT_EQ(screen.At(x, y), surface.At(x / 2, y / 2)) << x << "," << y;
    }
  }
  // The handler draws from the memory context and the window outlives this block, so it is
  // detached before the context and bitmap go.
  windows.behaviour = nullptr;
  SelectObject(memory, own);
  DeleteObject(panel);
  DeleteDC(memory);
}

}  // namespace

namespace {

TEST(HiDpiTest, TheMenuBarKeepsItsRowAndItsItemsFitIt) {
  TestWindows windows;
  HWND hwnd = windows.CreateShownMain();
  const RECT row = win16::test::MenuBarPlace(hwnd);
  const RECT client = win16::test::ClientAreaPlace(hwnd);
  // Both heights are in logical pixels; the screen scale does not enter into them.
  EXPECT_EQ(row.bottom - row.top, 18);
  EXPECT_EQ(client.top, row.bottom);
  EXPECT_EQ(client.bottom - client.top, 134);
  const auto items = win16::test::MenuBarItems(hwnd);
  // Without this an empty menu would pass, because the loop below would check nothing.
  ASSERT_FALSE(items.empty());
  for (const auto& item : items) {
    SCOPED_TRACE(item.text);
    EXPECT_GE(item.place.top, row.top);
    EXPECT_LE(item.place.bottom, row.bottom);
    EXPECT_LE(item.place.right, row.right);
  }
}

}  // namespace
