/*
 * Builds a resource module in memory and registers it once for the tests. Images are drawn with
 * QImage and encoded to file bytes, then wrapped in entries that a directory is made from; the
 * menu is a static template and needs no bytes. The entries hold raw pointers into the byte
 * vectors, so the vectors and the entries live together in one static Module. Drawing and
 * ExpectedPixel share IndexAt, so a test can work out a pixel's colour without decoding anything.
 */
#include "test_resources.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <array>
#include <vector>

#include "win16/application.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource_table.h"
#include "win16/kernel/resource_templates.h"

namespace test_resources {

namespace {

const std::array<uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Steps of 3 across and 5 down give neighbouring pixels different colours, so a picture that is
// shifted or flipped shows up. For bitmap 0 at (2, 1) the index is 6 + 5 + 0 = 11, which is
// 0xFFFF00 in kPalette. The arguments must not be negative, since the remainder would then be
// negative too.
int IndexAt(int bitmap_number, int x, int y) { return (x * 3 + y * 5 + bitmap_number) % 16; }

std::vector<uint8_t> Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // A format without a writer plug-in ends here and yields an empty vector, so the application has
  // to exist before the first call.
  if (!writer.write(image)) return {};
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Bitmap(int number, int width, int height) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  // The palette has no alpha, so it is added here to make the colours opaque. The table must be
  // set before the pixels are, as setPixel on an indexed image takes an index into it.
  for (uint32_t c : kPalette) colours.push_back(0xFF000000u | c);
  image.setColorTable(colours);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<uint>(IndexAt(number, x, y)));
  }
  return Encode(image, "bmp");
}

std::vector<uint8_t> Icon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // The figure covers x 8 to 23 and y 4 to 27, leaving a transparent margin all round: pixel (0,
  // 0) is clear and (12, 10) is red.
  for (int y = 4; y < 28; ++y) {
    for (int x = 8; x < 24; ++x) image.setPixel(x, y, 0xFFFF0000u);
  }
  return Encode(image, "ico");
}

// The entry points at the bytes and does not copy them, so the vector must outlive the entry and
// must not be resized afterwards. A resource is named by a number with a null string, or by a
// string with the number 0.
win16::ResourceEntry Entry(uint16_t type, win16::ResourceId name,
                           const std::vector<uint8_t>& bytes) {
  win16::ResourceEntry entry{};
  entry.type = {type, nullptr};
  entry.name = name;
  entry.data = bytes.data();
  entry.size = bytes.size();
  return entry;
}

// Menu 110: a command on the bar itself, two popups, and a help popup that
// goes to the bar's right-hand end.
const win16::MenuItemTemplate kFileItems[] = {
    {"&Open", 301, 0, {}},
    {"", 0, win16::kMenuSeparator, {}},
    {"E&xit", 302, 0, {}},
};
const win16::MenuItemTemplate kViewItems[] = {
    {"&Grid", 311, win16::kMenuChecked, {}},
    {"&Ruler", 312, win16::kMenuGrayed, {}},
};
const win16::MenuItemTemplate kHelpItems[] = {
    {"&Index", 321, win16::kMenuHelp, {}},
};
// A popup has no command number of its own: it carries 0, the popup flag and its list of items.
const win16::MenuItemTemplate kBarItems[] = {
    {"&File", 0, win16::kMenuPopup, kFileItems},
    {"&View", 0, win16::kMenuPopup, kViewItems},
    {"&Now", 330, 0, {}},
    {"&Help", 0, win16::kMenuPopup | win16::kMenuHelp, kHelpItems},
};
const win16::MenuTemplate kMenu{kBarItems};

// A menu is handed over as a pointer to the template; data and size keep the zero values from the
// initialiser.
win16::ResourceEntry MenuEntry() {
  win16::ResourceEntry entry{};
  entry.type = {win16::kTypeMenu, nullptr};
  entry.name = {kMenuNumber, nullptr};
  entry.menu = &kMenu;
  return entry;
}

// Members are initialised in the order they are declared, so the vectors must stay above the
// entries that take their addresses, and the directory must stay last. A copy of a Module would
// have entries that still point into the original's vectors.
struct Module {
  std::vector<uint8_t> picture = Bitmap(kPictureNumber, kPictureWidth, kPictureHeight);
  std::vector<uint8_t> glyph = Bitmap(kGlyphNumber, 18, 25);
  std::vector<uint8_t> panel = Bitmap(kPanelNumber, 192, 144);
  std::vector<uint8_t> icon = Icon();
  std::array<win16::ResourceEntry, 5> entries{
      Entry(win16::kTypeBitmap, {0, "Picture"}, picture),
      Entry(win16::kTypeBitmap, {kGlyphNumber, nullptr}, glyph),
      Entry(win16::kTypeBitmap, {kPanelNumber, nullptr}, panel),
      Entry(win16::kTypeIcon, {kIconNumber, nullptr}, icon),
      MenuEntry(),
  };
  win16::ResourceDirectory directory{entries, {}};
};

}  // namespace

// The result is 0x00RRGGBB, without the opaque alpha that Bitmap adds.
uint32_t ExpectedPixel(int bitmap_number, int x, int y) {
  return kPalette[static_cast<std::size_t>(IndexAt(bitmap_number, x, y))];
}

HINSTANCE Instance() {
  static const HINSTANCE instance = [] {
    win16::EnsureApplication();  // Qt's image writers are plug-ins of the application
    // Static, because the registered directory leads to memory inside the module, which has to
    // outlast this lambda.
    static Module module;
    return win16::RegisterModule(module.directory);
  }();
  return instance;
}

}  // namespace test_resources
