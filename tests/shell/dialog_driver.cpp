/*
 * Turns test steps into QTest key events on the widget DialogKeyTarget gives for a dialog, and
 * reads the outcome back through DescribeDialog. Enter builds on TabTo, which builds on Key and
 * FocusedId. The readers take a new description at each call, so a test sees the dialog as its
 * last key left it.
 */
#include "shell/dialog_driver.h"

#include <QTest>
#include <QWidget>

#include "support/win16/dialog_test_widgets.h"

namespace dialogs {

namespace {
// Bounds the Tab presses in TabTo, so an id the focus never reaches gives false, not an endless
// loop.
constexpr int kMostControls = 32;
}

void Key(HWND hdlg, int key, int modifiers) {
  if (QWidget* target = win16::test::DialogKeyTarget(hdlg)) {
    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
  }
}

void Type(HWND hdlg, const char* text) {
  if (QWidget* target = win16::test::DialogKeyTarget(hdlg)) {
    QTest::keyClicks(target, QString::fromUtf8(text));
  }
}

bool TabTo(HWND hdlg, int id) {
  for (int i = 0; i < kMostControls && FocusedId(hdlg) != id; ++i) Key(hdlg, Qt::Key_Tab);
  return FocusedId(hdlg) == id;
}

bool Enter(HWND hdlg, int id, const char* text) {
  if (!TabTo(hdlg, id)) return false;
  // Whatever Tab left selected: the whole entry goes, from its end.
  Key(hdlg, Qt::Key_End);
  Key(hdlg, Qt::Key_Home, Qt::ShiftModifier);
  Key(hdlg, Qt::Key_Delete);
  Type(hdlg, text);
  return true;
}

bool IsOpen(HWND hdlg) {
  const win16::test::DialogFacts facts = win16::test::DescribeDialog(hdlg);
  return facts.hdlg != nullptr && !facts.ended;
}

std::string Text(HWND hdlg, int id) {
  const win16::test::DialogFacts facts = win16::test::DescribeDialog(hdlg);
  const auto* control = facts.Control(id);
  return control != nullptr ? control->text : std::string();
}

bool Checked(HWND hdlg, int id) {
  const win16::test::DialogFacts facts = win16::test::DescribeDialog(hdlg);
  const auto* control = facts.Control(id);
  return control != nullptr && control->checked;
}

int FocusedId(HWND hdlg) {
  for (const auto& control : win16::test::DescribeDialog(hdlg).controls) {
    if (control.focused) return control.id;
  }
  // No control has the focus; a control whose own id is 0 would read the same.
  return 0;
}

}  // namespace dialogs
