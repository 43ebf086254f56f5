// The class menu as a window's menu bar. Items carry no accelerators: the mnemonics ("&") are the
// only keyboard access, through Alt as on the original platform.
#include "win16/user/menu/menu_bar.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "win16/kernel/resource_lookup.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_metrics.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

constexpr const char* kCommandProperty = "win16_command";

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
    : QMenuBar(parent), hwnd_(hwnd) {
  // The bar belongs in the window, never in a desktop's global menu.
  setNativeMenuBar(false);
  auto* style = new HelpAtRightStyle;
  style->setParent(this);
  setStyle(style);
  setFixedHeight(kMenuBarHeight);
  bool help_seen = false;
  for (const MenuItemTemplate& item : menu.items) {
    if ((item.flags & kMenuHelp) != 0 && !help_seen) {
      help_seen = true;
      addSeparator();
    }
    if ((item.flags & kMenuPopup) != 0) {
      QMenu* popup = addMenu(TextOf(item));
      popup->setEnabled((item.flags & (kMenuGrayed | kMenuInactive)) == 0);
      AddItems(popup, item.popup);
    } else if ((item.flags & kMenuSeparator) == 0) {
      AddCommand(this, item);
    }
  }
}

UINT MenuBar::CommandOf(const QAction* action) {
  return action->property(kCommandProperty).toUInt();
}

void MenuBar::AddItems(QMenu* menu, std::span<const MenuItemTemplate> items) {
  for (const MenuItemTemplate& item : items) {
    if ((item.flags & kMenuSeparator) != 0) {
      menu->addSeparator();
    } else if ((item.flags & kMenuPopup) != 0) {
      QMenu* popup = menu->addMenu(TextOf(item));
      popup->setEnabled((item.flags & (kMenuGrayed | kMenuInactive)) == 0);
      AddItems(popup, item.popup);
    } else {
      AddCommand(menu, item);
    }
  }
}

QAction* MenuBar::AddCommand(QWidget* into, const MenuItemTemplate& item) {
  auto* action = new QAction(TextOf(item), into);
  action->setProperty(kCommandProperty, static_cast<uint>(item.id));
  action->setEnabled((item.flags & (kMenuGrayed | kMenuInactive)) == 0);
  if ((item.flags & kMenuChecked) != 0) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  into->addAction(action);
  const HWND hwnd = hwnd_;
  const WPARAM id = item.id;
  connect(action, &QAction::triggered, action,
          [hwnd, id] { PostMessage(hwnd, WM_COMMAND, id, 0); });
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
