// What screen readers find of a window's client area: static text named and
// described by the words the program gives, the description its tooltip
// too, and the newest alert beneath it.
#include "win16/user/screen_reader.h"

#include <gtest/gtest.h>

#include "support/win16/user_test.h"
#include "test_window.h"

namespace {

using win16::test::AccessibleFacts;
using win16::test::AccessibleRole;
using win16::test::DescribeClientAccessible;

// Walks through a new name, a changed one, the same one again and one with a character outside
// ASCII, reading the name back after each. A second window then shows that names are kept per
// window.
TEST(ScreenReaderTest, TheClientAreaIsAPictureNamedByTheProgramsWords) {
  TestWindows windows;
  const HWND hwnd = windows.CreateShownMain();
  AccessibleFacts facts = DescribeClientAccessible(hwnd);
  ASSERT_TRUE(facts.found) << "the client area is not in the window's tree";
  EXPECT_EQ(facts.role, AccessibleRole::kGraphic);

  // Each new text replaces the last; the same again leaves it.
  for (const char* words : {"Reading 77", "Reading 78", "Reading 78", "No reading \xC2\xB0"}) {
    // Names the text in a failure message, since the checks in the loop share the same lines.
    SCOPED_TRACE(words);
    win16::SetAccessibleName(hwnd, words);
    EXPECT_EQ(DescribeClientAccessible(hwnd).name, words);
  }
  // The words are the window's own.
  const HWND other = windows.CreateShownMain();
  win16::SetAccessibleName(other, "Other");
  EXPECT_EQ(DescribeClientAccessible(hwnd).name, "No reading \xC2\xB0");
  EXPECT_EQ(DescribeClientAccessible(other).name, "Other");
}

// The name is set first and checked again after each description, so a mix-up of the two would
// show. The description and the tooltip must follow the same words, line break included, and the
// final empty text must clear both.
TEST(ScreenReaderTest, TheProgramsOtherWordsAreTheDescriptionAndTheTooltip) {
  TestWindows windows;
  const HWND hwnd = windows.CreateShownMain();
  win16::SetAccessibleName(hwnd, "Reading 77");
  EXPECT_EQ(DescribeClientAccessible(hwnd).description, "");
  EXPECT_EQ(win16::test::HoverClientArea(hwnd), "") << "a tooltip before there were words";

  for (const char* words : {"The alarm is off.", "Read from a file.\nThe alarm is off.", ""}) {
    SCOPED_TRACE(words);
    win16::SetAccessibleDescription(hwnd, words);
    const AccessibleFacts facts = DescribeClientAccessible(hwnd);
    EXPECT_EQ(facts.description, words);
    EXPECT_EQ(facts.name, "Reading 77") << "the description took the name's place";
    EXPECT_EQ(win16::test::HoverClientArea(hwnd), words);
  }
  // The loop has already left the description empty, so this checks that null is accepted and
  // means no words.
  win16::SetAccessibleDescription(hwnd, nullptr);
  EXPECT_EQ(DescribeClientAccessible(hwnd).description, "");
}

// Goes from no alert to one and then to a second, which must take the first one's place: the count
// stays at 1 while the name and description change.
TEST(ScreenReaderTest, TheNewestAlertIsANotificationUnderTheClientArea) {
  TestWindows windows;
  const HWND hwnd = windows.CreateShownMain();
  ASSERT_TRUE(DescribeClientAccessible(hwnd).children.empty()) << "an alert before any was given";

  win16::AnnounceAlert(hwnd, "Warm", "It is warm.");
  AccessibleFacts facts = DescribeClientAccessible(hwnd);
  // Asserted, not just expected, because the lines below index the first child and would read past
  // the end of an empty list.
  ASSERT_EQ(facts.children.size(), 1u);
  EXPECT_EQ(facts.children[0].role, AccessibleRole::kNotification);
  EXPECT_EQ(facts.children[0].name, "Warm");
  EXPECT_EQ(facts.children[0].description, "It is warm.");
  EXPECT_TRUE(facts.children[0].visible);

  win16::AnnounceAlert(hwnd, "Hot", "It is hot.");
  facts = DescribeClientAccessible(hwnd);
  ASSERT_EQ(facts.children.size(), 1u) << "an alert was not replaced by the next";
  EXPECT_EQ(facts.children[0].name, "Hot");
  EXPECT_EQ(facts.children[0].description, "It is hot.");
}

}  // namespace
