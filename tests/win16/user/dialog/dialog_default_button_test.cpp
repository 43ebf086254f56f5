// The default push button looks like one, read from the pixels of the
// buttons themselves: a heavier frame, a line of one dark colour all round
// one logical pixel deep, on the template's default, on a push button while
// it has the focus, and on the template's default again once the focus has
// left the push buttons. The button so framed is the one Enter presses.
// This file also runs at twice the scale (dialog_hidpi.cpp), where the
// frame is two screen pixels deep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <cmath>

#include "dialog_fixture.h"
#include "support/win16/dialog_test_widgets.h"
#include "test_window.h"
#include "win16/application.h"

namespace {

using dialog_test::Click;
using dialog_test::Key;
using dialog_test::Recorder;
using dialog_test::WhenShown;
using win16::test::DialogFacts;

// Whether every screen pixel of the outermost logical pixel all round the
// button is one and the same colour, one that stands out from the face.
bool ShowsHeavyFrame(QWidget* button) {
  const QPixmap grabbed = button->grab();
  const QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  const int depth = static_cast<int>(std::lround(grabbed.devicePixelRatio()));
  if (image.width() < 3 * depth || image.height() < 3 * depth) return false;
  const QRgb frame = image.pixel(0, 0);
  if (std::abs(qGray(frame) - qGray(button->palette().color(QPalette::Button).rgb())) < 96)
    return false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool ring =
          x < depth || y < depth || x >= image.width() - depth || y >= image.height() - depth;
      if (ring && image.pixel(x, y) != frame) return false;
    }
  }
  return true;
}

// The push buttons among `ids` that show the frame.
std::vector<int> Framed(HWND hdlg, const std::vector<int>& ids) {
  std::vector<int> framed;
  for (int id : ids) {
    QWidget* button = win16::test::DialogControlWidget(hdlg, id);
    EXPECT_NE(button, nullptr) << id;
    if (button != nullptr && ShowsHeavyFrame(button)) framed.push_back(id);
  }
  return framed;
}

// The id the dialog procedure gets for Enter from where the focus is now.
int EnterGives(HWND hdlg, Recorder& recorder) {
  const size_t before = recorder.Commands().size();
  Key(hdlg, Qt::Key_Return);
  const auto commands = recorder.Commands();
  return commands.size() == before + 1 ? static_cast<int>(commands.back().first) : -1;
}

struct Look {
  std::vector<int> framed;
  int enter = 0;
  bool operator==(const Look&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Look& look) {
  out << "{framed";
  for (int id : look.framed) out << ' ' << id;
  return out << ", Enter " << look.enter << '}';
}

// Runs dialog `name`, does each step in turn and looks at `buttons` after
// it; the first look is the dialog as it opens.
std::vector<Look> LooksOf(const char* name, const std::vector<int>& buttons,
                          const std::vector<std::function<void(HWND)>>& steps) {
  TestWindows windows;
  HWND main = windows.CreateShownMain();
  Recorder recorder;
  // Ends nothing by itself, so Enter can be pressed at every step.
  recorder.behaviour = [](HWND, UINT msg, WPARAM, LPARAM) -> BOOL { return msg == WM_INITDIALOG; };
  std::vector<Look> looks;
  WhenShown shown([&](const DialogFacts& facts) {
    const auto look = [&] {
      const std::vector<int> framed = Framed(facts.hdlg, buttons);
      looks.push_back({framed, EnterGives(facts.hdlg, recorder)});
    };
    look();
    for (const auto& step : steps) {
      step(facts.hdlg);
      look();
    }
    EndDialog(facts.hdlg, 0);
  });
  dialog_test::RunDialog(name, main);
  return looks;
}

// Sets each of Qt's styles the program may be shown in, then the one before.
class EachStyle {
 public:
  EachStyle() : before_((win16::EnsureApplication(), QApplication::style()->name())) {}
  ~EachStyle() { QApplication::setStyle(before_); }
  static std::vector<QString> Names() {
    return {QStringLiteral("Windows"), QStringLiteral("Fusion")};
  }
  void Use(const QString& name) {
    ASSERT_NE(QApplication::setStyle(name), nullptr) << name.toStdString();
  }

 private:
  QString before_;
};

const auto kTab = [](HWND hdlg) { Key(hdlg, Qt::Key_Tab); };

TEST(DialogDefaultButtonTest, TheFrameFollowsTheFocusedPushButtonAndComesBackToTheDefault) {
  EachStyle styles;
  for (const QString& style : EachStyle::Names()) {
    SCOPED_TRACE(style.toStdString());
    styles.Use(style);
    const std::vector<Look> looks = LooksOf("#101", {IDOK, IDCANCEL, 3},
                                            {
                                                kTab,  // Cancel
                                                kTab,  // Help
                                                kTab,  // the first edit
                                                [](HWND hdlg) { Click(hdlg, IDCANCEL); },
                                                [](HWND hdlg) { Click(hdlg, 1004); },
                                            });
    EXPECT_EQ(looks, (std::vector<Look>{
                         {{IDOK}, IDOK},
                         {{IDCANCEL}, IDCANCEL},
                         {{3}, 3},
                         {{IDOK}, IDOK},
                         {{IDCANCEL}, IDCANCEL},
                         {{IDOK}, IDOK},
                     }));
  }
}

TEST(DialogDefaultButtonTest, WithoutADefaultButtonOnlyAFocusedPushButtonIsFramed) {
  EachStyle styles;
  for (const QString& style : EachStyle::Names()) {
    SCOPED_TRACE(style.toStdString());
    styles.Use(style);
    // The first tab stop is "Apply"; the edit after it leaves no push
    // button framed, and Enter there still gives IDOK.
    const std::vector<Look> looks = LooksOf("Mnemonics", {10, 25}, {kTab, kTab, kTab, kTab, kTab});
    EXPECT_EQ(looks, (std::vector<Look>{
                         {{10}, 10},
                         {{}, IDOK},  // the edit
                         {{}, IDOK},  // the check box
                         {{}, IDOK},  // the radio button
                         {{}, IDOK},  // the manual check box
                         {{25}, 25},
                     }));
  }
}

}  // namespace
