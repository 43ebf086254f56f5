// LoadBitmap, GetObject and DeleteObject.
#include <gtest/gtest.h>

#include "balance_fault.h"
#include "support/win16/gdi_test.h"
#include "test_resources.h"
#include "win16/windows.h"

namespace {

using win16::test::GetGdiUsage;

// The spellings cover an exact name, the same name in other case, a number through MAKEINTRESOURCE
// and a number as text after a hash sign.
TEST(LoadBitmapTest, FindsBitmapsByNameAndByNumberAtTheirStoredSize) {
  HINSTANCE instance = test_resources::Instance();
  const struct {
    LPCSTR name;
    int width;
    int height;
  } cases[] = {
      {"Picture", test_resources::kPictureWidth, test_resources::kPictureHeight},
      {"PICTURE", test_resources::kPictureWidth, test_resources::kPictureHeight},
      {MAKEINTRESOURCE(test_resources::kGlyphNumber), 18, 25},
      {"#115", 18, 25},
      {MAKEINTRESOURCE(test_resources::kPanelNumber), 192, 144},
  };
  // Taken once for all cases, so each round must delete its bitmap or the next round's count is
  // off by one.
  const int before = GetGdiUsage().bitmaps;
  for (const auto& c : cases) {
    HBITMAP bitmap = LoadBitmap(instance, c.name);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetGdiUsage().bitmaps, before + 1);
    BITMAP bm{};
    EXPECT_EQ(GetObject(bitmap, sizeof(BITMAP), &bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    EXPECT_EQ(bm.bmBitsPixel, 4);  // sixteen colours
    EXPECT_EQ(bm.bmPlanes, 1);
    // Rows are padded to whole 16-bit words: 18 pixels at 4 bits are 72 bits, (72 + 15) / 16 = 5
    // words, so 10 bytes; 192 pixels fill exactly 48 words, 96 bytes.
    EXPECT_EQ(bm.bmWidthBytes, (c.width * 4 + 15) / 16 * 2);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetGdiUsage().bitmaps, before);
  }
}

TEST(LoadBitmapTest, GivesNullForWhatIsNotABitmapThere) {
  HINSTANCE instance = test_resources::Instance();
  EXPECT_EQ(LoadBitmap(instance, "Missing"), nullptr);
  EXPECT_EQ(LoadBitmap(instance, MAKEINTRESOURCE(test_resources::kIconNumber)), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, "Picture"), nullptr);
  EXPECT_EQ(GetGdiUsage().bitmaps, 0);
}

TEST(GetObjectTest, RefusesTooSmallABufferAndDeadHandles) {
  HBITMAP bitmap = LoadBitmap(test_resources::Instance(), "Picture");
  BITMAP bm{};
  // One byte short gives 0, not a partly filled structure.
  EXPECT_EQ(GetObject(bitmap, sizeof(BITMAP) - 1, &bm), 0);
  EXPECT_EQ(GetObject(bitmap, sizeof(BITMAP), nullptr), 0);
  DeleteObject(bitmap);
  EXPECT_EQ(GetObject(bitmap, sizeof(BITMAP), &bm), 0);
}

TEST(DeleteObjectTest, DeletingTwiceIsCaught) {
  HBITMAP bitmap = LoadBitmap(test_resources::Instance(), "Picture");
  ASSERT_TRUE(DeleteObject(bitmap));
  EXPECT_BALANCE_FAULT(DeleteObject(bitmap), "not a live GDI object");
  // Called outside the macro, so null must be refused without a fault: an aborting build would end
  // the test here.
  EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(DeleteObjectTest, DeletingASelectedBitmapIsCaughtAndRefused) {
  HBITMAP bitmap = LoadBitmap(test_resources::Instance(), "Picture");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_BALANCE_FAULT(DeleteObject(bitmap), "still selected");
  // In an aborting build the refused deletion ran in the death test's child process, so the
  // parent's bitmap would prove nothing.
  if (!win16::kBalanceFaultAborts) {
    BITMAP bm{};
    EXPECT_NE(GetObject(bitmap, sizeof bm, &bm), 0);  // refused, so still there
  }
  // The bitmap must leave the context first, or the deletion below would be refused again.
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
