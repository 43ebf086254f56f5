// Implements GetDlgItem, SetFocus and SendDlgItemMessage: a dialog's
// controls by handle, the keyboard focus among them, and an edit's
// selection.
#include <QApplication>
#include <QLineEdit>
#include <algorithm>

#include "win16/user/dialog/dialog.h"
#include "win16/user/dialog/dialog_keyboard.h"

namespace {

constexpr WORD kToTheEnd = 0xFFFF;

}  // namespace

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  const win16::DialogControl* control = dialog ? win16::FindControl(*dialog, nIDDlgItem) : nullptr;
  return control != nullptr ? control->handle : nullptr;
}

HWND SetFocus(HWND hwnd) {
  win16::DialogControl* control = win16::ControlOfHandle(hwnd);
  if (control == nullptr || !win16::CanTakeFocus(*control)) return nullptr;
  HWND before = nullptr;
  for (const win16::Dialog* dialog : win16::OpenDialogList()) {
    for (const win16::DialogControl& c : dialog->controls)
      if (c.widget == QApplication::focusWidget()) before = c.handle;
  }
  // Not the Tab key's reason, after which an edit selects its whole text.
  control->widget->setFocus(Qt::OtherFocusReason);
  return before;
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM, LPARAM lParam) {
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  win16::DialogControl* control = dialog ? win16::FindControl(*dialog, nIDDlgItem) : nullptr;
  auto* edit = control != nullptr ? qobject_cast<QLineEdit*>(control->widget) : nullptr;
  if (edit == nullptr || msg != EM_SETSEL) return 0;
  const int length = static_cast<int>(edit->text().size());
  const int start = std::min<int>(LOWORD(lParam), length);
  const int end = HIWORD(lParam) == kToTheEnd ? length : std::min<int>(HIWORD(lParam), length);
  edit->setSelection(start, std::max(end, start) - start);
  return TRUE;
}
