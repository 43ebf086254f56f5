// Top-level windows that another program destroyed: on X11 any client may
// destroy any window (`xdotool windowclose`), and Qt says nothing of it, so
// a modal loop would wait for ever on a window that is gone.
#pragma once

#include <functional>

class QWidget;

namespace host_desktop {

// Runs `react` once if the native window of top-level `top` is destroyed by
// anyone but Qt: at a later turn of Qt's events, out of the event's own
// handling, and never once `top` is deleted.
// Qt's complaints about the window it no longer has are kept quiet.
void OnWindowVanished(QWidget* top, std::function<void()> react);

}  // namespace host_desktop
