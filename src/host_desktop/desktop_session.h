// How the monitor joins the user's desktop session, before Qt starts.
#pragma once

namespace host_desktop {

// Call before the Qt application is made.
//
// On a Wayland session that also offers XWayland, asks Qt for its X11
// platform unless the user has named one in QT_QPA_PLATFORM: the program
// places its notices at fixed screen positions and raises its window for an
// alarm, both of which Wayland leaves to the compositor. QT_QPA_PLATFORM is
// the user's one way to choose: the program hands Qt no command line, so
// `-platform` never reaches it.
//
// On X11, has Qt send repaints through the X connection rather than in
// shared memory, which costs two more wake-ups for every changed readout,
// unless the user has set QT_XCB_NO_MITSHM.
//
// Names the program's menu entry (THERMEON_DESKTOP_ENTRY, from the build) as
// the application's, so the desktop finds its name and icon for the
// windows and the notifications.
void PrepareDesktopSession();

}  // namespace host_desktop
