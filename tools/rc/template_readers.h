// Readers of the resources that have a body of statements rather than a
// file: MENU and DIALOG / DIALOGEX. Each starts after the kind's keyword and
// memory options and stops after the body's END; `line` is the
// statement's, for messages.
#pragma once

#include "reader.h"
#include "script.h"

namespace rc {

//   BEGIN  POPUP "text" [, options] BEGIN ... END
//          MENUITEM "text", id [, options]
//          MENUITEM SEPARATOR  END
// Options: CHECKED GRAYED HELP INACTIVE MENUBARBREAK MENUBREAK.
Menu ReadMenu(Reader& reader, int line);

//   x, y, cx, cy [, help id (DIALOGEX)]
//   STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS statements
//   BEGIN control statements END
Dialog ReadDialog(Reader& reader, bool extended, int line);

}  // namespace rc
