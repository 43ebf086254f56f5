// Implements: LoadString, FindResource, LoadResource, LockResource,
// GlobalUnlock, FreeResource, and the lookups of resource_lookup.h.
//
// Resource data stays where the compiler put it, in the executable's
// constant tables; loading and locking only count, so the balance of every
// handle can be checked.
#include "win16/kernel/resource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win16/kernel/balance_check.h"
#include "win16/kernel/module_registry.h"
#include "win16/kernel/resource_lookup.h"

namespace win16 {

namespace {

// Independent of the locale; bytes outside a to z, those of UTF-8 sequences included, pass
// unchanged.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameText(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
  }
  // The loop stops where either string ends, so equality here means both ended: "WAVE" against
  // "WAVES" compares the terminator with 'S' and fails.
  return *a == *b;
}

// "#nnn" asks for the number nnn, as on the original platform.
bool ParseNumberText(const char* text, uint16_t* number) {
  if (text[0] != '#' || text[1] == '\0') return false;
  unsigned long value = 0;
  for (const char* p = text + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<unsigned long>(*p - '0');
    // Tested after every digit, so value is at most 65535 * 10 + 9 at this point and cannot
    // overflow, however long the text is.
    if (value > 0xFFFF) return false;
  }
  *number = static_cast<uint16_t>(value);
  // "#0" is no number, since ids start at 1; Matches then compares it as ordinary text, as it does
  // "#70000" or "#12a".
  return value != 0;
}

bool Matches(const ResourceId& id, LPCSTR wanted) {
  // This test comes first because a MAKEINTRESOURCE value is a number in a pointer's clothing:
  // reading it as text would access an invalid address.
  if (IS_INTRESOURCE(wanted)) {
    return id.IsNumber() && id.number == static_cast<uint16_t>(reinterpret_cast<uintptr_t>(wanted));
  }
  uint16_t number = 0;
  if (ParseNumberText(wanted, &number)) return id.IsNumber() && id.number == number;
  return !id.IsNumber() && SameText(id.text, wanted);
}

const ResourceEntry* FindEntry(const Module& module, LPCSTR name, LPCSTR type) {
  // A null pointer would otherwise pass for the number 0.
  if (name == nullptr || type == nullptr) return nullptr;
  for (const ResourceEntry& entry : module.directory->entries) {
    if (Matches(entry.type, type) && Matches(entry.name, name)) return &entry;
  }
  return nullptr;
}

const StringResource* FindString(const Module& module, UINT id) {
  auto strings = module.directory->strings;
  // The binary search relies on the table being sorted by id. It stops at the first id not below
  // the wanted one, so a gap has to be told from a hit: with ids 10 and 20, asking for 15 lands on
  // 20 and gives null. The pointer returned is into the table itself, not into the local span.
  auto it = std::lower_bound(strings.begin(), strings.end(), id,
                             [](const StringResource& s, UINT wanted) { return s.id < wanted; });
  return (it != strings.end() && it->id == id) ? &*it : nullptr;
}

// The record behind a loaded-resource handle; reports a stranger.
LoadedResource* Record(HGLOBAL handle, const char* call, const win16::SourceLocation& where) {
  // The handle is looked up before the cast, so a stranger is never dereferenced. Callers hold
  // ModuleMutex across this call and their use of the record, which keeps their counts consistent.
  if (FindModuleOfHandle(handle) == nullptr) {
    ReportBalanceFault(call, "not a resource handle", where);
    return nullptr;
  }
  return reinterpret_cast<LoadedResource*>(handle);
}

// Never cut a UTF-8 sequence in two: back up to the start of the cut one.
size_t WholeCharacters(const char* text, size_t length, size_t limit) {
  if (length <= limit) return length;
  // text[n] is the first byte left out; if it is a continuation byte, the cut falls inside a
  // character. With bytes 61 C3 A9 and limit 2, text[2] is A9, so n drops to 1, where C3 starts a
  // sequence, and only 61 is kept.
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

const ResourceEntry* FindResourceEntry(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  // Held for the search only; the entry returned is constant data and stays valid after the lock
  // is released.
  std::lock_guard lock(ModuleMutex());
  const Module* module = FindModule(instance);
  return module ? FindEntry(*module, name, type) : nullptr;
}

std::span<const uint8_t> FindResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  const ResourceEntry* entry = FindResourceEntry(instance, name, type);
  if (entry == nullptr) return {};
  // Menu and dialog entries have null data and size 0, so they give an empty span just as a
  // missing resource does.
  return {entry->data, entry->size};
}

const MenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name) {
  const ResourceEntry* entry = FindResourceEntry(instance, name, MAKEINTRESOURCE(kTypeMenu));
  return entry ? entry->menu : nullptr;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
  const ResourceEntry* entry = FindResourceEntry(instance, name, MAKEINTRESOURCE(kTypeDialog));
  return entry ? entry->dialog : nullptr;
}

const StringResource* FindStringResource(HINSTANCE instance, UINT id) {
  std::lock_guard lock(ModuleMutex());
  const Module* module = FindModule(instance);
  return module ? FindString(*module, id) : nullptr;
}

