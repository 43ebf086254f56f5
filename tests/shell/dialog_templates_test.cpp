// The program's resources as compiled from res/thermeon.rc: every resource
// the script defines is in the program's tables as the script says it, and
// the dialog templates hold what the dialog procedures and the dialog
// manager count on (the ids they read, the buttons' kinds, the focus on OK).
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "support/program_script.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource_lookup.h"
#include "win16/user/user.h"

namespace {

using win16::DialogItemTemplate;
using win16::DialogTemplate;

// Dialog() calls this at each lookup, so the tests count on the same tables being registered many
// times over.
HINSTANCE Program() { return win16::RegisterModule(win16::ModuleResources()); }

// `id` as FindResourceEntry takes it.
std::string LookupName(const rc::Id& id) {
  // A number turns into "#" and its decimal digits, so 101 is looked up as "#101"; a text id goes
  // as it is written.
  return id.is_number ? "#" + std::to_string(id.number) : id.text;
}

// The kinds are compared first. compiled.text is read only when both sides are text, so a number
// found where the script has text fails on the kind alone.
void ExpectSameId(const win16::ResourceId& compiled, const rc::Id& written) {
  EXPECT_EQ(compiled.IsNumber(), written.is_number);
  if (written.is_number) {
    EXPECT_EQ(compiled.number, written.number);
  } else if (!compiled.IsNumber()) {
    EXPECT_EQ(compiled.text, written.text);
  }
}

// Recurses into popups, and ends at an item whose popup and children are both empty. The size
// check has to be an ASSERT: it leaves before the loop could index past a shorter compiled list.
// It leaves this level only, so the parent menu still goes on to its next item.
void ExpectSameMenuItems(std::span<const win16::MenuItemTemplate> compiled,
                         const std::vector<rc::MenuItem>& written) {
  ASSERT_EQ(compiled.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    // The traces of the outer levels are still in force during the recursion, so a failure prints
    // the whole path of menu texts down to the item.
    SCOPED_TRACE(written[i].text);
    EXPECT_EQ(compiled[i].text, written[i].text);
    EXPECT_EQ(compiled[i].id, written[i].id);
    EXPECT_EQ(compiled[i].flags, written[i].flags);
    ExpectSameMenuItems(compiled[i].popup, written[i].children);
  }
}

// The place, size and styles, which a dialog and each of its controls have.
template <typename Compiled, typename Written>
void ExpectSamePlaceAndStyle(const Compiled& compiled, const Written& written) {
  EXPECT_EQ(compiled.x, written.x);
  EXPECT_EQ(compiled.y, written.y);
  EXPECT_EQ(compiled.cx, written.cx);
  EXPECT_EQ(compiled.cy, written.cy);
  EXPECT_EQ(compiled.style, written.style);
  EXPECT_EQ(compiled.ex_style, written.ex_style);
  EXPECT_EQ(compiled.help_id, written.help_id);
}

void ExpectSameDialog(const DialogTemplate& compiled, const rc::Dialog& written) {
  EXPECT_EQ(compiled.extended, written.extended);
  ExpectSamePlaceAndStyle(compiled, written);
  EXPECT_EQ(compiled.caption, written.caption);
  // A dialog without a font has a null font_name in the tables but an empty string in the script.
  // Both must first agree on whether there is a font; the names are compared only when the
  // compiled pointer can be read as text.
  EXPECT_EQ(compiled.font_name != nullptr, !written.font_name.empty());
  if (compiled.font_name != nullptr) {
    EXPECT_EQ(compiled.font_name, written.font_name);
  }
  EXPECT_EQ(compiled.font_size, written.font_size);
  // Guards the indexing below, which runs by the script's count.
  ASSERT_EQ(compiled.items.size(), written.items.size());
  for (size_t i = 0; i < written.items.size(); ++i) {
    const DialogItemTemplate& item = compiled.items[i];
    const rc::DialogItem& w = written.items[i];
    // The position is given as well, since controls may share an id, as static texts often do.
    SCOPED_TRACE(testing::Message() << "control " << i << " (id " << w.id << ")");
    EXPECT_EQ(item.class_name, w.class_name);
    ExpectSameId(item.text, w.text);
    EXPECT_EQ(item.id, w.id);
    ExpectSamePlaceAndStyle(item, w);
  }
}

// Walks the script and looks each entry up in the tables by name and type, or by id for a string,
// so the order in which the tables hold them does not matter.
TEST(CompiledResources, AreWhatTheScriptWrites) {
  const HINSTANCE program = Program();
  const rc::Script& script = program_script::Script();
  // Without this, a script read as empty would pass: the loop would have nothing to compare.
  ASSERT_FALSE(script.resources.empty());
  for (const rc::Resource& written : script.resources) {
    SCOPED_TRACE(written.type.Describe() + " " + written.name.Describe());
    const std::string name = LookupName(written.name);
    const std::string type = LookupName(written.type);
    const win16::ResourceEntry* entry =
        win16::FindResourceEntry(program, name.c_str(), type.c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->flags, written.flags);
    if (written.dialog) {
      ASSERT_NE(entry->dialog, nullptr);
      ExpectSameDialog(*entry->dialog, *written.dialog);
    } else if (written.menu) {
      ASSERT_NE(entry->menu, nullptr);
      ExpectSameMenuItems(entry->menu->items, written.menu->items);
    } else {
      // What is neither a dialog nor a menu is compared as raw bytes. Comparing inside EXPECT_TRUE
      // keeps a mismatch from printing both byte lists.
      EXPECT_TRUE(std::vector<uint8_t>(entry->data, entry->data + entry->size) == written.data);
    }
  }
  ASSERT_FALSE(script.strings.empty());
  for (const rc::StringEntry& written : script.strings) {
    const win16::StringResource* compiled = win16::FindStringResource(program, written.id);
    ASSERT_NE(compiled, nullptr) << written.id;
    EXPECT_EQ(compiled->text, written.text);
  }
}

// The ids of the dialogs with OK, Cancel and Help, and of the notices,
// which have OK alone.
constexpr int kFormDialogs[] = {IDD_CONFIGURE, IDD_ALARMSETTINGS, IDD_CALIBRATE_STEP1,
                                IDD_CALIBRATE_STEP2};
constexpr int kNotices[] = {IDD_CALIBRATE_DONE, IDD_ABOUT, IDD_INTRODUCTION};

// The tests common to all dialogs go through this list, so a new dialog is covered by them only
// once its id is in one of the two arrays.
std::vector<int> AllDialogs() {
  std::vector<int> all(std::begin(kFormDialogs), std::end(kFormDialogs));
  all.insert(all.end(), std::begin(kNotices), std::end(kNotices));
  return all;
}

// Gives a reference in either case, so callers need no null check. A missing dialog fails the test
// here and kNone stands in for it, with no items to loop over; it is static because the reference
// outlives the call.
const DialogTemplate& Dialog(int idd) {
  static const DialogTemplate kNone{};
  const DialogTemplate* found = win16::FindDialogTemplate(Program(), MAKEINTRESOURCE(idd));
  EXPECT_NE(found, nullptr) << "no dialog " << idd;
  return found != nullptr ? *found : kNone;
}

// The control `id` of `dialog`; fails the test and gives null when there is
// not exactly one.
const DialogItemTemplate* Control(const DialogTemplate& dialog, int id) {
  const DialogItemTemplate* found = nullptr;
  int count = 0;
  for (const DialogItemTemplate& item : dialog.items) {
    if (item.id == id) {
      found = &item;
      ++count;
    }
  }
  EXPECT_EQ(count, 1) << "controls with id " << id;
  // With two matches, found is merely the later one, so null is given instead. Callers check for
  // null or pass the result to IsButton, which accepts it.
  return count == 1 ? found : nullptr;
}

// The low four bits hold the type within a window class: WS_TABSTOP | BS_AUTOCHECKBOX is 0x10003
// and gives 3. SS_ICON is 3 as well, so the value means something only together with the class
// name.
uint32_t Kind(const DialogItemTemplate& item) { return item.style & 0xFu; }

// A null item gives false, so the result of Control() can be passed straight in. The std::string
// makes == compare characters, not pointers.
bool IsButton(const DialogItemTemplate* item, uint32_t kind) {
  return item != nullptr && std::string(item->class_name) == "BUTTON" && Kind(*item) == kind;
}

TEST(ProgramDialogs, AreModalFramesInTheDialogFontWithoutASystemMenu) {
  for (int idd : AllDialogs()) {
    SCOPED_TRACE(idd);
    const DialogTemplate& dialog = Dialog(idd);
    ASSERT_NE(dialog.font_name, nullptr);
    EXPECT_STREQ(dialog.font_name, "MS Sans Serif");
    EXPECT_EQ(dialog.font_size, 8);
    const uint32_t frame = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    // Compared with the whole mask, not with zero, because each bit must be set; WS_CAPTION alone
    // is two bits, WS_BORDER and WS_DLGFRAME.
    EXPECT_EQ(dialog.style & frame, frame);
    EXPECT_EQ(dialog.style & WS_SYSMENU, 0u);
    EXPECT_STRNE(dialog.caption, "");
  }
}

TEST(ProgramDialogs, OpenWithTheFocusOnOkTheDefaultButton) {
  for (int idd : AllDialogs()) {
    SCOPED_TRACE(idd);
    const DialogTemplate& dialog = Dialog(idd);
    // Every procedure returns TRUE from WM_INITDIALOG: the focus goes to
    // the first control with a tab stop, which must be OK.
    const DialogItemTemplate* first_stop = nullptr;
    int defaults = 0;
    for (const DialogItemTemplate& item : dialog.items) {
      // Items stand in tab order, so the first one seen with the style is kept and later ones
      // leave it alone.
      if (first_stop == nullptr && (item.style & WS_TABSTOP) != 0) first_stop = &item;
      if (IsButton(&item, BS_DEFPUSHBUTTON)) ++defaults;
    }
    ASSERT_NE(first_stop, nullptr);
    EXPECT_EQ(first_stop->id, IDOK);
    EXPECT_TRUE(IsButton(Control(dialog, IDOK), BS_DEFPUSHBUTTON));
    // The line before shows that OK is a default button; the count shows that no other control is
    // one too.
    EXPECT_EQ(defaults, 1) << "Enter presses one default push button";
  }
}

TEST(ProgramDialogs, FormsHaveCancelAndHelpAndNoticesNeither) {
  for (int idd : kFormDialogs) {
    SCOPED_TRACE(idd);
    const DialogTemplate& dialog = Dialog(idd);
    for (int id : {IDCANCEL, IDHELP}) {
      const DialogItemTemplate* button = Control(dialog, id);
      EXPECT_TRUE(IsButton(button, BS_PUSHBUTTON)) << id;
      // A missing button has already failed the test by here, so the check only avoids reading
      // through null and lets the other id be tested.
      if (button != nullptr) {
        EXPECT_NE(button->style & WS_TABSTOP, 0u) << id;
      }
    }
  }
  for (int idd : kNotices) {
    SCOPED_TRACE(idd);
    // Loops over the items instead of calling Control(), which would fail the test for exactly the
    // absence wanted here.
    for (const DialogItemTemplate& item : Dialog(idd).items) {
      EXPECT_NE(item.id, IDCANCEL);
      EXPECT_NE(item.id, IDHELP);
    }
  }
}

TEST(ProgramDialogs, ConfigureHasTheThreeLevelsAsEditBoxes) {
  const DialogTemplate& dialog = Dialog(IDD_CONFIGURE);
  for (int id : {IDC_LEVEL2, IDC_LEVEL1, IDC_NORMAL}) {
    SCOPED_TRACE(id);
    const DialogItemTemplate* edit = Control(dialog, id);
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->class_name, "EDIT");
    EXPECT_EQ(edit->style & ES_MULTILINE, 0u);
    EXPECT_NE(edit->style & WS_TABSTOP, 0u);
  }
}

