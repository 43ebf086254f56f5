// The Qt widgets behind an open dialog, for tests that drive it with Qt
// Test's key and mouse events. Not for the program.
#pragma once

#include <QPoint>
#include <QWidget>
#include <cstddef>

#include "win16/user/user.h"

namespace win16::test {

// The dialog's top-level widget, or null if it is not open.
QWidget* DialogWindow(HWND hdlg);
// The control's widget, or null: by id, or by place in template order
// (for controls that share an id such as -1).
QWidget* DialogControlWidget(HWND hdlg, int id);
QWidget* DialogControlWidgetAt(HWND hdlg, std::size_t index);
// The widget that has the dialog's keyboard focus (where keys go), or the
// dialog's window when no control has it; null if the dialog is not open.
QWidget* DialogKeyTarget(HWND hdlg);
// Where a click on the control, in its widget's coordinates, lands on what
// a user would click: a check box's or radio button's box, else the centre.
QPoint DialogClickPoint(HWND hdlg, int id);

}  // namespace win16::test
