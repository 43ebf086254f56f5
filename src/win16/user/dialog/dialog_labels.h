// The names screen readers give a dialog's edit boxes: the text of the
// label that goes with each. Internal to USER.
#pragma once

#include "win16/user/dialog/dialog.h"

namespace win16 {

// Names each edit after its label: the static text just before it in the
// template (nothing that takes the focus in between), as the platform's
// own screen readers read a template; failing that, the static text on
// the edit's line nearest to it, as a template that lists its labels after
// the edits lays them out. The name is the label as shown, without a
// trailing colon; an edit with neither keeps no name.
void NameEditsByLabels(Dialog& dialog);

}  // namespace win16
