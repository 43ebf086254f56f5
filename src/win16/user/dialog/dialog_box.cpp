// Implements DialogBox and EndDialog, and the records of open dialogs.
//
// A dialog is modal: its owner is disabled while it is open, and it runs a
// nested loop on the program's one queue, so posted messages (samples) keep
// being dispatched to every window meanwhile. Dialogs nest; the innermost
// is the last of the open list.
//
// The owner takes no input because the dialog is modal to the whole
// application in Qt's terms; its widgets are not disabled in Qt's, which
// would grey its menu bar, or every control of an owning dialog, where the
// original platform left them as they were.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win16/application.h"
#include "win16/kernel/resource_lookup.h"
#include "win16/user/dialog/dialog.h"
#include "win16/user/dialog/dialog_accessibility.h"
#include "win16/user/dialog/dialog_controls.h"
#include "win16/user/dialog/dialog_keyboard.h"
#include "win16/user/dialog/dialog_widget.h"
#include "win16/user/loop/message_loop.h"
#include "win16/user/top_level.h"
#include "win16/user/window/vanished_windows.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

constexpr int kActivationWait = 250;  // milliseconds

std::vector<Dialog*>& OpenDialogs() {
  static std::vector<Dialog*> open;
  return open;
}

// Dialog handles come from a range of their own, never reused, so a stale
// handle stays invalid and never names a window.
HWND NewDialogHandle() {
  static std::uintptr_t next = 0x7F000000;
  next += 4;
  return reinterpret_cast<HWND>(next);
}

std::string NameOf(LPCSTR name) {
  if (name == nullptr) return "(null)";
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return name;
}

// What a dialog needs of its owner, a window or another dialog.
struct Owner {
  QWidget* top = nullptr;  // the owner's top-level widget
  QPoint client_origin;    // its client area's upper-left corner on the screen
};

Owner OwnerOf(HWND hwnd) {
  if (Window* window = LiveWindow(hwnd)) {
    return {window->frame, window->client->mapToGlobal(QPoint(0, 0))};
  }
  if (QWidget* top = TopLevelOf(hwnd)) return {top, top->mapToGlobal(QPoint(0, 0))};
  return {};
}

QPoint ScreenOrigin() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint(0, 0);
}

// The template's place is that of the client area: on the screen with
// DS_ABSALIGN, else from the owner's client area.
void Place(Dialog& dialog, const Owner& owner) {
  const DialogTemplate& t = *dialog.dialog_template;
  const bool absolute = (t.style & DS_ABSALIGN) != 0 || owner.top == nullptr;
  const QPoint origin = absolute ? ScreenOrigin() : owner.client_origin;
  const QRect client = PixelRect(t.x, t.y, t.cx, t.cy, dialog.units).translated(origin);
  dialog.widget->setFixedSize(client.size());
  dialog.widget->setGeometry(client);
}

// A dialog of a visible owner stays above it on the desktop; one owned by a
// window still hidden (shown during its creation) stands on its own, so the
// desktop does not hide it with its owner.
void KeepAboveOwner(Dialog& dialog, const Owner& owner) {
  if (owner.top == nullptr || !owner.top->isVisible()) return;
  dialog.widget->winId();  // makes the native window now
  if (QWindow* window = dialog.widget->windowHandle()) {
    window->setTransientParent(owner.top->windowHandle());
  }
}

// How many open dialogs each disabled window or dialog owns.
std::unordered_map<HWND, int>& DisabledOwners() {
  static std::unordered_map<HWND, int> disabled;
  return disabled;
}

void Forget(Dialog* dialog) {
  auto& open = OpenDialogs();
  std::erase(open, dialog);
}

// Makes the dialog's widgets; false (the reason on stderr) when the
// template cannot be built.
bool Build(Dialog& dialog) {
  const DialogTemplate& t = *dialog.dialog_template;
  InstallDialogAccessibility();
  dialog.widget = std::make_unique<DialogWidget>(dialog.handle, t.style);
  const QFont font = DialogFont(t);
  dialog.widget->setFont(font);
  dialog.units = BaseUnitsOf(font);
  dialog.widget->setWindowTitle(QString::fromUtf8(t.caption != nullptr ? t.caption : ""));
  dialog.widget->setWindowModality(Qt::ApplicationModal);
  std::string error;
  if (!CreateControls(dialog, &error)) {
    std::fprintf(stderr, "thermeon: DialogBox: dialog %s: %s\n", dialog.template_name.c_str(),
                 error.c_str());
    return false;
  }
  return true;
}

// Another program destroyed the dialog's window: the dialog gets what a
// close request from the desktop gets (Cancel, and OK on a notice), and one
// that takes neither ends all the same, unanswered, so its loop never waits
// for a window that is gone.
void EndVanished(HWND hdlg) {
  Dialog* dialog = LiveDialog(hdlg);
  if (dialog == nullptr || dialog->ended) return;
  dialog->widget->close();
  dialog = LiveDialog(hdlg);
  if (dialog == nullptr || dialog->ended) return;
  dialog->result = 0;
  dialog->ended = true;
}

// Runs the shown dialog until EndDialog; false when a quit ended it.
bool RunShown(Dialog& dialog) {
  dialog.widget->show();  // a new window comes up on top
  const HWND hdlg = dialog.handle;
  OnWindowVanished(dialog.widget.get(), [hdlg] { EndVanished(hdlg); });
  dialog.widget->activateWindow();
  // Announced once the desktop has made it active, or after a while if the
  // desktop will not.
  dialog.widget->AnnounceWhenActive(kActivationWait);
  return RunModalLoop(dialog.ended);
}

}  // namespace

OwnerDisabled::OwnerDisabled(HWND owner) : owner_(owner) {
  if (owner_ != nullptr) ++DisabledOwners()[owner_];
}

