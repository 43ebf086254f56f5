#include "win16/user/dialog/dialog_labels.h"

#include <limits>

#include "win16/user/dialog/dialog_controls.h"

namespace win16 {

namespace {

// The label just before the edit at `index`, or null.
const DialogControl* LabelBefore(const Dialog& dialog, std::size_t index) {
  for (std::size_t i = index; i-- > 0;) {
    const DialogControl& control = dialog.controls[i];
    if (control.IsStatic()) return &control;
    if (control.Focusable()) return nullptr;
  }
  return nullptr;
}

// The label on the edit's line nearest to it, either side, or null.
const DialogControl* LabelBeside(const Dialog& dialog, const DialogControl& edit) {
  const DialogControl* nearest = nullptr;
  int nearest_gap = std::numeric_limits<int>::max();
  const int line = edit.rect.center().y();
  for (const DialogControl& control : dialog.controls) {
    if (!control.IsStatic()) continue;
    if (line < control.rect.top() || line > control.rect.bottom()) continue;
    const int gap = control.rect.left() > edit.rect.right()
                        ? control.rect.left() - edit.rect.right()
                        : edit.rect.left() - control.rect.right();
    if (gap < 0) continue;  // over the edit, not beside it
    if (gap < nearest_gap) {
      nearest = &control;
      nearest_gap = gap;
    }
  }
  return nearest;
}

// The label's text as shown, read without a closing colon.
QString NameFrom(const DialogControl& label) {
  QString name = QString::fromStdString(ControlText(label)).simplified();
  if (name.endsWith(':')) name.chop(1);
  return name.trimmed();
}

}  // namespace

void NameEditsByLabels(Dialog& dialog) {
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    DialogControl& edit = dialog.controls[i];
    if (edit.kind != ControlKind::kEdit) continue;
    const DialogControl* label = LabelBefore(dialog, i);
    if (label == nullptr) label = LabelBeside(dialog, edit);
    edit.widget->setAccessibleName(label != nullptr ? NameFrom(*label) : QString());
  }
}

}  // namespace win16