ResourceUsage GetResourceUsage(HINSTANCE instance) {
  std::lock_guard lock(ModuleMutex());
  ResourceUsage usage;
  const Module* module = FindModule(instance);
  if (module == nullptr) return usage;
  for (const LoadedResource& record : module->loaded) {
    // Counts resources, not loads, whereas locks add up: a record with 3 loads and 2 locks adds 1
    // to loaded and 2 to locks.
    if (record.loads > 0) ++usage.loaded;
    usage.locks += record.locks;
  }
  return usage;
}

}  // namespace win16

using win16::LoadedResource;
using win16::Module;

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax) {
  if (lpBuffer == nullptr || nBufferMax <= 0) return 0;
  lpBuffer[0] = '\0';
  std::lock_guard lock(win16::ModuleMutex());
  const Module* module = win16::FindModule(hInstance);
  // FindString rather than FindStringResource, which would take the mutex already held here.
  const win16::StringResource* string = module ? win16::FindString(*module, uID) : nullptr;
  if (string == nullptr) return 0;
  // One byte is kept for the terminator; an nBufferMax of 1 gives limit 0, hence an empty string
  // and a return of 0.
  size_t count =
      win16::WholeCharacters(string->text, string->length, static_cast<size_t>(nBufferMax - 1));
  std::memcpy(lpBuffer, string->text, count);
  lpBuffer[count] = '\0';
  return static_cast<int>(count);
}

HRSRC FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType) {
  const win16::ResourceEntry* entry = win16::FindResourceEntry(hInstance, lpName, lpType);
  // The handle is the entry's own address, which LoadResource compares with its records; the
  // const_cast serves only the handle type.
  return reinterpret_cast<HRSRC>(const_cast<win16::ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HINSTANCE hInstance, HRSRC hResInfo, win16::SourceLocation where) {
  std::lock_guard lock(win16::ModuleMutex());
  Module* module = win16::FindModule(hInstance);
  if (module == nullptr || hResInfo == nullptr) return nullptr;  // a failed FindResource
  auto* entry = reinterpret_cast<const win16::ResourceEntry*>(hResInfo);
  for (LoadedResource& record : module->loaded) {
    // Compared by address and never dereferenced, so a wrong hResInfo ends in a balance fault.
    // Loading creates no record: the handle is the address of one already in `loaded`, whose
    // elements must therefore stay in place while handles are out.
    if (record.entry == entry) {
      ++record.loads;
      return reinterpret_cast<HGLOBAL>(&record);
    }
  }
  win16::ReportBalanceFault("LoadResource", "not a resource of this instance", where);
  return nullptr;
}

void* LockResource(HGLOBAL hResData, win16::SourceLocation where) {
  if (hResData == nullptr) return nullptr;  // a failed LoadResource
  std::lock_guard lock(win16::ModuleMutex());
  LoadedResource* record = win16::Record(hResData, "LockResource", where);
  if (record == nullptr) return nullptr;
  if (record->loads == 0) {
    win16::ReportBalanceFault("LockResource", "the resource has been freed", where);
    return nullptr;
  }
  ++record->locks;
  // The program only reads resource data; the data itself is constant.
  const win16::ResourceEntry& entry = *record->entry;
  // Menus and dialogs have no bytes, so the caller gets the compiled template instead of a pointer
  // to data.
  if (entry.menu) return const_cast<win16::MenuTemplate*>(entry.menu);
  if (entry.dialog) return const_cast<win16::DialogTemplate*>(entry.dialog);
  return const_cast<uint8_t*>(entry.data);
}

BOOL GlobalUnlock(HGLOBAL hMem, win16::SourceLocation where) {
  if (hMem == nullptr) return FALSE;
  std::lock_guard lock(win16::ModuleMutex());
  LoadedResource* record = win16::Record(hMem, "GlobalUnlock", where);
  if (record == nullptr) return FALSE;
  if (record->locks == 0) {
    win16::ReportBalanceFault("GlobalUnlock", "the resource is not locked", where);
    return FALSE;
  }
  --record->locks;
  // With two locks held, the first call returns TRUE and the second FALSE; a refused call returns
  // FALSE as well.
  return record->locks > 0 ? TRUE : FALSE;
}

BOOL FreeResource(HGLOBAL hResData, win16::SourceLocation where) {
  // FALSE is the success value here, so passing on the null of a failed LoadResource is no fault.
  if (hResData == nullptr) return FALSE;
  std::lock_guard lock(win16::ModuleMutex());
  LoadedResource* record = win16::Record(hResData, "FreeResource", where);
  if (record == nullptr) return TRUE;
  if (record->loads == 0) {
    win16::ReportBalanceFault("FreeResource", "the resource is already freed", where);
    return TRUE;
  }
  // Only the last load is refused while locks remain: 2 loads and 1 lock may drop to 1 load, but
  // not to 0. As LockResource refuses a resource without loads, a locked one has at least one
  // load, and GlobalUnlock need test only the locks.
  if (record->loads == 1 && record->locks > 0) {
    win16::ReportBalanceFault("FreeResource", "the resource is still locked", where);
    return TRUE;
  }
  --record->loads;
  return FALSE;
}
