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
// handling of the click or key. A popup about to open is first sent to the
// window as WM_INITMENUPOPUP, so its check marks are set before it shows.
class MenuBar : public QMenuBar {
 public:
  MenuBar(HWND hwnd, const MenuTemplate& menu, QWidget* parent);

  // The command id an action of this bar stands for; 0 for popups and
  // separators.
  static UINT CommandOf(const QAction* action);
  // The command item `id` among `menu`'s items or its popups', or null.
  static QAction* FindCommand(const QWidget* menu, UINT id);
  // Sets an item's check mark; choosing the item leaves the mark as set.
  static void SetChecked(QAction* action, bool checked);

  // The bar's handle (GetMenu).
  HMENU handle() const { return handle_; }
  // The bar or popup behind `hmenu` while it exists, or null.
  static QWidget* MenuOf(HMENU hmenu);

 private:
  void AddItems(QMenu* into, std::span<const MenuItemTemplate> items);
  QMenu* AddPopup(QWidget* into, const MenuItemTemplate& item, int place);
  QAction* AddCommand(QWidget* into, const MenuItemTemplate& item);

  HWND hwnd_;
  HMENU handle_;
};

// The window's menu bar, or null when it has none.
MenuBar* MenuBarOf(const Window& window);

}  // namespace win16
