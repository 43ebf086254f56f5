// What icon and cursor handles point at. Internal to USER (and to other
// stand-in services that show an icon, such as a dialog's icon control).
#pragma once

#include <QIcon>

#include "win16/user/user.h"

struct HICON__ {
  QIcon icon;  // every image of the icon resource, for Qt to pick a size
};

struct HCURSOR__ {
  Qt::CursorShape shape;
};

namespace win16 {

// The icon behind a handle from LoadIcon, or an empty icon.
QIcon IconOf(HICON icon);

}  // namespace win16
