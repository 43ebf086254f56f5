// The program's seven dialog templates as compiled from res/thermeon.rc:
// caption, font, style, place and size, and every control in template
// (tab) order with its kind, id, text, rectangle and the styles that
// matter. A slip in the script (a lost blank, a swapped id, a missing tab
// stop) shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win16/kernel/module.h"
#include "win16/kernel/resource_lookup.h"

namespace {

constexpr uint32_t kVisibleChild = 0x50000000u;  // WS_CHILD | WS_VISIBLE
constexpr uint32_t kTab = 0x00010000u;           // WS_TABSTOP
constexpr uint32_t kGroup = 0x00020000u;         // WS_GROUP
constexpr uint32_t kBorder = 0x00800000u;        // WS_BORDER
constexpr uint32_t kDefPush = 0x1u;
constexpr uint32_t kGroupBox = 0x7u;
constexpr uint32_t kAutoCheck = 0x3u;
constexpr uint32_t kAutoRadio = 0x9u;
constexpr uint32_t kCenter = 0x1u;
constexpr uint32_t kIcon = 0x3u;
constexpr uint32_t kAutoHScroll = 0x80u;
constexpr uint16_t kNoId = 0xFFFF;
// WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT: no system menu.
constexpr uint32_t kDialogStyle = 0x80000000u | 0x10000000u | 0x00C00000u | 0x80u | 0x40u;
constexpr uint32_t kAbsAlign = 0x1u;

struct Control {
  const char* class_name;
  const char* text;  // an icon's: "#112"
  uint16_t id;
  int16_t x, y, cx, cy;
  uint32_t style;  // beyond WS_CHILD | WS_VISIBLE
};

struct Dialog {
  unsigned number;
  const char* caption;
  uint32_t style;
  int16_t x, y, cx, cy;
  std::vector<Control> controls;
};

const std::vector<Control> kCalibrationButtons = {
    {"BUTTON", "&OK", 1, 129, 6, 50, 14, kDefPush | kTab},
    {"BUTTON", "&Cancel", 2, 129, 40, 50, 14, kTab},
    {"BUTTON", "&Help", 3, 129, 23, 50, 14, kTab},
};

std::vector<Control> Join(std::vector<Control> a, const std::vector<Control>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Dialog kDialogs[] = {
    {101,
     "Configure",
     kDialogStyle,
     40,
     40,
     158,
     132,
     {
         {"BUTTON", "OK", 1, 107, 112, 43, 14, kDefPush | kTab},
         {"BUTTON", "Cancel", 2, 7, 112, 43, 14, kTab},
         {"BUTTON", "Help", 3, 57, 112, 43, 14, kTab},
         {"BUTTON", "Operating Temperature Range", kNoId, 7, 17, 144, 77, kGroupBox},
         {"EDIT", "", 1003, 37, 35, 26, 12, kBorder | kTab | kAutoHScroll},
         {"EDIT", "", 1004, 37, 54, 26, 12, kBorder | kTab | kAutoHScroll},
         {"EDIT", "", 1006, 37, 72, 26, 12, kBorder | kTab | kAutoHScroll},
         {"STATIC", "Level 2", kNoId, 71, 38, 59, 8, kGroup},
         {"STATIC", "Level 1", kNoId, 71, 57, 59, 8, kGroup},
         {"STATIC", "Normal", kNoId, 71, 75, 59, 8, kGroup},
     }},
    {103,
     "Alarm Settings",
     kDialogStyle,
     40,
     40,
     142,
     157,
     {
         {"BUTTON", "OK", 1, 97, 137, 38, 14, kDefPush | kTab},
         {"BUTTON", "Cancel", 2, 7, 137, 38, 14, kTab},
         {"BUTTON", "Help", 3, 52, 137, 38, 14, kTab},
         {"BUTTON", "Alarm", kNoId, 26, 9, 90, 44, kGroupBox},
         {"BUTTON", "Action", kNoId, 26, 57, 90, 72, kGroupBox},
         {"BUTTON", "Enable", 1005, 53, 23, 36, 8, kAutoRadio | kGroup},
         {"BUTTON", "Disable", 1007, 53, 36, 36, 8, kAutoRadio},
         {"BUTTON", "Use Wave File", 1008, 32, 71, 60, 9, kAutoCheck | kGroup | kTab},
         {"BUTTON", "Interrupt - Level 1", 1009, 32, 86, 72, 9, kAutoCheck | kTab},
         {"BUTTON", "Interrupt - Level 2", 1010, 32, 100, 72, 9, kAutoCheck | kTab},
         {"BUTTON", "Continuous - Level 2", 1011, 32, 114, 83, 9, kAutoCheck | kTab},
     }},
    {119, "Calibration", kDialogStyle, 40, 40, 185, 60,
     Join(
         kCalibrationButtons,
         {
             {"STATIC", "Please insert the calibration plug  into the port interface and press OK.",
              kNoId, 18, 17, 101, 28, kGroup},
             {"BUTTON", "Step 1", kNoId, 5, 2, 118, 52, kGroupBox},
         })},
    {120, "Calibration", kDialogStyle, 40, 40, 185, 60,
     Join(kCalibrationButtons,
          {
              {"STATIC",
               "Please disconnect the calibration plug, re-connect the Temperature Sensor, and "
               "press OK.",
               kNoId, 10, 17, 111, 29, kGroup},
              {"BUTTON", "Step 2", kNoId, 5, 2, 118, 52, kGroupBox},
          })},
    {121,
     "Calibration",
     kDialogStyle,
     40,
     40,
     185,
     60,
     {
         {"BUTTON", "&OK", 1, 67, 40, 50, 14, kDefPush | kTab},
         {"STATIC", "Thermeon! installation and calibration is complete!", kNoId, 47, 11, 90, 20,
          kCenter | kGroup},
         {"BUTTON", "", kNoId, 11, 3, 162, 32, kGroupBox},
     }},
    {114,
     "About Thermeon! ",
     kDialogStyle,
     40,
     40,
     185,
     92,
     {
         {"BUTTON", "OK", 1, 67, 76, 50, 14, kDefPush | kTab},
         {"STATIC", "#112", kNoId, 14, 10, 18, 20, kIcon},
         {"STATIC", "Thermeon! for Windows", kNoId, 40, 23, 105, 8, kCenter | kGroup},
         {"STATIC", "Version 1.0", kNoId, 49, 34, 87, 8, kCenter | kGroup},
     }},
    {125,
     "Welcome to Thermeon! for Windows",
     kDialogStyle | kAbsAlign,
     10,
     10,
     322,
     135,
     {
         {"BUTTON", "OK", 1, 136, 115, 50, 14, kDefPush | kTab},
         {"BUTTON", "", kNoId, 11, 7, 300, 99, kGroupBox},
         {"STATIC",
          "The operation of this software requires a hardware component.  Please see the "
          "README.TXT file for details.",
          kNoId, 56, 42, 221, 22, kCenter | kGroup},
     }},
};

std::string TextOf(const win16::ResourceId& text) {
  return text.IsNumber() ? "#" + std::to_string(text.number) : text.text;
}

TEST(DialogTemplates, AreAsTheProgramDescribesThem) {
  const HINSTANCE instance = win16::RegisterModule(win16::ModuleResources());
  for (const Dialog& d : kDialogs) {
    SCOPED_TRACE(d.number);
    const win16::DialogTemplate* t = win16::FindDialogTemplate(instance, MAKEINTRESOURCE(d.number));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, d.caption);
    EXPECT_STREQ(t->font_name, "MS Sans Serif");
    EXPECT_EQ(t->font_size, 8);
    EXPECT_EQ(t->style, d.style);
    EXPECT_EQ(t->x, d.x);
    EXPECT_EQ(t->y, d.y);
    EXPECT_EQ(t->cx, d.cx);
    EXPECT_EQ(t->cy, d.cy);
    ASSERT_EQ(t->items.size(), d.controls.size());
    for (size_t i = 0; i < d.controls.size(); ++i) {
      const Control& c = d.controls[i];
      const win16::DialogItemTemplate& item = t->items[i];
      SCOPED_TRACE(c.text);
      EXPECT_STREQ(item.class_name, c.class_name);
      EXPECT_EQ(TextOf(item.text), c.text);
      EXPECT_EQ(item.id, c.id);
      EXPECT_EQ(item.x, c.x);
      EXPECT_EQ(item.y, c.y);
      EXPECT_EQ(item.cx, c.cx);
      EXPECT_EQ(item.cy, c.cy);
      EXPECT_EQ(item.style, kVisibleChild | c.style);
    }
  }
}

}  // namespace
