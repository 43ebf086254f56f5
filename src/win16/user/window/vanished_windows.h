// Top-level windows that another program destroyed (the host desktop's
// vanished_windows.h), as USER's windows and modal loops hear of it.
// Internal to USER.
#pragma once

#include <functional>

class QWidget;

namespace win16 {

// Runs `react` once if the native window of top-level `top` is destroyed by
// anyone but Qt: at a turn of Qt's events when no service holds the thread
// (so it may reach a window procedure), and never once `top` is deleted.
void OnWindowVanished(QWidget* top, std::function<void()> react);

}  // namespace win16
