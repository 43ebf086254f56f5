// Bookkeeping shared by GDI's files. Internal to GDI.
#pragma once

#include "win16/gdi/gdi_objects.h"

namespace win16 {

// The 1 x 1 bitmap every memory context holds when it is made.
Bitmap* StockBitmap();

// Live bitmaps other than the stock one.
int LiveBitmapCount();

// Memory device contexts made and not yet deleted.
int MemoryDcsOut();

}  // namespace win16
