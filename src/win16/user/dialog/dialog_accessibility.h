// What screen readers find of a dialog box: a dialog, or an alert for a
// notice, whose labels screen readers read as it opens; radio buttons as radio
// buttons (Qt's own interface calls every checkable button a check box);
// each control in a group box described by the group's name. Internal to
// USER.
#pragma once

#include <string>

#include "win16/user/dialog/dialog.h"

namespace win16 {

// Gives Qt the interfaces above; once, before the first dialog is made.
void InstallDialogAccessibility();

// Describes every control that takes the focus inside a named group box
// by that group's name, the innermost group's where boxes nest.
void DescribeByGroups(Dialog& dialog);

// Describes `control` by its group's name followed by `words`.
void DescribeControl(DialogControl& control, const std::string& words);

}  // namespace win16
