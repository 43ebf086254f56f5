// The resource services against a script compiled by the real compiler,
// and against the program's own string table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win16/kernel/balance_check.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource.h"
#include "win16/kernel/resource_lookup.h"
#include "win16/kernel/resource_templates.h"

namespace lookup_test {
// The directory built from the test script. It is kept apart from the program's own, which
// ModuleResources gives, so that tests can check that the two don't mix.
const win16::ResourceDirectory& Resources();
}

namespace {

// Registering again is harmless, because the same directory gives back the same handle. That lets
// tests call these helpers freely without sharing a global or cleaning up.
HINSTANCE TestInstance() { return win16::RegisterModule(lookup_test::Resources()); }
HINSTANCE ProgramInstance() { return win16::RegisterModule(win16::ModuleResources()); }

// Reads a fixture from the source tree, in binary mode so that bytes arrive unchanged. A missing
// file is recorded as a failure and gives an empty vector; ASSERT can't be used in a function that
// returns a value.
std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(THERMEON_SOURCE_DIR) + "/tests/win16/kernel/fixtures/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies an image out for comparison. LockResource gives only an address, so the caller must
// supply a size that the resource really has.
std::vector<uint8_t> Bytes(const void* data, size_t size) {
  auto* p = static_cast<const uint8_t*>(data);
  return {p, p + size};
}

TEST(RegisterModule, SameDirectoryGivesSameHandle) {
  EXPECT_NE(TestInstance(), nullptr);
  EXPECT_EQ(TestInstance(), TestInstance());
  EXPECT_NE(TestInstance(), ProgramInstance());
}

TEST(LoadString, ProgramStrings) {
  struct Case {
    UINT id;
    int buffer;
    const char* text;
  };
  for (const Case& c :
       {Case{16, 40, "ThermeonClass"}, Case{17, 40, "Thermeon!"}, Case{19, 100, "alarm.ini"}}) {
    char buffer[100];
    // Filling the buffer first means that a forgotten terminator shows up as trailing x
    // characters. The result counts the text without its zero, 13 for "ThermeonClass".
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(ProgramInstance(), c.id, buffer, c.buffer),
              static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
}

// The size includes the terminating zero. "Thermeon!" has 9 characters: size 10 holds it all, size
// 9 leaves room for 8, and size 1 holds only the zero. A missing string also returns 0 and leaves
// an empty buffer.
TEST(LoadString, CopiesAtMostBufferLessOneAndTerminates) {
  struct Case {
    UINT id;
    int buffer;
    int result;
    const char* text;
  };
  const Case cases[] = {
      {17, 10, 9, "Thermeon!"},  // exactly fits with its zero
      {17, 9, 8, "Thermeon"},   {17, 2, 1, "T"},
      {17, 1, 0, ""},           {18, 40, 0, ""},  // missing: empty buffer, 0
      {0xFFFF, 40, 0, ""},                        // missing
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(ProgramInstance(), c.id, buffer, c.buffer), c.result)
        << c.id << "/" << c.buffer;
    EXPECT_STREQ(buffer, c.text) << c.id << "/" << c.buffer;
    // The real array has 64 bytes, more than the largest size passed, so this index stays inside
    // it and still holds the fill unless LoadString went beyond the size it was given.
    EXPECT_EQ(buffer[c.buffer], 'x') << "wrote past the buffer";
  }
}

// With size 0 there is no room even for the terminator, so the buffer must stay untouched. A null
// instance, and an address that RegisterModule never gave out, return 0 like a missing string.
TEST(LoadString, NoBufferNoCopy) {
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(LoadString(ProgramInstance(), 16, buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(LoadString(ProgramInstance(), 16, nullptr, 40), 0);
  EXPECT_EQ(LoadString(nullptr, 16, buffer, 4), 0);
  EXPECT_EQ(LoadString(reinterpret_cast<HINSTANCE>(buffer), 16, buffer, 4), 0);
}

TEST(LoadString, DecodesEscapesAndKeepsEveryBlock) {
  struct Case {
    UINT id;
    const char* text;
  };
  // The ids include both ends of the 16-bit range, 0 and 65535. The literal for id 3 is split
  // before its last e because a hex escape takes every hex digit that follows, and would swallow
  // that letter.
  const Case cases[] = {
      {1, "Tab\there \"quoted\" AA \\ end"},
      {2, ""},
      {3,
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {0, "zero"},
      {65535, "last"},
      {4, "second block"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    EXPECT_EQ(LoadString(TestInstance(), c.id, buffer, sizeof buffer),
              static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text) << c.id;
  }
}

// Size 6 leaves five bytes for text. The fifth would be the first half of the two-byte ß, so the
// copy backs up to the four bytes of "Grü" and returns 4. The result counts bytes, not characters.
TEST(LoadString, NeverCutsACharacterInTwo) {
  char buffer[8];
  // "Grüße": G r ü(2) ß(2) e; six bytes of room end inside ß.
  EXPECT_EQ(LoadString(TestInstance(), 3, buffer, 6), 4);
  EXPECT_STREQ(buffer, "Gr\xC3\xBC");
}

TEST(FindResource, FindsByNumberAndNameAndType) {
  struct Case {
    LPCSTR name;
    LPCSTR type;
    const char* file;  // null: not found
  };
  // Names and types can each be a number, a "#n" string or plain text. "#70000" must fail because
  // it doesn't fit 16 bits: cut down, it would become 4464 and might hit another resource. "#" has
  // no digits, and "115" without the sign is a name, not a number. A match needs both name and
  // type.
  const Case cases[] = {
      {"ControlPanel", RT_BITMAP, "panel.bmp"},
      {"CONTROLPANEL", RT_BITMAP, "panel.bmp"},  // names ignore case
      {"controlpanel", "#2", "panel.bmp"},       // "#n" is the number n
      {MAKEINTRESOURCE(115), RT_BITMAP, "glyph.bmp"},
      {"#115", RT_BITMAP, "glyph.bmp"},
      {MAKEINTRESOURCE(112), RT_ICON, "bell.ico"},
      {"SOUND1", "WAVE", "click.wav"},
      {"sound1", "wave", "click.wav"},
      {"SOUND2", "WAVE", "click.wav"},
      {MAKEINTRESOURCE(300), MAKEINTRESOURCE(256), "blob.bin"},
      {"Blob", "#256", "blob.bin"},
      {MAKEINTRESOURCE(7), MAKEINTRESOURCE(10), "empty.bin"},
      {"SOUND9", "WAVE", nullptr},
      {"SOUND1", "WAV", nullptr},
      {"SOUND1", RT_BITMAP, nullptr},
      {MAKEINTRESOURCE(115), RT_ICON, nullptr},  // right name, wrong type
      {"115", RT_BITMAP, nullptr},               // a string, not the number
      {"#", RT_BITMAP, nullptr},
      {"#70000", RT_BITMAP, nullptr},
      {MAKEINTRESOURCE(116), RT_BITMAP, nullptr},
      {"Blob", MAKEINTRESOURCE(255), nullptr},
      {nullptr, RT_BITMAP, nullptr},
      {"ControlPanel", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // A numeric name is a small integer cast to a pointer, so reading it as text would crash; it
    // is printed as a number instead. Null counts as number 0 and takes the same path.
    std::string label = IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<uintptr_t>(c.name))
                                               : std::string(c.name);
    HRSRC found = FindResource(TestInstance(), c.name, c.type);
    if (c.file == nullptr) {
      EXPECT_EQ(found, nullptr) << label;
      continue;
    }
    ASSERT_NE(found, nullptr) << label;
    // This looks the resource up again by name, since an HRSRC alone shows no bytes. The stored
    // bytes must equal the whole source file, headers included, for bitmaps and icons as well as
    // for sounds.
    std::span<const uint8_t> bytes = win16::FindResourceBytes(TestInstance(), c.name, c.type);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), Fixture(c.file)) << label;
  }
}

// "Blob" exists in the test script, so finding it through the program's handle would mean the
// lookup had left its own directory. Without an instance the byte lookup gives an empty span.
TEST(FindResource, OnlyInItsOwnInstance) {
  EXPECT_EQ(FindResource(ProgramInstance(), "Blob", MAKEINTRESOURCE(256)), nullptr);
  EXPECT_EQ(FindResource(nullptr, "Blob", MAKEINTRESOURCE(256)), nullptr);
  EXPECT_TRUE(win16::FindResourceBytes(nullptr, "SOUND1", "WAVE").empty());
}

TEST(FindResource, KeepsTheMemoryOptions) {
  using namespace win16;
  struct Case {
    LPCSTR name;
    LPCSTR type;
    uint16_t flags;
  };
  // The flags are compared for equality, so an option that was added by mistake fails just as a
  // lost one does. The two entries of type 256 show that options belong to the single resource and
  // not to its type.
  const Case cases[] = {
      {"SOUND1", "WAVE", kResourceMoveable | kResourcePure},
      {"SOUND2", "WAVE", kResourceMoveable | kResourcePure | kResourceDiscardable},
      {MAKEINTRESOURCE(300), MAKEINTRESOURCE(256),
       kResourceMoveable | kResourcePure | kResourcePreload},
      {"Blob", MAKEINTRESOURCE(256), 0},
      {"ControlPanel", RT_BITMAP, kResourceMoveable | kResourcePure | kResourceDiscardable},
  };
  for (const Case& c : cases) {
    const ResourceEntry* entry = FindResourceEntry(TestInstance(), c.name, c.type);
    ASSERT_NE(entry, nullptr);
    // Only one entry in the table has a numeric name, so a fixed "300" is enough for its label.
    EXPECT_EQ(entry->flags, c.flags) << (IS_INTRESOURCE(c.name) ? "300" : c.name);
  }
}

TEST(LockResource, GivesTheImageUntilReleased) {
  HINSTANCE instance = TestInstance();
  // Later checks compare with these counts, so the test doesn't depend on what was loaded before
  // it began.
  win16::ResourceUsage before = win16::GetResourceUsage(instance);
  HRSRC info = FindResource(instance, "SOUND1", "WAVE");
  HGLOBAL handle = LoadResource(instance, info);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(win16::GetResourceUsage(instance).loaded, before.loaded + 1);

  void* image = LockResource(handle);
  ASSERT_NE(image, nullptr);
  // The size comes from the fixture file, because a locked image carries no length of its own.
  EXPECT_EQ(Bytes(image, Fixture("click.wav").size()), Fixture("click.wav"));
  EXPECT_EQ(std::memcmp(image, "RIFF", 4), 0);
  EXPECT_EQ(win16::GetResourceUsage(instance).locks, before.locks + 1);

  // The order matters: freeing while a lock is held is counted as misuse, so the unlock comes
  // first.
  EXPECT_EQ(GlobalUnlock(handle), FALSE);  // lock count back to 0
  EXPECT_EQ(FreeResource(handle), FALSE);  // FALSE is success
  win16::ResourceUsage after = win16::GetResourceUsage(instance);
  EXPECT_EQ(after.loaded, before.loaded);
  EXPECT_EQ(after.locks, before.locks);
}

// Loads and locks are counted separately. Two loads give the same handle and two locks the same
// address; unlocking returns TRUE while a lock remains, and the resource stays loaded until both
// loads are freed. The counts are compared with 2, 1 and 0 outright, so this needs every earlier
// test to have left the instance balanced.
TEST(LockResource, CountsNestedLoadsAndLocks) {
  HINSTANCE instance = TestInstance();
  HRSRC info = FindResource(instance, MAKEINTRESOURCE(112), RT_ICON);
  HGLOBAL first = LoadResource(instance, info);
  HGLOBAL second = LoadResource(instance, info);
  EXPECT_EQ(first, second);  // one resource, loaded twice
  void* a = LockResource(first);
  void* b = LockResource(first);
  EXPECT_EQ(a, b);
  EXPECT_EQ(win16::GetResourceUsage(instance).locks, 2);
  EXPECT_EQ(GlobalUnlock(first), TRUE);  // still locked once
  EXPECT_EQ(GlobalUnlock(first), FALSE);
  EXPECT_EQ(FreeResource(first), FALSE);
  EXPECT_EQ(win16::GetResourceUsage(instance).loaded, 1);  // the second load holds it
  EXPECT_EQ(FreeResource(second), FALSE);
  EXPECT_EQ(win16::GetResourceUsage(instance).loaded, 0);
}

// Number 7 exists only under type 10, so the bitmap lookup finds nothing and the load passes the
// null on. An empty resource must still lock to a non-null address, or callers would take it for a
// failed lock.
TEST(LockResource, EmptyResourceStillHasAnAddress) {
  HINSTANCE instance = TestInstance();
  HGLOBAL handle = LoadResource(instance, FindResource(instance, MAKEINTRESOURCE(7), RT_BITMAP));
  EXPECT_EQ(handle, nullptr);  // wrong type: not found, nothing loaded
  handle = LoadResource(instance, FindResource(instance, MAKEINTRESOURCE(7), MAKEINTRESOURCE(10)));
  EXPECT_NE(LockResource(handle), nullptr);
  EXPECT_EQ(GlobalUnlock(handle), FALSE);
  EXPECT_EQ(FreeResource(handle), FALSE);
}

// Code may run the whole chain on a resource that isn't there. Each call accepts the null of the
// one before, and the fault count must not move: a failed lookup is not a misuse.
TEST(LockResource, FailedLookupsPassThroughQuietly) {
  int misuses = win16::BalanceFaults();
  HINSTANCE instance = TestInstance();
  HGLOBAL handle = LoadResource(instance, FindResource(instance, "MISSING", "WAVE"));
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(LockResource(handle), nullptr);
  EXPECT_EQ(GlobalUnlock(handle), FALSE);
  EXPECT_EQ(FreeResource(handle), FALSE);
  EXPECT_EQ(win16::BalanceFaults(), misuses);
}

// Every misuse fails the call and is counted; in a debug build it aborts.
TEST(ResourceMisuse, IsCaught) {
  HINSTANCE instance = TestInstance();
  HRSRC sound = FindResource(instance, "SOUND1", "WAVE");
  HRSRC panel = FindResource(instance, "ControlPanel", RT_BITMAP);
  int stranger = 0;
  // The address is not null, so it avoids the quiet path for failed lookups, and no load ever
  // returned it.
  auto* bogus = reinterpret_cast<HGLOBAL>(&stranger);

  // The common return type lets one table hold BOOL results and null checks. The lambdas capture
  // nothing, as a plain function pointer requires, so handles come in as arguments. The message is
  // what a debug build must print as it dies.
  struct Case {
    const char* what;
    const char* message;
    long long (*run)(HINSTANCE, HRSRC, HRSRC, HGLOBAL);
    long long failure;
  };
  // Failure values differ by call: FreeResource reports failure as TRUE, but GlobalUnlock gives
  // FALSE both for a misuse and for a last unlock, so there only the fault count tells them apart.
  // Each run must leave no load or lock behind, as the counts are checked after every case.
  const Case cases[] = {
      {"unlock without a lock", "not locked",
       [](HINSTANCE i, HRSRC s, HRSRC, HGLOBAL) -> long long {
         HGLOBAL h = LoadResource(i, s);
         long long r = GlobalUnlock(h);
         FreeResource(h);
         return r;
       },
       FALSE},
      {"free twice", "already freed",
       [](HINSTANCE i, HRSRC s, HRSRC, HGLOBAL) -> long long {
         HGLOBAL h = LoadResource(i, s);
         FreeResource(h);
         return FreeResource(h);
       },
       TRUE},
      {"lock after free", "has been freed",
       [](HINSTANCE i, HRSRC s, HRSRC, HGLOBAL) -> long long {
         HGLOBAL h = LoadResource(i, s);
         FreeResource(h);
         return LockResource(h) != nullptr;
       },
       0},
      {"free while locked", "still locked",
       [](HINSTANCE i, HRSRC s, HRSRC, HGLOBAL) -> long long {
         // The refused free must not use up the load. The unlock and second free that follow are
         // therefore proper calls, which keeps the case at one fault and brings both counts back
         // to zero.
         HGLOBAL h = LoadResource(i, s);
         LockResource(h);
         long long r = FreeResource(h);
         GlobalUnlock(h);
         FreeResource(h);
         return r;
       },
       TRUE},
      {"lock a stranger", "not a resource handle",
       [](HINSTANCE, HRSRC, HRSRC, HGLOBAL b) -> long long { return LockResource(b) != nullptr; },
       0},
      {"unlock a stranger", "not a resource handle",
       [](HINSTANCE, HRSRC, HRSRC, HGLOBAL b) -> long long { return GlobalUnlock(b); }, FALSE},
      {"free a stranger", "not a resource handle",
       [](HINSTANCE, HRSRC, HRSRC, HGLOBAL b) -> long long { return FreeResource(b); }, TRUE},
      {"load another instance's resource", "not a resource of this instance",
       [](HINSTANCE, HRSRC, HRSRC p, HGLOBAL) -> long long {
         // The panel was found in the test's directory but is loaded through the program's handle,
         // which must reject it.
         return LoadResource(win16::RegisterModule(win16::ModuleResources()), p) != nullptr;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int misuses = win16::BalanceFaults();
    long long result = -1;
    // When the death check is active, the statement runs in a child process, so its result and
    // fault count never reach this one and result stays -1. Otherwise it runs here in full, which
    // is why the values are compared only when faults don't abort.
    EXPECT_DEBUG_DEATH(result = c.run(instance, sound, panel, bogus), c.message);
    if (!win16::kBalanceFaultAborts) {
      EXPECT_EQ(result, c.failure);
      EXPECT_EQ(win16::BalanceFaults(), misuses + 1);
    }
    win16::ResourceUsage usage = win16::GetResourceUsage(instance);
    EXPECT_EQ(usage.loaded, 0);
    EXPECT_EQ(usage.locks, 0);
  }
}

// Writes a numeric id as "#112", so that one text column in the dialog table can describe both an
// icon given by number and one given by name.
std::string Text(const win16::ResourceId& id) {
  return id.IsNumber() ? "#" + std::to_string(id.number) : id.text;
}

TEST(MenuTemplate, KeepsPopupsItemsAndFlags) {
  using namespace win16;
  const MenuTemplate* menu = FindMenuTemplate(TestInstance(), MAKEINTRESOURCE(110));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 3u);

  // popup_items counts the direct children only: "&Options" has 4, and the item inside "&Nested"
  // is not among them.
  struct Expected {
    const char* text;
    uint16_t id;
    uint16_t flags;
    size_t popup_items;
  };
  // Checks one item and doesn't descend, so each level of the tree needs its own call below. Flags
  // are compared whole, which also catches unwanted ones.
  auto check = [](const MenuItemTemplate& item, const Expected& e) {
    EXPECT_STREQ(item.text, e.text);
    EXPECT_EQ(item.id, e.id) << e.text;
    EXPECT_EQ(item.flags, e.flags) << e.text;
    EXPECT_EQ(item.popup.size(), e.popup_items) << e.text;
  };
  check(menu->items[0], {"&File", 0, kMenuPopup, 1});
  check(menu->items[0].popup[0], {"&Exit", 40009, 0, 0});
  check(menu->items[1], {"&Options", 0, kMenuPopup, 4});
  check(menu->items[1].popup[0], {"&Configuration...", 40004, kMenuChecked | kMenuGrayed, 0});
  check(menu->items[1].popup[1], {"", 0, kMenuSeparator, 0});
  check(menu->items[1].popup[2], {"&Nested", 0, kMenuPopup, 1});
  check(menu->items[1].popup[2].popup[0], {"Deep", 1, 0, 0});
  check(menu->items[1].popup[3], {"Empty", 0, kMenuPopup, 0});
  check(menu->items[2], {"&Help", 0, kMenuPopup | kMenuHelp, 2});
  check(menu->items[2].popup[0], {"&Contents", 40007, kMenuHelp, 0});
  check(menu->items[2].popup[1],
        {"&About...", 40010, kMenuInactive | kMenuBreak | kMenuBarBreak, 0});

  EXPECT_EQ(FindMenuTemplate(TestInstance(), MAKEINTRESOURCE(101)), nullptr);  // a dialog
  // Each module has its own: the program's menu 110 is not the test's.
  const MenuTemplate* program_menu = FindMenuTemplate(ProgramInstance(), MAKEINTRESOURCE(110));
  // Number 110 exists in both modules, so two different templates show that the lookup goes by
  // instance and not by number alone.
  ASSERT_NE(program_menu, nullptr);
  EXPECT_NE(program_menu, menu);
}

TEST(DialogTemplate, KeepsTheDialogAndEveryControl) {
  using namespace win16;
  const DialogTemplate* dialog = FindDialogTemplate(TestInstance(), MAKEINTRESOURCE(101));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->extended);
  EXPECT_EQ(dialog->x, 40);
  EXPECT_EQ(dialog->y, 40);
  EXPECT_EQ(dialog->cx, 160);
  EXPECT_EQ(dialog->cy, 134);
  // DS_SETFONT is 0x40: the script's 0x90C00080 becomes 0x90C000C0 because a FONT statement is
  // present.
  EXPECT_EQ(dialog->style, 0x90C000C0u);  // as written, plus DS_SETFONT for FONT
  EXPECT_STREQ(dialog->caption, "Configure");
  EXPECT_STREQ(dialog->font_name, "MS Sans Serif");
  EXPECT_EQ(dialog->font_size, 8);
  // Number 0 stands for no menu, and a null class name for a dialog that names no class.
  EXPECT_TRUE(dialog->menu.IsNumber());
  EXPECT_EQ(dialog->menu.number, 0);
  EXPECT_EQ(dialog->class_name, nullptr);

  struct Expected {
    const char* class_name;
    std::string text;
    uint16_t id;
    int16_t x, y, cx, cy;
    uint32_t style;
  };
  // Items must come in this order, as they are compared by index. An id of -1 is kept in 16
  // unsigned bits as 0xFFFF, while coordinates are signed, so -1 and -2 survive.
  const Expected expected[] = {
      {"BUTTON", "OK", 1, 107, 112, 43, 14, 0x50010001},
      {"BUTTON", "Cancel", 2, 7, 112, 43, 14, 0x50010000},
      {"BUTTON", "Range", 0xFFFF, 7, 17, 144, 77, 0x50000007},
      {"EDIT", "", 1003, 37, 35, 26, 12, 0x50810080},
      {"STATIC", "Level 2", 0xFFFF, 71, 38, 59, 8, 0x50020000},
      {"STATIC", "Centred", 0xFFFF, 1, 2, 3, 4, 0x50020081},
      {"STATIC", "Right", 0xFFFF, -1, -2, 3, 4, 0x50020002},
      {"BUTTON", "Enable", 1005, 53, 23, 36, 8, 0x50020009},
      {"BUTTON", "Use Wave File", 1008, 32, 71, 60, 9, 0x50020003},  // NOT took the tab stop
      {"STATIC", "#112", 0xFFFF, 14, 10, 18, 20, 0x50000003},
      {"STATIC", "Bell", 0xFFFF, 14, 10, 0, 0, 0x50000003},
      {"MyClass", "Custom", 7, 1, 2, 3, 4, 0x40010004},
      {"BUTTON", "", 8, 1, 2, 3, 4, 0x50000003},
  };
  // A fatal check, because the loop indexes both lists up to the expected size and would run past
  // the end of a shorter one.
  ASSERT_EQ(dialog->items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const DialogItemTemplate& item = dialog->items[i];
    const Expected& e = expected[i];
    // Names the control in every failure below; the numeric checks alone wouldn't tell which one
    // differed.
    SCOPED_TRACE(e.text);
    EXPECT_STREQ(item.class_name, e.class_name);
    EXPECT_EQ(Text(item.text), e.text);
    EXPECT_EQ(item.id, e.id);
    EXPECT_EQ(item.x, e.x);
    EXPECT_EQ(item.y, e.y);
    EXPECT_EQ(item.cx, e.cx);
    EXPECT_EQ(item.cy, e.cy);
    EXPECT_EQ(item.style, e.style);
    EXPECT_EQ(item.ex_style, 0u);
  }
}

TEST(DialogTemplate, DefaultsAndTheExtendedForm) {
  using namespace win16;
  const DialogTemplate* plain = FindDialogTemplate(TestInstance(), "plain");
  ASSERT_NE(plain, nullptr);
  // The caption bits are 0x00C00000. Added to the default 0x80880000, which the extended dialog
  // below shows, they give 0x80C80000. There is no FONT here, so the 0x40 bit is absent and the
  // font name is null.
  EXPECT_EQ(plain->style, 0x80C80000u);  // popup, border, system menu, and a caption
  EXPECT_EQ(plain->font_name, nullptr);
  EXPECT_EQ(plain->menu.number, 110);
  EXPECT_TRUE(plain->items.empty());
  EXPECT_EQ(FindResourceEntry(TestInstance(), "Plain", RT_DIALOG)->flags,
            kResourceMoveable | kResourcePure | kResourceDiscardable);

  // "#125" asks for number 125. The extended form carries fields the plain one lacks, such as help
  // ids and font weight, and here the menu is given by name, so its text is checked and not its
  // number.
  const DialogTemplate* ex = FindDialogTemplate(TestInstance(), "#125");
  ASSERT_NE(ex, nullptr);
  EXPECT_TRUE(ex->extended);
  EXPECT_EQ(ex->help_id, 77u);
  EXPECT_EQ(ex->ex_style, 0x8u);
  EXPECT_EQ(ex->style, 0x80880040u);  // the default and DS_SETFONT
  EXPECT_STREQ(ex->font_name, "MS Shell Dlg");
  EXPECT_EQ(ex->font_weight, 700);
  EXPECT_TRUE(ex->font_italic);
  EXPECT_STREQ(ex->class_name, "MyDialogClass");
  EXPECT_STREQ(ex->menu.text, "Main");
  ASSERT_EQ(ex->items.size(), 1u);
  EXPECT_EQ(ex->items[0].style, 0x50020001u);
  EXPECT_EQ(ex->items[0].ex_style, 0x20u);
  EXPECT_EQ(ex->items[0].help_id, 99u);
}

// For dialogs and menus, the locked address is the very template object that the Find functions
// return, not a raw byte image, so callers must cast it to the matching template type. The usual
// unlock and free are still needed to keep the counts balanced.
TEST(DialogTemplate, LockResourceGivesTheTemplate) {
  HINSTANCE instance = TestInstance();
  HGLOBAL handle = LoadResource(instance, FindResource(instance, MAKEINTRESOURCE(101), RT_DIALOG));
  EXPECT_EQ(LockResource(handle), win16::FindDialogTemplate(instance, MAKEINTRESOURCE(101)));
  EXPECT_EQ(GlobalUnlock(handle), FALSE);
  EXPECT_EQ(FreeResource(handle), FALSE);
  handle = LoadResource(instance, FindResource(instance, MAKEINTRESOURCE(110), RT_MENU));
  EXPECT_EQ(LockResource(handle), win16::FindMenuTemplate(instance, MAKEINTRESOURCE(110)));
  EXPECT_EQ(GlobalUnlock(handle), FALSE);
  EXPECT_EQ(FreeResource(handle), FALSE);
}

}  // namespace
