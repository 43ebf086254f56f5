// The names screen readers give a dialog's edits: their labels', as the
// user reads them beside or before each edit.
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "support/win16/dialog_test.h"

namespace {

using dialog_test::RunDialog;
using dialog_test::WhenShown;
using win16::test::DialogFacts;

// The accessible name of each edit `ids` of the dialog, as it is shown.
template <typename Template>
std::vector<std::string> EditNames(Template dialog, const std::vector<int>& ids) {
  dialog_test::Recorder recorder;
  std::vector<std::string> names;
  WhenShown shown([&](const DialogFacts& facts) {
    for (int id : ids) {
      const auto* edit = facts.Control(id);
      names.push_back(edit != nullptr ? edit->accessible_name
                                      : "(no edit " + std::to_string(id) + ")");
    }
    EndDialog(facts.hdlg, IDOK);
  });
  RunDialog(dialog, nullptr);
  return names;
}

TEST(DialogLabelsTest, EachEditIsNamedByItsLabel) {
  // The label before each, without its mnemonic mark and closing colon; the
  // one beside the edit when no label comes just before it, the nearest of
  // two; none past a button.
  EXPECT_EQ(EditNames("Labels", {201, 202, 203, 204, 206}),
            (std::vector<std::string>{"Port", "Near", "Fish & Chips", "100% A&B", ""}));
  EXPECT_EQ(EditNames("Mnemonics", {20}), std::vector<std::string>{"Name"});
}

TEST(DialogLabelsTest, LabelsListedAfterTheEditsNameTheEditsOnTheirLines) {
  // The levels form lists its three labels after the three edits, each to
  // the right of its edit.
  EXPECT_EQ(EditNames(101, {1003, 1004, 1006}),
            (std::vector<std::string>{"Level 2", "Level 1", "Normal"}));
}

}  // namespace
