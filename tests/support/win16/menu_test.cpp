// Implements the tests' view of a window's menu bar (menu_test.h).
#include "support/win16/menu_test.h"

#include <QMenu>
#include <QProxyStyle>
#include <QStyle>

#include "win16/user/menu/menu_bar.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16::test {

namespace {

// QRect::right() is left plus width minus one, while the right and bottom edges built here lie one
// past the last pixel. A rectangle at left 5 with width 10 therefore gives right 15, not 14.
RECT RectOf(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Calls itself for each action of a popup, so nested popups come out as nested items; an action
// without a menu ends the descent. The place stays empty here, and MenuBarItems fills it for the
// top level only.
MenuItemFacts FactsOf(const QAction* action) {
  MenuItemFacts facts;
  facts.separator = action->isSeparator();
  facts.text = action->text().toStdString();
  facts.id = MenuBar::CommandOf(action);
  facts.enabled = action->isEnabled();
  facts.checked = action->isChecked();
  if (const QMenu* popup = action->menu()) {
    for (const QAction* child : popup->actions()) facts.items.push_back(FactsOf(child));
  }
  return facts;
}

}  // namespace

std::vector<MenuItemFacts> MenuBarItems(HWND hwnd) {
  std::vector<MenuItemFacts> items;
  const Window* window = LiveWindow(hwnd);
  MenuBar* bar = window != nullptr ? MenuBarOf(*window) : nullptr;
  if (bar == nullptr) return items;
  for (QAction* action : bar->actions()) {
    // The separator that carries the help flag's alignment is no item of
    // the menu.
    if (action->isSeparator()) continue;
    MenuItemFacts facts = FactsOf(action);
    const QRect place = bar->actionGeometry(action);
    // actionGeometry answers in the bar's own coordinates, so the bar's offset within the frame is
    // added to get frame coordinates.
    facts.place = RectOf(place.translated(bar->mapTo(window->frame, QPoint(0, 0))));
    items.push_back(std::move(facts));
  }
  return items;
}

RECT MenuBarPlace(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  MenuBar* bar = window != nullptr ? MenuBarOf(*window) : nullptr;
  return bar != nullptr ? RectOf(bar->geometry()) : RECT{};
}

RECT ClientAreaPlace(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr) return {};
  return RectOf(QRect(window->client->mapTo(window->frame, QPoint(0, 0)), window->client->size()));
}

bool ChooseMenuItem(HWND hwnd, UINT id) {
  const Window* window = LiveWindow(hwnd);
  MenuBar* bar = window != nullptr ? MenuBarOf(*window) : nullptr;
  if (bar == nullptr) return false;
  QAction* action = MenuBar::FindCommand(bar, id);
  // trigger() does nothing on a disabled action, so without this test the function would report a
  // choice that never happened.
  if (action == nullptr || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

std::string MenuBarLook(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  MenuBar* bar = window != nullptr ? MenuBarOf(*window) : nullptr;
  if (bar == nullptr) return {};
  const auto* proxy = qobject_cast<const QProxyStyle*>(bar->style());
  // When the bar's style is a proxy, the look's name is read from the style it wraps.
  return (proxy != nullptr ? proxy->baseStyle() : bar->style())->name().toStdString();
}

std::string OpenMenuTitle(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  MenuBar* bar = window != nullptr ? MenuBarOf(*window) : nullptr;
  if (bar == nullptr) return {};
  QAction* active = bar->activeAction();
  // An action can be active, that is highlighted, while its popup is closed, so the popup's
  // visibility decides.
  if (active == nullptr || active->menu() == nullptr || !active->menu()->isVisible()) return {};
  return active->text().toStdString();
}

}  // namespace win16::test
