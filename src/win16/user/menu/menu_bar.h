// USER's menu room: a window's class menu as a menu bar (this folder).
// The menu bar behind a window's class menu: the menu template as a Qt menu
// bar in the window's one-line menu row. Internal to USER.
#pragma once

#include <QMenu>
#include <QMenuBar>

#include "win16/kernel/resource_templates.h"
#include "win16/user/user.h"
#include "win16/user/window/class_menu.h"

namespace win16 {

struct Window;

// A window's menu bar. Choosing an item posts WM_COMMAND with the item's id
// to the window, as the original platform did once its menu loop ended, so
// the command runs from the program's own queue and never inside Qt's
// handling of the click or key.
class MenuBar : public QMenuBar {
 public:
  MenuBar(HWND hwnd, const MenuTemplate& menu, QWidget* parent);

  // The command id an action of this bar stands for; 0 for popups and
  // separators.
  static UINT CommandOf(const QAction* action);

 private:
  void AddItems(QMenu* into, std::span<const MenuItemTemplate> items);
  QAction* AddCommand(QWidget* into, const MenuItemTemplate& item);

  HWND hwnd_;
};

// The window's menu bar, or null when it has none.
MenuBar* MenuBarOf(const Window& window);

}  // namespace win16
