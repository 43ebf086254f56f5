// Implements the tests' view of dialogs (dialog_test.h,
// dialog_test_widgets.h).
#include "support/win16/dialog_test.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "support/win16/dialog_test_widgets.h"
#include "win16/user/dialog/dialog.h"
#include "win16/user/dialog/dialog_controls.h"
#include "win16/user/dialog/dialog_shown.h"
#include "win16/user/dialog/dialog_widget.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

// A RECT's right and bottom lie just outside the area, while QRect::right() is the last column
// inside. Left 10 and width 5 give 15 here, where QRect::right() would say 14.
RECT ToRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The owner's client area in screen coordinates, leaving out a window's frame. With no live owner
// it is the screen origin, so positions relative to the owner equal screen positions.
QPoint OwnerClientOrigin(HWND owner) {
  if (Window* window = LiveWindow(owner)) return window->client->mapToGlobal(QPoint(0, 0));
  if (Dialog* dialog = LiveDialog(owner)) return dialog->widget->mapToGlobal(QPoint(0, 0));
  return QPoint(0, 0);
}

test::DialogControlFacts FactsOf(const Dialog& dialog, const DialogControl& control) {
  test::DialogControlFacts facts;
  facts.kind = control.kind;
  facts.id = control.id;
  facts.text = ControlText(control);
  facts.mnemonic = static_cast<char>(control.mnemonic.toLatin1());
  facts.rect = ToRect(control.widget->geometry());
  facts.checked = IsControlChecked(control);
  // Asks the dialog which child holds its focus, so the answer does not depend on the dialog being
  // the active window.
  facts.focused = dialog.widget->focusWidget() == control.widget;
  if (auto* edit = qobject_cast<QLineEdit*>(control.widget))
    facts.selected = edit->selectedText().toStdString();
  // Judged relative to the dialog, so a control is not reported disabled or hidden merely because
  // the whole dialog is.
  facts.enabled = control.widget->isEnabledTo(dialog.widget.get());
  facts.visible = control.widget->isVisibleTo(dialog.widget.get());
  facts.tab_stop = control.TabStop();
  facts.group = control.StartsGroup();
  if (auto* push = qobject_cast<QPushButton*>(control.widget))
    facts.shows_default = push->isDefault();
  if (const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control.widget))
    facts.accessible_name = iface->text(QAccessible::Name).toStdString();
  return facts;
}

// Takes a snapshot: later changes to the dialog do not show in facts already returned.
test::DialogFacts FactsOf(const Dialog& dialog) {
  test::DialogFacts facts;
  const QWidget& widget = *dialog.widget;
  facts.hdlg = dialog.handle;
  facts.owner = dialog.owner;
  facts.template_name = dialog.template_name;
  facts.caption = widget.windowTitle().toStdString();
  const QRect screen(widget.mapToGlobal(QPoint(0, 0)), widget.size());
  facts.screen = ToRect(screen);
  // A dialog at (300, 200) whose owner's client area starts at (100, 50) is reported at (200,
  // 150).
  facts.from_owner = ToRect(screen.translated(-OwnerClientOrigin(dialog.owner)));
  facts.base_x = dialog.units.x;
  facts.base_y = dialog.units.y;
  // QFontInfo names the family really in use, which may be a substitute for the one requested; the
  // pixel size below is the requested one.
  facts.font_family = QFontInfo(widget.font()).family().toStdString();
  facts.font_pixel_size = widget.font().pixelSize();
  facts.visible = widget.isVisible();
  facts.active = widget.isActiveWindow();
  // A dialog can be blocked by another dialog while its own widget still counts as enabled, so
  // both are checked.
  facts.enabled = widget.isEnabled() && !IsDisabledByDialog(dialog.handle);
  facts.ended = dialog.ended;
  const Qt::WindowFlags flags = widget.windowFlags();
  facts.system_menu = flags.testFlag(Qt::WindowSystemMenuHint);
  facts.close_box = flags.testFlag(Qt::WindowCloseButtonHint);
  for (const DialogControl& control : dialog.controls)
    facts.controls.push_back(FactsOf(dialog, control));
  return facts;
}

}  // namespace

