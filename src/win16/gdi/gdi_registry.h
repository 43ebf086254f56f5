// Bookkeeping shared by GDI's files. Internal to GDI and USER.
#pragma once

#include "win16/gdi/gdi_objects.h"

namespace win16 {

// The 1 x 1 bitmap every memory context holds when it is made.
Bitmap* StockBitmap();

// Live bitmaps other than the stock one.
int LiveBitmapCount();

// Window contexts got and not yet released, over all windows.
int WindowDcsOut();

}  // namespace win16
