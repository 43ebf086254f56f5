// The class menu as a window's menu bar, and GetMenu and CheckMenuItem.
// Items carry no accelerators: the mnemonics ("&") are the only keyboard
// access, through Alt as on the original platform.
#include "win16/user/menu/menu_bar.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "win16/kernel/resource_lookup.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_metrics.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

constexpr const char* kCommandProperty = "win16_command";
// The check mark the program set, which choosing a checkable item in Qt
// would otherwise turn over.
constexpr const char* kCheckedProperty = "win16_checked";

// The live menus behind their handles. Handles are small numbers, as a
// popup's travels in WM_INITMENUPOPUP's 16-bit wParam.
std::unordered_map<HMENU, QPointer<QWidget>>& Menus() {
  static auto* menus = new std::unordered_map<HMENU, QPointer<QWidget>>;
  return *menus;
}

HMENU NewMenuHandle(QWidget* menu) {
  static WORD next = 0;
  do {
    next = static_cast<WORD>(next + 1);
  } while (next == 0 || Menus().count(reinterpret_cast<HMENU>(uintptr_t{next})) != 0);
  const HMENU handle = reinterpret_cast<HMENU>(uintptr_t{next});
  Menus()[handle] = menu;
  QObject::connect(menu, &QObject::destroyed, [handle] { Menus().erase(handle); });
  return handle;
}

// The application's look, except that a separator on the bar pushes the
// items after it to the right-hand end: that is where the help flag puts
// its popup. Built from the look the application has when the window is
// made; the program sets its 3-D look before it makes any window.
class HelpAtRightStyle : public QProxyStyle {
 public:
  HelpAtRightStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
  // The look underlines the bar's empty space only, which under a bar with
  // a gap before Help reads as a stray line; the bar is plain instead.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarEmptyArea) {
      painter->fillRect(option->rect, option->palette.button());
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  // An item is as high as the one-line menu row allows, its text centred
  // in it, rather than as high as the look's own margins would make it.
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuBarItem) {
      const int frame = pixelMetric(PM_MenuBarVMargin, option, widget) +
                        pixelMetric(PM_MenuBarPanelWidth, option, widget);
      result.setHeight(std::min(result.height(), kMenuBarHeight - 2 * frame));
    }
    return result;
  }
};

QString TextOf(const MenuItemTemplate& item) { return QString::fromLatin1(item.text); }

}  // namespace

MenuBar::MenuBar(HWND hwnd, const MenuTemplate& menu, QWidget* parent)
    : QMenuBar(parent), hwnd_(hwnd), handle_(NewMenuHandle(this)) {
  // The bar belongs in the window, never in a desktop's global menu.
  setNativeMenuBar(false);
  auto* style = new HelpAtRightStyle;
  style->setParent(this);
  setStyle(style);
  setFixedHeight(kMenuBarHeight);
  bool help_seen = false;
  int place = 0;
  for (const MenuItemTemplate& item : menu.items) {
    if ((item.flags & kMenuHelp) != 0 && !help_seen) {
      help_seen = true;
      addSeparator();
    }
    if ((item.flags & kMenuPopup) != 0) {
      AddPopup(this, item, place);
    } else if ((item.flags & kMenuSeparator) == 0) {
      AddCommand(this, item);
    }
    ++place;
  }
}

UINT MenuBar::CommandOf(const QAction* action) {
  return action->property(kCommandProperty).toUInt();
}

QAction* MenuBar::FindCommand(const QWidget* menu, UINT id) {
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr) {
      if (QAction* found = FindCommand(action->menu(), id)) return found;
    } else if (!action->isSeparator() && CommandOf(action) == id) {
      return action;
    }
  }
  return nullptr;
}

void MenuBar::SetChecked(QAction* action, bool checked) {
  // Checkable from the first mark on, so screen readers say the item has
  // one to give, set or not.
  action->setCheckable(true);
  action->setChecked(checked);
  action->setProperty(kCheckedProperty, checked);
}

