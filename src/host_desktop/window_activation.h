// Bringing a window forward because the user asked, elsewhere on the
// desktop, for it: a click on one of the program's notifications.
#pragma once

#include <string>

class QWidget;

namespace host_desktop {

// Asks the desktop to activate `window`, with the activation token the
// notification service gave for the click ("" when it gave none). Desktops
// that prevent focus stealing let a window forward with a token of a click
// where they would refuse the window's own request:
// - on Wayland the token goes to Qt as XDG_ACTIVATION_TOKEN, which its
//   Wayland platform hands to the compositor where it supports that (Qt 6.4
//   has no other public way), and is taken out of the environment again so
//   nothing the program starts later inherits it;
// - on X11 the token is a startup notification id: it is set as the
//   window's _NET_STARTUP_ID and its time (the "_TIME" part) goes with the
//   activation request, as the startup notification protocol has it.
void ActivateForUser(QWidget* window, const std::string& token);

}  // namespace host_desktop
