// Implements MessageBox, and the tests' view of the open boxes.
//
// The box is modal for the user, but the program's queue keeps being pumped
// while it is open (samples keep flowing), as the original platform's box
// ran its own message loop.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "win16/user/application.h"
#include "win16/user/message_loop.h"
#include "win16/user/user_test.h"
#include "win16/user/window.h"
#include "win16/user/window_widgets.h"

namespace win16 {

namespace {

// The platform's caption for a box that was given none.
constexpr const char* kDefaultCaption = "Error";
constexpr UINT kIconMask = 0x00F0;

struct OpenBox {
  QMessageBox* box;
  test::MessageBoxFacts facts;
};

std::vector<OpenBox>& OpenBoxes() {
  static std::vector<OpenBox> boxes;
  return boxes;
}

std::vector<test::MessageBoxFacts>& ShownBoxes() {
  static std::vector<test::MessageBoxFacts> shown;
  return shown;
}

std::function<void(const test::MessageBoxFacts&)>& ShownHook() {
  static std::function<void(const test::MessageBoxFacts&)> hook;
  return hook;
}

QMessageBox::Icon IconFor(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

namespace test {

std::vector<MessageBoxFacts> OpenMessageBoxes() {
  std::vector<MessageBoxFacts> facts;
  for (const OpenBox& open : OpenBoxes()) facts.push_back(open.facts);
  return facts;
}

std::vector<MessageBoxFacts> MessageBoxesShown() { return ShownBoxes(); }

bool CloseMessageBox() {
  if (OpenBoxes().empty()) return false;
  QMessageBox* box = OpenBoxes().back().box;
  QAbstractButton* button = box->defaultButton();
  if (button == nullptr) button = box->buttons().value(0);
  if (button == nullptr) return false;
  button->click();
  return true;
}

void OnMessageBoxShown(std::function<void(const MessageBoxFacts&)> hook) {
  ShownHook() = std::move(hook);
}

}  // namespace test

}  // namespace win16

int MessageBox(HWND hwnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  win16::EnsureApplication();
  const QString caption =
      QString::fromUtf8(lpCaption != nullptr ? lpCaption : win16::kDefaultCaption);
  const QString text = QString::fromUtf8(lpText != nullptr ? lpText : "");
  // A box owned by a window still hidden (one shown during its creation)
  // stands on its own, so the desktop does not hide it with its owner.
  win16::Window* owner = win16::LiveWindow(hwnd);
  QWidget* parent = owner != nullptr && owner->frame->isVisible() ? owner->frame : nullptr;

  // Every button type this program uses is a single OK.
  QMessageBox box(win16::IconFor(uType), caption, text, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  bool done = false;
  QObject::connect(&box, &QMessageBox::finished, [&done] { done = true; });

  win16::test::MessageBoxFacts facts{
      hwnd, caption.toStdString(), text.toStdString(), uType, {"OK"}};
  win16::ShownBoxes().push_back(facts);
  win16::OpenBoxes().push_back({&box, facts});
  box.show();
  if (win16::ShownHook()) {
    QTimer::singleShot(0, &box, [facts] {
      if (auto& hook = win16::ShownHook()) hook(facts);
    });
  }
  const bool answered = win16::RunModalLoop(done);
  win16::OpenBoxes().pop_back();
  box.hide();
  // Ended by the program quitting rather than by the user: no answer.
  return answered ? IDOK : 0;
}
