// Implements the buttons of button_controls.h.
//
// Buttons report their clicks to the dialog procedure as BN_CLICKED; the
// automatic kinds check themselves first, an automatic radio button also
// clearing the others of its group (from a WS_GROUP control to the next).
#include "win16/user/dialog/button_controls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "win16/user/dialog/dialog_widget.h"

namespace win16 {

namespace {

// A push button that shows when it is the default one, as Enter presses
// it: a heavier frame, a line of the text colour all round (the colour
// that stands out from the dialog in any palette) with the button inside
// it. Qt's styles draw the default button like any other (the "Windows"
// style only marks it while it is held down).
class PushButton : public QPushButton {
 public:
  PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (isDefault()) {
      const QRect all = rect();
      const QColor frame = palette().color(QPalette::WindowText);
      const int w = kDefaultFrameWidth;
      painter.fillRect(QRect(all.left(), all.top(), all.width(), w), frame);
      painter.fillRect(QRect(all.left(), all.bottom() - w + 1, all.width(), w), frame);
      painter.fillRect(QRect(all.left(), all.top(), w, all.height()), frame);
      painter.fillRect(QRect(all.right() - w + 1, all.top(), w, all.height()), frame);
      option.rect = all.adjusted(w, w, -w, -w);
    }
    painter.drawControl(QStyle::CE_PushButton, option);
  }
};

// A check box that checks itself only when it is an automatic one.
class CheckBox : public QCheckBox {
 public:
  CheckBox(bool automatic, QWidget* parent) : QCheckBox(parent), automatic_(automatic) {}

 protected:
  void nextCheckState() override {
    if (automatic_) QCheckBox::nextCheckState();
  }

 private:
  bool automatic_;
};

// A radio button is never cleared by a click on itself; an automatic one is
// checked by it. Its group is the dialog's business, not Qt's.
class RadioButton : public QRadioButton {
 public:
  RadioButton(bool automatic, QWidget* parent) : QRadioButton(parent), automatic_(automatic) {
    setAutoExclusive(false);
  }

 protected:
  void nextCheckState() override {
    if (automatic_) setChecked(true);
  }

 private:
  bool automatic_;
};

void ConnectClick(Dialog& dialog, QAbstractButton* button, std::size_t index) {
  const HWND hdlg = dialog.handle;
  QObject::connect(button, &QAbstractButton::clicked, button, [hdlg, index] {
    Dialog* live = LiveDialog(hdlg);
    if (live == nullptr || index >= live->controls.size()) return;
    DialogControl& control = live->controls[index];
    if (control.kind == ControlKind::kAutoRadioButton) {
      std::size_t first = index;
      while (first > 0 && !live->controls[first].StartsGroup()) --first;
      for (std::size_t i = first; i < live->controls.size(); ++i) {
        if (i > first && live->controls[i].StartsGroup()) break;
        if (i != index && live->controls[i].IsRadio()) SetControlChecked(live->controls[i], false);
      }
    }
    NotifyCommand(*live, control.id, BN_CLICKED);
  });
}

}  // namespace

QWidget* MakeButton(Dialog& dialog, DialogControl& control, std::size_t index) {
  QWidget* parent = dialog.widget.get();
  const QString text = QString::fromUtf8(control.text.c_str());
  QAbstractButton* button = nullptr;
  switch (control.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* push = new PushButton(text, parent);
      push->setAutoDefault(false);
      push->setDefault(control.kind == ControlKind::kDefPushButton);
      button = push;
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
      button = new CheckBox(control.kind == ControlKind::kAutoCheckBox, parent);
      button->setText(text);
      break;
    default:
      button = new RadioButton(control.kind == ControlKind::kAutoRadioButton, parent);
      button->setText(text);
      break;
  }
  button->setCheckable(control.IsCheckable());
  ConnectClick(dialog, button, index);
  return button;
}

bool IsControlChecked(const DialogControl& control) {
  auto* button = qobject_cast<QAbstractButton*>(control.widget);
  return control.IsCheckable() && button != nullptr && button->isChecked();
}

void SetControlChecked(DialogControl& control, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(control.widget);
  if (control.IsCheckable() && button != nullptr) button->setChecked(checked);
}

void ShowDefaultButton(Dialog& dialog, const QWidget* focused) {
  bool focused_button = false;
  for (const DialogControl& control : dialog.controls) {
    if (control.IsPushButton() && control.widget == focused) focused_button = true;
  }
  for (DialogControl& control : dialog.controls) {
    auto* push = qobject_cast<QPushButton*>(control.widget);
    if (push == nullptr) continue;
    push->setDefault(focused_button ? control.widget == focused
                                    : control.kind == ControlKind::kDefPushButton);
  }
}

}  // namespace win16
