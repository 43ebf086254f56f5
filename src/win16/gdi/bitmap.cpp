// Implements LoadBitmap, GetObject and DeleteObject.
//
// A bitmap's pixels are kept as 32-bit RGB whatever depth the resource
// stored, so copies are plain row moves; GetObject still reports the stored
// depth.
#include <QImage>
#include <unordered_map>

#include "win16/gdi/gdi_objects.h"
#include "win16/gdi/gdi_registry.h"
#include "win16/hot.h"
#include "win16/kernel/balance_check.h"
#include "win16/kernel/resource.h"
#include "win16/kernel/resource_lookup.h"

namespace win16 {

namespace {

// Keyed by the handle as the program holds it (the base pointer).
WIN16_HOT std::unordered_map<HGDIOBJ, Bitmap*>& Bitmaps() {
  static std::unordered_map<HGDIOBJ, Bitmap*> bitmaps;
  return bitmaps;
}

HGDIOBJ AsObject(Bitmap* bitmap) { return static_cast<HBITMAP>(bitmap); }

Bitmap* AddBitmap(QImage image, int bits_per_pixel, bool stock) {
  auto* bitmap = new Bitmap;
  bitmap->image = std::move(image);
  bitmap->bits_per_pixel = bits_per_pixel;
  bitmap->stock = stock;
  bitmap->generation = NewBitmapGeneration();
  Bitmaps().emplace(AsObject(bitmap), bitmap);
  return bitmap;
}

// The depth the image had in its file, as far as the reader tells it.
int StoredBitsPerPixel(const QImage& image) {
  if (image.colorCount() > 0) {
    for (int bits : {1, 4, 8}) {
      if (image.colorCount() <= (1 << bits)) return bits;
    }
  }
  return image.depth();
}

// Scan-line length as the original platform gave it: rounded up to words.
int WidthBytes(int width, int bits_per_pixel) { return (width * bits_per_pixel + 15) / 16 * 2; }

}  // namespace

std::uint64_t NewBitmapGeneration() {
  static std::uint64_t last = 0;
  return ++last;
}

WIN16_HOT Bitmap* LiveBitmap(HGDIOBJ object) {
  auto it = Bitmaps().find(object);
  return it == Bitmaps().end() ? nullptr : it->second;
}

Bitmap* StockBitmap() {
  static Bitmap* stock = [] {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::black);
    return AddBitmap(std::move(pixel), 1, true);
  }();
  return stock;
}

int LiveBitmapCount() {
  int count = 0;
  for (const auto& [handle, bitmap] : Bitmaps()) count += bitmap->stock ? 0 : 1;
  return count;
}

}  // namespace win16

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  std::span<const uint8_t> bytes = win16::FindResourceBytes(hInstance, lpBitmapName, RT_BITMAP);
  if (bytes.empty()) return nullptr;
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) return nullptr;
  const int bits = win16::StoredBitsPerPixel(image);
  return win16::AddBitmap(image.convertToFormat(QImage::Format_RGB32), bits, false);
}

WIN16_HOT int GetObject(HGDIOBJ hObject, int nCount, void* lpObject) {
  const win16::Bitmap* bitmap = win16::LiveBitmap(hObject);
  if (bitmap == nullptr || lpObject == nullptr || nCount < static_cast<int>(sizeof(BITMAP))) {
    return 0;
  }
  BITMAP* bm = static_cast<BITMAP*>(lpObject);
  bm->bmType = 0;
  bm->bmWidth = bitmap->image.width();
  bm->bmHeight = bitmap->image.height();
  bm->bmWidthBytes = win16::WidthBytes(bm->bmWidth, bitmap->bits_per_pixel);
  bm->bmPlanes = 1;
  bm->bmBitsPixel = static_cast<BYTE>(bitmap->bits_per_pixel);
  bm->bmBits = nullptr;  // the pixels stay the stand-in's
  return static_cast<int>(sizeof(BITMAP));
}

BOOL DeleteObject(HGDIOBJ hObject, win16::SourceLocation where) {
  if (hObject == nullptr) return FALSE;
  win16::Bitmap* bitmap = win16::LiveBitmap(hObject);
  if (!win16::CheckBalance(bitmap != nullptr, "DeleteObject", "not a live GDI object", where))
    return FALSE;
  if (bitmap->stock) return TRUE;  // stock objects outlive every request to delete them
  if (!win16::CheckBalance(bitmap->selections == 0, "DeleteObject",
                           "the bitmap is still selected into a device context", where)) {
    return FALSE;
  }
  win16::Bitmaps().erase(hObject);
  delete bitmap;
  return TRUE;
}
