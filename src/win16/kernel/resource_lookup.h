// Lookups of compiled resources for the stand-in's own services (LoadBitmap,
// LoadIcon, DialogBox, ...) and for tests, and the balance of the program's
// resource handles. Not for the program, which goes through resource.h.
#pragma once

#include <cstdint>
#include <span>

#include "win16/kernel/resource_table.h"
#include "win16/kernel/resource_templates.h"
#include "win16/types.h"

namespace win16 {

// The entry of `instance`'s resources with this name and type, or null.
// Each of `name` and `type` is a MAKEINTRESOURCE number, a string (compared
// without regard to ASCII case) or "#nnn", which means the number nnn.
const ResourceEntry* FindResourceEntry(HINSTANCE instance, LPCSTR name, LPCSTR type);

// The bytes of that resource, or an empty span when there is none. The
// bytes are constant and live as long as the program.
std::span<const uint8_t> FindResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type);

// How many bytes of compiled resource data follow `p` within the resource
// that holds it (`p` itself included); 0 when `p` points into no resource.
// Lets a service handed a bare pointer (sndPlaySound) know where the block
// ends instead of trusting a length field inside it.
size_t ResourceBytesFrom(const void* p);

// The compiled menu or dialog template `name` (MAKEINTRESOURCE, string or
// "#nnn"), or null. See resource_templates.h.
const MenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name);
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

// The string `id` of `instance`'s string table, or null.
const StringResource* FindStringResource(HINSTANCE instance, UINT id);

// How many of `instance`'s resources are loaded (LoadResource not yet
// matched by FreeResource) and how many locks are held (LockResource not yet
// matched by GlobalUnlock). Both are 0 once a program has released all.
struct ResourceUsage {
  int loaded = 0;
  int locks = 0;
};
ResourceUsage GetResourceUsage(HINSTANCE instance);

// Misuses (unlocking what is not locked, freeing twice or while locked,
// locking a freed resource, a handle that is no resource handle) fail the
// call and are balance faults (balance_check.h).

}  // namespace win16