OwnerDisabled::~OwnerDisabled() { Release(); }

void OwnerDisabled::Release() {
  if (owner_ == nullptr) return;
  auto& disabled = DisabledOwners();
  if (--disabled[owner_] == 0) disabled.erase(owner_);
  owner_ = nullptr;
}

bool IsDisabledByDialog(HWND hwnd) { return DisabledOwners().contains(hwnd); }

Dialog* LiveDialog(HWND hdlg) {
  for (Dialog* dialog : OpenDialogs()) {
    if (dialog->handle == hdlg) return dialog;
  }
  return nullptr;
}

const std::vector<Dialog*>& OpenDialogList() { return OpenDialogs(); }

QWidget* TopLevelOf(HWND hwnd) {
  if (const Window* window = LiveWindow(hwnd)) return window->frame;
  if (const Dialog* dialog = LiveDialog(hwnd)) return dialog->widget.get();
  return nullptr;
}

Dialog* DialogOfWidget(const QWidget* widget) {
  for (Dialog* dialog : OpenDialogs()) {
    if (widget != nullptr && dialog->widget.get() == widget) return dialog;
  }
  return nullptr;
}

bool IsNotice(const Dialog& dialog) {
  int push_buttons = 0;
  bool default_one = false;
  for (const DialogControl& control : dialog.controls) {
    if (!control.IsPushButton()) continue;
    ++push_buttons;
    default_one = control.kind == ControlKind::kDefPushButton;
  }
  return push_buttons == 1 && default_one;
}

DialogControl* FindControl(Dialog& dialog, int id) {
  for (DialogControl& control : dialog.controls) {
    if (control.id == static_cast<uint16_t>(id)) return &control;
  }
  return nullptr;
}

DialogControl* ControlOfHandle(HWND hwnd) {
  for (Dialog* dialog : OpenDialogs()) {
    for (DialogControl& control : dialog->controls)
      if (hwnd != nullptr && control.handle == hwnd) return &control;
  }
  return nullptr;
}

void NotifyCommand(Dialog& dialog, uint16_t id, uint16_t code) {
  // An ended dialog takes no more input while its loop winds down, so a
  // second quick press of OK is not handled twice.
  if (dialog.ended) return;
  // A control's handle does not fit the 16-bit low word: it stays 0.
  dialog.proc(dialog.handle, WM_COMMAND, id, MAKELPARAM(0, code));
}

namespace {

// The visible open dialogs `owner` owns, directly or through other dialogs,
// outermost first.
std::vector<QWidget*> VisibleOwnedDialogs(HWND owner) {
  std::vector<HWND> owners{owner};
  std::vector<QWidget*> owned;
  for (Dialog* dialog : OpenDialogs()) {
    if (std::find(owners.begin(), owners.end(), dialog->owner) == owners.end()) continue;
    owners.push_back(dialog->handle);
    if (dialog->widget->isVisible()) owned.push_back(dialog->widget.get());
  }
  return owned;
}

}  // namespace

QWidget* InnermostOwnedDialog(HWND owner) {
  std::vector<QWidget*> owned = VisibleOwnedDialogs(owner);
  return owned.empty() ? nullptr : owned.back();
}

QWidget* BringOwnedDialogsForward(HWND owner) {
  std::vector<QWidget*> owned = VisibleOwnedDialogs(owner);
  for (QWidget* dialog : owned) dialog->raise();
  if (owned.empty()) return nullptr;
  owned.back()->activateWindow();
  return owned.back();
}

}  // namespace win16

int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc) {
  win16::EnsureApplication();
  const std::string name = win16::NameOf(lpTemplateName);
  const win16::DialogTemplate* t = win16::FindDialogTemplate(hInstance, lpTemplateName);
  if (t == nullptr || lpDialogFunc == nullptr) {
    std::fprintf(stderr, "thermeon: DialogBox: %s %s\n", name.c_str(),
                 t == nullptr ? "is no dialog template of this instance" : "has no procedure");
    return -1;
  }
  auto dialog = std::make_unique<win16::Dialog>();
  dialog->handle = win16::NewDialogHandle();
  dialog->owner = hWndParent;
  dialog->instance = hInstance;
  dialog->proc = lpDialogFunc;
  dialog->dialog_template = t;
  dialog->template_name = name;
  win16::OpenDialogs().push_back(dialog.get());
  if (!win16::Build(*dialog)) {
    win16::Forget(dialog.get());
    return -1;
  }
  const win16::Owner owner = win16::OwnerOf(hWndParent);
  win16::Place(*dialog, owner);
  win16::KeepAboveOwner(*dialog, owner);
  dialog->widget->FollowOwner(owner.top);

  win16::OwnerDisabled disabled(owner.top != nullptr ? hWndParent : nullptr);
  if (lpDialogFunc(dialog->handle, WM_INITDIALOG, 0, 0) && !dialog->ended) {
    win16::FocusFirstTabStop(*dialog);
  }
  // Ended before it was shown (EndDialog inside WM_INITDIALOG): never shown.
  if (!dialog->ended && !win16::RunShown(*dialog)) dialog->result = 0;

  // The owner comes back before the dialog goes, so the desktop hands the
  // activation back to it rather than to some other window.
  disabled.Release();
  const win16::Owner after = win16::OwnerOf(hWndParent);  // the owner may be gone by now
  dialog->widget->hide();
  win16::Forget(dialog.get());
  if (after.top != nullptr && after.top->isVisible()) after.top->activateWindow();
  return dialog->result;
}

BOOL EndDialog(HWND hDlg, int nResult) {
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  if (dialog == nullptr) return FALSE;
  dialog->result = nResult;
  dialog->ended = true;
  return TRUE;
}
