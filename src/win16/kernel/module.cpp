// Implements: win16::RegisterModule and the module records behind instance
// and resource handles.
#include "win16/kernel/module.h"

#include <functional>
#include <memory>

#include "win16/kernel/module_registry.h"
#include "win16/kernel/resource_lookup.h"

namespace win16 {

namespace {

// Records are never removed, so handles stay valid for the whole run.
std::vector<std::unique_ptr<Module>>& Modules() {
  // The vector holds pointers, so its growth moves those and not the records that handles point
  // to.
  static std::vector<std::unique_ptr<Module>> modules;
  return modules;
}

bool Holds(const std::vector<LoadedResource>& loaded, const LoadedResource* record) {
  if (loaded.empty()) return false;
  // std::less orders pointers into unrelated arrays consistently, which the built-in < does not
  // promise; `record` may be any value.
  std::less<const LoadedResource*> before;
  return !before(record, loaded.data()) && before(record, loaded.data() + loaded.size());
}

}  // namespace

std::mutex& ModuleMutex() {
  static std::mutex mutex;
  return mutex;
}

HINSTANCE RegisterModule(const ResourceDirectory& resources) {
  // Held over both search and insertion, so two threads registering the same directory get the
  // same handle.
  std::lock_guard lock(ModuleMutex());
  for (const auto& module : Modules()) {
    if (module->directory == &resources) return reinterpret_cast<HINSTANCE>(module.get());
  }
  auto module = std::make_unique<Module>();
  module->directory = &resources;
  // One record per entry, in the same order. Handles point into this vector, so it must not grow
  // once the module is registered.
  module->loaded.reserve(resources.entries.size());
  for (const ResourceEntry& entry : resources.entries) module->loaded.push_back({&entry});
  Modules().push_back(std::move(module));
  return reinterpret_cast<HINSTANCE>(Modules().back().get());
}

// Takes no lock, so the caller must hold ModuleMutex. `instance` is only compared, never followed.
Module* FindModule(HINSTANCE instance) {
  for (const auto& module : Modules()) {
    if (reinterpret_cast<HINSTANCE>(module.get()) == instance) return module.get();
  }
  return nullptr;
}

Module* FindModuleOfHandle(HGLOBAL handle) {
  auto* record = reinterpret_cast<const LoadedResource*>(handle);
  for (const auto& module : Modules()) {
    if (Holds(module->loaded, record)) return module.get();
  }
  return nullptr;
}

// Locks ModuleMutex itself, so a caller must not already hold it. For a pointer 3 bytes into a
// 10-byte resource the result is 7; outside every resource it is 0.
size_t ResourceBytesFrom(const void* p) {
  std::lock_guard lock(ModuleMutex());
  std::less<const uint8_t*> before;
  const auto* byte = static_cast<const uint8_t*>(p);
  for (const auto& module : Modules()) {
    for (const ResourceEntry& entry : module->directory->entries) {
      if (entry.data == nullptr || entry.size == 0) continue;
      if (!before(byte, entry.data) && before(byte, entry.data + entry.size)) {
        return static_cast<size_t>(entry.data + entry.size - byte);
      }
    }
  }
  return 0;
}

}  // namespace win16
