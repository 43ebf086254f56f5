// Opening one of the program's dialogs from its menu by the keyboard, as a
// shell test does before working the dialog.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "shell/program_host.h"
#include "support/win16/dialog_test.h"

namespace shell_test {

// Alt+`popup_key`, then `item_key`, with `act` working the dialog while it
// is open; the dialog shown must be `template_name`, and shown once.
inline void OpenFromMenu(ProgramHost& host, int popup_key, int item_key,
                         const std::string& template_name,
                         std::function<void(const win16::test::DialogFacts&)> act) {
  int shown = 0;
  host.OnDialog([&](const win16::test::DialogFacts& facts) {
    ++shown;
    EXPECT_EQ(facts.template_name, template_name);
    act(facts);
  });
  ASSERT_TRUE(host.MenuKeys(popup_key, item_key));
  EXPECT_EQ(shown, 1);
  host.OnDialog(nullptr);
}

}  // namespace shell_test
