// CreateCompatibleDC, SelectObject, DeleteDC, GetDC and ReleaseDC, and the
// balance of contexts that tests can assert on.
#include <gtest/gtest.h>

#include "balance_fault.h"
#include "support/win16/gdi_test.h"
#include "test_resources.h"
#include "test_window.h"
#include "win16/windows.h"

namespace {

using win16::test::GetGdiUsage;

TEST(SelectObjectTest, ReturnsTheContextsOwnBitmapFirstAndThenThePreviousOne) {
  HINSTANCE instance = test_resources::Instance();
  HBITMAP a = LoadBitmap(instance, "Picture");
  HBITMAP b = LoadBitmap(instance, MAKEINTRESOURCE(test_resources::kGlyphNumber));
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  // An absolute count: it holds only if earlier tests in this process released their contexts.
  EXPECT_EQ(GetGdiUsage().memory_dcs, 1);

  HGDIOBJ own = SelectObject(dc, a);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, static_cast<HGDIOBJ>(a));
  BITMAP bm{};
  ASSERT_NE(GetObject(own, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 1);  // the context's own 1 x 1 bitmap
  EXPECT_EQ(bm.bmHeight, 1);

  EXPECT_EQ(SelectObject(dc, b), static_cast<HGDIOBJ>(a));
  // Selecting the bitmap a context already holds is no conflict: it comes back as its own
  // predecessor, where a second context would get null.
  EXPECT_EQ(SelectObject(dc, b), static_cast<HGDIOBJ>(b));  // already there
  // Putting the context's own bitmap back frees b; a was freed when b replaced it. Only then can
  // both be deleted without a fault.
  EXPECT_EQ(SelectObject(dc, own), static_cast<HGDIOBJ>(b));
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetGdiUsage().memory_dcs, 0);
  EXPECT_EQ(GetGdiUsage().bitmaps, 0);
}

TEST(SelectObjectTest, ABitmapSitsInOneMemoryContextAtATime) {
  HBITMAP bitmap = LoadBitmap(test_resources::Instance(), "Picture");
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);
  HGDIOBJ own = SelectObject(first, bitmap);
  // The refusal is a plain null and not a balance fault, since the call stands outside the macro
  // and must not abort.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  // Deleting a context lets its bitmap go to another.
  EXPECT_TRUE(DeleteDC(first));
  // Only non-null matters here: the result is whatever the second context held before.
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(own));  // a stock object: deleting it changes nothing
  // The stock bitmap was obtained from the first context, which is gone by now, and DeleteObject
  // was called on it too; a new context still accepts it.
  HDC third = CreateCompatibleDC(nullptr);
  EXPECT_NE(SelectObject(third, own), nullptr);
  DeleteDC(third);
}

TEST(SelectObjectTest, DeadHandlesAreCaught) {
  HBITMAP bitmap = LoadBitmap(test_resources::Instance(), "Picture");
  HDC dc = CreateCompatibleDC(nullptr);
  DeleteObject(bitmap);
  // The bitmap was never selected, so its deletion succeeded and the only fault is the use of the
  // dead handle.
  EXPECT_BALANCE_FAULT(SelectObject(dc, bitmap), "not a live bitmap");
  DeleteDC(dc);
  EXPECT_BALANCE_FAULT(DeleteDC(dc), "not a live device context");
}

TEST(GetDcTest, AWindowContextIsGotAndReleasedPerStep) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetGdiUsage().window_dcs, 1);
  HDC second = GetDC(hwnd);
  // Two contexts for one window can be out at once, each with its own handle and its own release.
  EXPECT_NE(second, dc);
  EXPECT_EQ(ReleaseDC(hwnd, second), 1);
  EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
  EXPECT_EQ(GetGdiUsage().window_dcs, 0);
  EXPECT_EQ(GetDC(nullptr), nullptr);
  // A window context draws on its window; it takes no bitmap.
  HBITMAP bitmap = LoadBitmap(test_resources::Instance(), "Picture");
  // This reuses the variable of a context already released; the new one needs its own ReleaseDC
  // below.
  dc = GetDC(hwnd);
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  ReleaseDC(hwnd, dc);
  DeleteObject(bitmap);
}

TEST(GetDcTest, ReleasingTwiceOrForAnotherWindowIsCaught) {
  TestWindows windows;
  HWND a = windows.CreateMain();
  HWND b = windows.CreateMain();
  HDC dc = GetDC(a);
  // The fault must leave the context out: the release for the right window on the next line still
  // returns 1.
  EXPECT_BALANCE_FAULT(ReleaseDC(b, dc), "not a device context got for this window");
  EXPECT_EQ(ReleaseDC(a, dc), 1);
  EXPECT_BALANCE_FAULT(ReleaseDC(a, dc), "not a device context got for this window");
  HDC memory = CreateCompatibleDC(nullptr);
  // The memory context is live, but it came from CreateCompatibleDC, so ReleaseDC has to reject
  // it; DeleteDC is what ends it.
  EXPECT_BALANCE_FAULT(ReleaseDC(a, memory), "not a device context got for this window");
  DeleteDC(memory);
}

TEST(GetDcTest, AContextKeptPastItsMessageIsCaught) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  HDC kept = nullptr;
  // The handler gets a context and returns without releasing it, so the fault can only be raised
  // once DispatchMessage sees the handler finish.
  windows.behaviour = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_USER) kept = GetDC(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  };
  MSG msg{hwnd, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_BALANCE_FAULT(DispatchMessage(&msg), "not released while handling the message");
  // Where faults are only counted, the handler ran in this process and kept is set. With a death
  // test it ran in the child, so kept is still null here and there is nothing to release.
  if (kept != nullptr) ReleaseDC(hwnd, kept);
}

TEST(GetDcTest, DestroyingAWindowWithItsContextOutIsCaughtAndTakesItBack) {
  TestWindows windows;
  HWND hwnd = windows.CreateMain();
  HDC dc = GetDC(hwnd);
  EXPECT_BALANCE_FAULT(DestroyWindow(hwnd), "was not released");
  // The parent's window was not destroyed in that case, so its context is still out and has to be
  // released by hand; a counting build gets it back from DestroyWindow itself.
  if (win16::kBalanceFaultAborts) ReleaseDC(hwnd, dc);  // the fault ran in a child process
  EXPECT_EQ(GetGdiUsage().window_dcs, 0);
}

}  // namespace