namespace test {

const DialogControlFacts* DialogFacts::Control(int wanted) const {
  for (const DialogControlFacts& control : controls) {
    // The wanted id is cut to 16 bits first, so -1 finds a control whose id is 65535. The pointer
    // leads into this object's own list and is valid only as long as that list is.
    if (control.id == static_cast<int>(static_cast<uint16_t>(wanted))) return &control;
  }
  return nullptr;
}

std::vector<DialogFacts> OpenDialogs() {
  std::vector<DialogFacts> all;
  for (const Dialog* dialog : OpenDialogList()) all.push_back(FactsOf(*dialog));
  return all;
}

DialogFacts DescribeDialog(HWND hdlg) {
  const Dialog* dialog = LiveDialog(hdlg);
  return dialog != nullptr ? FactsOf(*dialog) : DialogFacts{};
}

void OnDialogShown(std::function<void(const DialogFacts&)> hook) {
  // An empty hook has to be passed on as null: wrapped in the lambda below, it would look set and
  // throw when called.
  if (!hook) {
    WatchShownDialogs(nullptr);
    return;
  }
  WatchShownDialogs([hook = std::move(hook)](HWND hdlg) {
    if (const Dialog* dialog = LiveDialog(hdlg)) hook(FactsOf(*dialog));
  });
}

bool IsEnabledForInput(HWND hwnd) {
  if (IsDisabledByDialog(hwnd)) return false;
  if (const Window* window = LiveWindow(hwnd)) return window->frame->isEnabled();
  if (const Dialog* dialog = LiveDialog(hwnd)) return dialog->widget->isEnabled();
  return false;
}

// Takes the same path as a close from the window system, through the widget's close event. True
// means that the dialog was live, not that it has ended.
bool CloseDialogFromDesktop(HWND hdlg) {
  Dialog* dialog = LiveDialog(hdlg);
  if (dialog == nullptr) return false;
  dialog->widget->close();
  return true;
}

QWidget* DialogWindow(HWND hdlg) {
  Dialog* dialog = LiveDialog(hdlg);
  return dialog != nullptr ? dialog->widget.get() : nullptr;
}

QWidget* DialogControlWidget(HWND hdlg, int id) {
  Dialog* dialog = LiveDialog(hdlg);
  DialogControl* control = dialog != nullptr ? FindControl(*dialog, id) : nullptr;
  return control != nullptr ? control->widget : nullptr;
}

// Finds a control by its place in the dialog's list, which also reaches one whose id is shared
// with another.
QWidget* DialogControlWidgetAt(HWND hdlg, std::size_t index) {
  Dialog* dialog = LiveDialog(hdlg);
  return dialog != nullptr && index < dialog->controls.size() ? dialog->controls[index].widget
                                                              : nullptr;
}

// Keys go to the focused child, or to the dialog itself when no child has the focus.
QWidget* DialogKeyTarget(HWND hdlg) {
  Dialog* dialog = LiveDialog(hdlg);
  if (dialog == nullptr) return nullptr;
  QWidget* focused = dialog->widget->focusWidget();
  return focused != nullptr ? focused : dialog->widget.get();
}

QPoint DialogClickPoint(HWND hdlg, int id) {
  QWidget* widget = DialogControlWidget(hdlg, id);
  if (widget == nullptr) return QPoint();
  auto* button = qobject_cast<QAbstractButton*>(widget);
  const bool boxed = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
  // A check box or radio button can be much wider than its label, and a click in the empty part
  // does not toggle it. For these the point is the middle of the indicator; other controls use
  // their own centre.
  if (button == nullptr || !boxed) return widget->rect().center();
  QStyleOptionButton option;
  // The style needs the button's rectangle and layout direction to place the indicator, which sits
  // on the right in a right-to-left layout.
  option.initFrom(button);
  const auto element = qobject_cast<QCheckBox*>(widget) ? QStyle::SE_CheckBoxIndicator
                                                        : QStyle::SE_RadioButtonIndicator;
  return widget->style()->subElementRect(element, &option, widget).center();
}

}  // namespace test

}  // namespace win16
