// Push buttons, check boxes and radio buttons of a dialog. Internal to
// USER.
#pragma once

#include <cstddef>

#include "win16/user/dialog/dialog.h"

namespace win16 {

// The default push button's heavier frame, in logical pixels on each side;
// its face is that much smaller than another button's.
constexpr int kDefaultFrameWidth = 1;

// The widget of button `control`, the `index`th of the dialog's controls.
QWidget* MakeButton(Dialog& dialog, DialogControl& control, std::size_t index);

bool IsControlChecked(const DialogControl& control);
void SetControlChecked(DialogControl& control, bool checked);

// A focused push button shows as the default one, as Enter presses it;
// elsewhere the template's default push button does.
void ShowDefaultButton(Dialog& dialog, const QWidget* focused);

}  // namespace win16
