// The controls of a dialog template as Qt widgets: push buttons, check
// boxes and radio buttons (button_controls.h), group boxes, single-line
// edits, static texts and icons. Internal to USER.
#pragma once

#include <string>

#include "win16/user/dialog/button_controls.h"
#include "win16/user/dialog/dialog.h"

namespace win16 {

// Makes the template's controls inside the dialog's widget, in template
// order (which Qt's stacking follows, later over earlier). False, with the
// reason in `error`, for a control this dialog manager does not provide.
bool CreateControls(Dialog& dialog, std::string* error);

// The text the control shows: a button's or static's without the mnemonic
// marks, an edit's contents.
std::string ControlText(const DialogControl& control);
// `text` as shown: '&' marks taken out, "&&" read as '&'.
QString WithoutMarks(const std::string& text);
// Replaces an edit's contents (an EN_CHANGE follows) or a label's or
// button's text ('&' marking a mnemonic as in templates).
void SetControlText(DialogControl& control, const std::string& text);

}  // namespace win16
