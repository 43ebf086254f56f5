// Implements LoadIcon and LoadCursor.
#include "win16/user/window/icons.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <memory>
#include <unordered_map>

#include "win16/application.h"
#include "win16/kernel/resource.h"
#include "win16/kernel/resource_lookup.h"

namespace win16 {

namespace {

// Loading the same icon again gives the same handle, as on the original
// platform; icons live as long as the program.
std::unordered_map<const ResourceEntry*, std::unique_ptr<HICON__>>& Icons() {
  static auto* icons = new std::unordered_map<const ResourceEntry*, std::unique_ptr<HICON__>>;
  return *icons;
}

QIcon ReadIcon(const ResourceEntry& entry) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(entry.data),
                                             static_cast<qsizetype>(entry.size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  const int count = reader.imageCount();
  for (int i = 0; i < count; ++i) {
    QImage image;
    if (reader.jumpToImage(i) && reader.read(&image)) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

QIcon IconOf(HICON icon) { return icon != nullptr ? icon->icon : QIcon(); }

}  // namespace win16

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
  win16::EnsureApplication();  // pixmaps need the GUI application
  const win16::ResourceEntry* entry = win16::FindResourceEntry(hInstance, lpIconName, RT_ICON);
  if (entry == nullptr) return nullptr;
  auto& icons = win16::Icons();
  if (auto it = icons.find(entry); it != icons.end()) return it->second.get();
  QIcon icon = win16::ReadIcon(*entry);
  if (icon.isNull()) return nullptr;
  auto handle = std::make_unique<HICON__>(HICON__{icon});
  HICON result = handle.get();
  icons.emplace(entry, std::move(handle));
  return result;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
  // Only the system's own arrow is asked for; cursor resources are not.
  static HCURSOR__ arrow{Qt::ArrowCursor};
  return hInstance == nullptr && lpCursorName == IDC_ARROW ? &arrow : nullptr;
}