TEST(ProgramDialogs, AlarmSettingsHasTheRadioPairAndTheFourCheckBoxes) {
  const DialogTemplate& dialog = Dialog(IDD_ALARMSETTINGS);
  const DialogItemTemplate* enable = Control(dialog, IDC_ENABLE);
  EXPECT_TRUE(IsButton(enable, BS_AUTORADIOBUTTON));
  EXPECT_TRUE(IsButton(Control(dialog, IDC_DISABLE), BS_AUTORADIOBUTTON));
  if (enable != nullptr) {
    // Automatic radio buttons clear the others of their own group, and a group starts at a control
    // with WS_GROUP.
    EXPECT_NE(enable->style & WS_GROUP, 0u) << "Enable opens the group";
  }
  // CheckRadioButton checks the one and clears every control in between.
  for (const DialogItemTemplate& item : dialog.items) {
    EXPECT_FALSE(item.id > IDC_ENABLE && item.id < IDC_DISABLE) << item.id;
  }
  for (int id : {IDC_WAVE, IDC_INTLEVEL1, IDC_INTLEVEL2, IDC_CONTINUOUS}) {
    EXPECT_TRUE(IsButton(Control(dialog, id), BS_AUTOCHECKBOX)) << id;
  }
}

TEST(ProgramDialogs, AboutShowsTheProgramIconAndTheWelcomeSitsOnTheScreen) {
  // The checks in the loop run only for an icon control, so without this flag a dialog that has
  // none would pass.
  bool icon_shown = false;
  for (const DialogItemTemplate& item : Dialog(IDD_ABOUT).items) {
    if (std::string(item.class_name) == "STATIC" && Kind(item) == SS_ICON) {
      EXPECT_TRUE(item.text.IsNumber());
      EXPECT_EQ(item.text.number, IDI_THERMEON);
      icon_shown = true;
    }
  }
  EXPECT_TRUE(icon_shown);
  // The main window is not visible yet when the welcome notice opens.
  EXPECT_NE(Dialog(IDD_INTRODUCTION).style & DS_ABSALIGN, 0u);
  // Without DS_ABSALIGN the position counts from the owner window, not from the screen's corner,
  // so About opens relative to the window that owns it.
  EXPECT_EQ(Dialog(IDD_ABOUT).style & DS_ABSALIGN, 0u);
}

}  // namespace