QWidget* MenuBar::MenuOf(HMENU hmenu) {
  auto it = Menus().find(hmenu);
  return it == Menus().end() ? nullptr : it->second.data();
}

void MenuBar::AddItems(QMenu* menu, std::span<const MenuItemTemplate> items) {
  int place = 0;
  for (const MenuItemTemplate& item : items) {
    if ((item.flags & kMenuSeparator) != 0) {
      menu->addSeparator();
    } else if ((item.flags & kMenuPopup) != 0) {
      AddPopup(menu, item, place);
    } else {
      AddCommand(menu, item);
    }
    ++place;
  }
}

QMenu* MenuBar::AddPopup(QWidget* into, const MenuItemTemplate& item, int place) {
  auto* popup = new QMenu(TextOf(item), into);
  into->addAction(popup->menuAction());
  popup->setEnabled((item.flags & (kMenuGrayed | kMenuInactive)) == 0);
  AddItems(popup, item.popup);
  const HWND hwnd = hwnd_;
  const HMENU handle = NewMenuHandle(popup);
  // Sent, as the original platform's menu loop did, so the marks are set
  // before the popup shows; never while a service holds the thread, which
  // keeps user input back anyway.
  connect(popup, &QMenu::aboutToShow, popup, [hwnd, handle, place] {
    if (ThreadHeld()) return;
    SendMessage(hwnd, WM_INITMENUPOPUP, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(handle)),
                MAKELPARAM(place, FALSE));
  });
  return popup;
}

QAction* MenuBar::AddCommand(QWidget* into, const MenuItemTemplate& item) {
  auto* action = new QAction(TextOf(item), into);
  action->setProperty(kCommandProperty, static_cast<uint>(item.id));
  action->setEnabled((item.flags & (kMenuGrayed | kMenuInactive)) == 0);
  if ((item.flags & kMenuChecked) != 0) SetChecked(action, true);
  into->addAction(action);
  const HWND hwnd = hwnd_;
  const WPARAM id = item.id;
  connect(action, &QAction::triggered, action, [action, hwnd, id] {
    // Qt has just turned a checkable item's mark over; the program's stands.
    if (action->isCheckable()) action->setChecked(action->property(kCheckedProperty).toBool());
    PostMessage(hwnd, WM_COMMAND, id, 0);
  });
  return action;
}

void AttachClassMenu(Window& window) {
  const WNDCLASS& wc = *window.window_class;
  static const MenuItemTemplate kNoItems[1] = {};
  static const MenuTemplate kEmptyMenu{std::span<const MenuItemTemplate>(kNoItems, 0)};
  const MenuTemplate* menu = FindMenuTemplate(wc.hInstance, wc.lpszMenuName);
  window.frame->setMenuBar(
      new MenuBar(window.handle, menu != nullptr ? *menu : kEmptyMenu, window.frame));
}

MenuBar* MenuBarOf(const Window& window) {
  if (window.frame == nullptr) return nullptr;
  return dynamic_cast<MenuBar*>(window.frame->menuWidget());
}

}  // namespace win16

HMENU GetMenu(HWND hwnd) {
  const win16::Window* window = win16::LiveWindow(hwnd);
  const win16::MenuBar* bar = window != nullptr ? win16::MenuBarOf(*window) : nullptr;
  return bar != nullptr ? bar->handle() : nullptr;
}

BOOL CheckMenuItem(HMENU hmenu, UINT uIDCheckItem, UINT uCheck) {
  const QWidget* menu = win16::MenuBar::MenuOf(hmenu);
  QAction* item = menu != nullptr ? win16::MenuBar::FindCommand(menu, uIDCheckItem) : nullptr;
  if (item == nullptr) return -1;
  const BOOL before = item->isChecked() ? MF_CHECKED : MF_UNCHECKED;
  win16::MenuBar::SetChecked(item, (uCheck & MF_CHECKED) != 0);
  return before;
}
