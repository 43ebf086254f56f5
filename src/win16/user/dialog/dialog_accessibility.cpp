// Implements dialog_accessibility.h, and DescribeDlgItem of
// screen_reader.h.
#include "win16/user/dialog/dialog_accessibility.h"

#include <QAccessibleWidget>
#include <QRadioButton>

#include "win16/user/dialog/dialog_controls.h"
#include "win16/user/dialog/dialog_widget.h"
#include "win16/user/screen_reader.h"

namespace win16 {

namespace {

// A dialog box reads as a dialog; a notice as an alert, whose text a
// screen reader reads as it opens.
class DialogInterface : public QAccessibleWidget {
 public:
  explicit DialogInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Dialog) {}

  // Looked up each time: Qt may make the interface before the controls.
  QAccessible::Role role() const override {
    // A dialog counts only while it is on the open list. Before CreateControls has added the push
    // buttons, IsNotice finds none and the role is Dialog.
    const Dialog* dialog = DialogOfWidget(widget());
    return dialog != nullptr && IsNotice(*dialog) ? QAccessible::AlertMessage : QAccessible::Dialog;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Set without a test because Build makes every dialog application-modal.
    state.modal = true;
    return state;
  }
};

// A radio button, checkable, pressed by its one action.
class RadioButtonInterface : public QAccessibleWidget {
 public:
  explicit RadioButtonInterface(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    // An accessible name set on the widget wins. Otherwise the name comes from the button's text,
    // which still carries its marks: "&Low" is read as "Low".
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return WithoutMarks(button()->text().toStdString());
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    return state;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      // Goes through Qt's own click, so the button's signals fire as for a mouse press, and a
      // disabled button ignores it.
      button()->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  // The cast holds because DialogFactory makes this interface for a QRadioButton only.
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Qt calls this when it needs an interface for an object, and takes over the one returned. Null
// leaves the object to other factories or to Qt's own interface.
QAccessibleInterface* DialogFactory(const QString&, QObject* object) {
  if (dynamic_cast<DialogWidget*>(object) != nullptr) {
    return new DialogInterface(static_cast<QWidget*>(object));
  }
  if (auto* radio = qobject_cast<QRadioButton*>(object)) return new RadioButtonInterface(radio);
  return nullptr;
}

// The innermost named group box around `control`, or null.
const DialogControl* GroupAround(const Dialog& dialog, const DialogControl& control) {
  const DialogControl* innermost = nullptr;
  for (const DialogControl& box : dialog.controls) {
    // An unnamed box is passed over, so a named box further out can still describe the control.
    if (box.kind != ControlKind::kGroupBox || ControlText(box).empty()) continue;
    // The centre decides, so a control that sticks out over the frame still belongs to the box.
    if (!box.rect.contains(control.rect.center())) continue;
    // A box takes over only when it lies wholly inside the best one so far, so nested boxes may
    // come in either order. Of two boxes that merely overlap, the earlier stays.
    if (innermost == nullptr || innermost->rect.contains(box.rect)) innermost = &box;
  }
  return innermost;
}

}  // namespace

void InstallDialogAccessibility() {
  // Build calls this for each dialog; the static's initialiser runs on the first call only.
  static const bool installed = [] {
    QAccessible::installFactory(DialogFactory);
    return true;
  }();
  (void)installed;
}

// Runs after all controls have their widgets, since a box may follow its members in the template
// and its name is read from its widget.
void DescribeByGroups(Dialog& dialog) {
  for (DialogControl& control : dialog.controls) {
    if (!control.Focusable()) continue;
    const DialogControl* box = GroupAround(dialog, control);
    control.group = box != nullptr
                        ? QString::fromStdString(ControlText(*box)).simplified().toStdString()
                        : std::string();
    DescribeControl(control, std::string());
  }
}

// Builds the description afresh from the stored group name, so repeated calls replace the words
// and do not pile up. Group "Mode" with words "off" gives "Mode, off"; the comma appears only when
// both parts have text.
void DescribeControl(DialogControl& control, const std::string& words) {
  std::string description = control.group;
  if (!description.empty() && !words.empty()) description += ", ";
  description += words;
  control.widget->setAccessibleDescription(QString::fromStdString(description));
}

// A stale dialog handle or an unknown id does nothing. Null words bring back the group's name
// alone.
void DescribeDlgItem(HWND hdlg, int id, const char* words) {
  Dialog* dialog = LiveDialog(hdlg);
  DialogControl* control = dialog != nullptr ? FindControl(*dialog, id) : nullptr;
  if (control != nullptr) DescribeControl(*control, words != nullptr ? words : "");
}

}  // namespace win16
