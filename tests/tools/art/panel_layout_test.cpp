// The panel against its described layout: every pixel belongs to one element
// and has a colour that element allows, so nothing stray is on the face.
#include <gtest/gtest.h>

#include <string>

#include "tools/art/art_files.h"
#include "tools/art/panel_model.h"

namespace {

struct ElementCase {
  PanelElement element;
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const ElementCase& element, std::ostream* out) { *out << element.name; }

// An element left out of this list would have its pixels checked by no case below. The names end
// up in the test names, so they must be unique and free of spaces.
constexpr ElementCase kElements[] = {
    {PanelElement::kFace, "Face"},
    {PanelElement::kBottomStrip, "BottomStrip"},
    {PanelElement::kRaisedBevel, "RaisedBevel"},
    {PanelElement::kGroupFrame, "GroupFrame"},
    {PanelElement::kTitlePlate, "TitlePlate"},
    {PanelElement::kSeparator, "Separator"},
    {PanelElement::kTitle, "Title"},
    {PanelElement::kWellBevel, "WellBevel"},
    {PanelElement::kWell, "Well"},
    {PanelElement::kDimCell, "DimCell"},
    {PanelElement::kLegend, "Legend"},
    {PanelElement::kLogo, "Logo"},
};

TEST(Panel, IsOneHundredNinetyTwoByOneHundredFortyFourWithThePanelPalette) {
  EXPECT_EQ(CommittedPanel().width, kPanelWidth);
  EXPECT_EQ(CommittedPanel().height, kPanelHeight);
  EXPECT_EQ(CommittedPanel().palette, kPanelPalette);
}

class PanelElementPixels : public testing::TestWithParam<ElementCase> {};

TEST_P(PanelElementPixels, HaveTheColoursTheLayoutGives) {
  // at() checks no bounds, so a picture of another size must stop the test here.
  ASSERT_EQ(CommittedPanel().width, kPanelWidth);
  ASSERT_EQ(CommittedPanel().height, kPanelHeight);
  // Built once and shared by the cases that run in one process.
  static const PanelModel model;
  int owned = 0, wrong = 0;
  for (int y = 0; y < kPanelHeight; ++y)
    for (int x = 0; x < kPanelWidth; ++x) {
      const PanelPixelRule& rule = model.at(x, y);
      // Each case looks at its own element only; together the twelve cover the whole panel, since
      // the model gives every pixel one owner.
      if (rule.element != GetParam().element) continue;
      ++owned;
      const uint8_t colour = CommittedPanel().at(x, y);
      // Up to eight pixels are listed, while wrong goes on counting the rest.
      if ((rule.allowed >> colour & 1) == 0 && ++wrong <= 8)
        ADD_FAILURE() << GetParam().name << " pixel (" << x << ", " << y << ") has colour "
                      << int(colour) << ", allowed mask 0x" << std::hex << rule.allowed;
    }
  // Without this, an element wholly painted over by later steps of the model would pass with
  // nothing checked.
  EXPECT_GT(owned, 0);
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Art, PanelElementPixels, testing::ValuesIn(kElements),
                         [](const testing::TestParamInfo<ElementCase>& info) {
                           return std::string(info.param.name);
                         });

// A few pixels the layout singles out, named so that a failure reads plainly.
TEST(Panel, BevelCornersAreWhiteWhereLightMeetsDark) {
  ASSERT_EQ(CommittedPanel().width, kPanelWidth);
  ASSERT_EQ(CommittedPanel().height, kPanelHeight);
  // The two outer rings are plain, so (191, 0) stays white although its sum is odd. The next ring
  // is checkered: (189, 2) sums to 191 and is light grey, while (189, 131) sums to 320 and keeps
  // its dark grey.
  struct Pixel {
    int x, y;
    uint8_t colour;
  };
  // x + y is odd at every top-right and bottom-left corner, so the checkered
  // rings leave theirs grey.
  const Pixel pixels[] = {
      {0, 0, kWhite},        {191, 0, kWhite},      {0, 133, kWhite},     {191, 133, kDarkGrey},
      {190, 1, kWhite},      {1, 132, kWhite},      {189, 2, kLightGrey}, {2, 131, kLightGrey},
      {188, 3, kLightGrey},  {3, 130, kLightGrey},  {2, 2, kWhite},       {3, 3, kWhite},
      {189, 131, kDarkGrey}, {188, 130, kDarkGrey}, {40, 51, kDarkGrey},  {41, 52, kDarkGrey},
      {114, 51, kWhite},     {113, 52, kWhite},     {40, 90, kWhite},     {41, 89, kWhite},
      {114, 90, kWhite},     {113, 89, kWhite},
  };
  for (const Pixel& p : pixels)
    EXPECT_EQ(CommittedPanel().at(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
}

}  // namespace
