/*
 * Runs test dialogs modally and lets a test act in them and see what their procedure received.
 * RunDialog hands DialogBox the static Recorder::Proc, which finds the test's object through
 * Recorder::current, so the Recorder and the WhenShown hook must be made before the dialog is run.
 * While it runs, the hook drives it with Key, Type and Click, and something has to call EndDialog
 * before RunDialog can return.
 */
#include "dialog_fixture.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QTest>

#include "support/win16/dialog_test_widgets.h"
#include "win16/application.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource_table.h"

namespace dialog_test {

const win16::ResourceDirectory& Resources();

HINSTANCE Instance() { return win16::RegisterModule(Resources()); }

Recorder* Recorder::current = nullptr;

// One Recorder at a time: a second takes over `current`, and whichever is destroyed first clears
// it.
Recorder::Recorder() { current = this; }

Recorder::~Recorder() { current = nullptr; }

BOOL CALLBACK Recorder::Proc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  Recorder* r = current;
  if (r == nullptr) return Default(hdlg, msg, wParam, lParam);
  // Recorded before it is handled, so `behaviour` already finds the current message in `received`.
  r->received.push_back({hdlg, msg, wParam, lParam});
  return r->behaviour ? r->behaviour(hdlg, msg, wParam, lParam)
                      : Default(hdlg, msg, wParam, lParam);
}

BOOL Recorder::Default(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(hdlg, wParam);
    return TRUE;
  }
  return FALSE;
}

std::vector<std::pair<WPARAM, WORD>> Recorder::Commands() const {
  std::vector<std::pair<WPARAM, WORD>> commands;
  for (const DialogMessage& m : received) {
    // In Win16 the notification code is the high word of lParam, and wParam is the id alone.
    if (m.message == WM_COMMAND) commands.emplace_back(m.wParam, HIWORD(m.lParam));
  }
  return commands;
}

WhenShown::WhenShown(std::function<void(const win16::test::DialogFacts&)> act) {
  win16::test::OnDialogShown(std::move(act));
}

// Clears the hook, so later dialogs don't call into a test's dead locals.
WhenShown::~WhenShown() { win16::test::OnDialogShown(nullptr); }

int RunDialog(int number, HWND owner) {
  return DialogBox(Instance(), MAKEINTRESOURCE(number), owner, Recorder::Proc);
}

int RunDialog(const char* name, HWND owner) {
  return DialogBox(Instance(), name, owner, Recorder::Proc);
}

void Key(HWND hdlg, int key, int modifiers) {
  QWidget* target = win16::test::DialogKeyTarget(hdlg);
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
}

void Type(HWND hdlg, const char* text) {
  QWidget* target = win16::test::DialogKeyTarget(hdlg);
  ASSERT_NE(target, nullptr);
  QTest::keyClicks(target, QString::fromUtf8(text));
}

void Click(HWND hdlg, int id) {
  QWidget* widget = win16::test::DialogControlWidget(hdlg, id);
  ASSERT_NE(widget, nullptr) << id;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                    win16::test::DialogClickPoint(hdlg, id));
}

int FocusedId(HWND hdlg) {
  for (const auto& control : win16::test::DescribeDialog(hdlg).controls) {
    if (control.focused) return control.id;
  }
  return 0;
}

BaseUnits ExpectedBaseUnits() {
  // Qt needs its application object before fonts can be measured.
  win16::EnsureApplication();
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  const int alphabet =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Adding 26, half of the 52 letters, rounds the average: an alphabet 300 wide gives 326 / 52 =
  // 6.
  return {(alphabet + 26) / 52, metrics.height()};
}

}  // namespace dialog_test
