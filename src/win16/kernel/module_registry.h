// The modules registered with the stand-in and the load and lock state of
// their resources. Internal to kernel: the program sees only HINSTANCE,
// HRSRC and HGLOBAL, which are pointers into these records.
#pragma once

#include <mutex>
#include <vector>

#include "win16/kernel/resource_table.h"
#include "win16/types.h"

namespace win16 {

// One resource's use: LoadResource/FreeResource count `loads`,
// LockResource/GlobalUnlock count `locks`.
struct LoadedResource {
  const ResourceEntry* entry;
  int loads = 0;
  int locks = 0;
};

struct Module {
  const ResourceDirectory* directory;
  std::vector<LoadedResource> loaded;  // parallel to directory->entries, never resized
  int misuses = 0;
};

// Guards every module record; the resource calls take it for their whole run.
std::mutex& ModuleMutex();

// The module behind an instance handle, or null for any other value.
Module* FindModule(HINSTANCE instance);

// The module holding the record behind a loaded-resource handle, or null.
Module* FindModuleOfHandle(HGLOBAL handle);

}  // namespace win16
