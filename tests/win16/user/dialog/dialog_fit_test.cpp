// Every text of every dialog, the test module's and the program's own,
// fits its control with the real font: nothing is clipped or cut off. This
// file also runs at twice the scale (dialog_hidpi.cpp), where the
// rectangles stay the same in logical pixels and the screen shows each one
// twice as large.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <cstdlib>

#include "dialog_fixture.h"
#include "support/win16/dialog_test_widgets.h"
#include "win16/application.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource_table.h"
#include "win16/user/dialog/button_controls.h"

namespace dialog_test {
// Declared by hand rather than through a header, so this declaration has to stay in step with the
// definition.
const win16::ResourceDirectory& Resources();
}

namespace {

using win16::test::DialogControlKind;
using win16::test::DialogFacts;

// The widest value an edit shows for the program: SetDlgItemInt's largest.
constexpr const char* kWidestEntry = "65535";
// QLineEdit's own margin between its frame and its text, on each side.
constexpr int kLineEditMargin = 2;

// The scale comes from the environment and not from Qt, so a test can hold Qt's own pixel ratio
// against it. An unset variable means 1.0, and atof turns text it can't parse into 0.
double Scale() {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  return factor != nullptr ? std::atof(factor) : 1.0;
}

struct Named {
  HINSTANCE instance;
  std::string name;  // "#n" or the name
  // Points into `name`, so the pointer is good only while this object lives and its name is
  // unchanged.
  LPCSTR Lp() const { return name.c_str(); }
};

// Registers both modules and walks their resource entries, keeping those whose type is the number
// for dialogs. Each result carries the instance it was found under, because DialogBox looks the
// template up in that module.
std::vector<Named> AllDialogs() {
  std::vector<Named> all;
  const auto add = [&](const win16::ResourceDirectory& directory) {
    const HINSTANCE instance = win16::RegisterModule(directory);
    for (const win16::ResourceEntry& entry : directory.entries) {
      if (!entry.type.IsNumber() || entry.type.number != win16::kTypeDialog) continue;
      // A numbered template such as 101 becomes "#101", the string form in which DialogBox accepts
      // an integer id.
      all.push_back({instance, entry.name.IsNumber() ? "#" + std::to_string(entry.name.number)
                                                     : std::string(entry.name.text)});
    }
  };
  add(dialog_test::Resources());
  add(win16::ModuleResources());
  return all;
}

// Why the control's text does not fit, or "" when it does.
std::string Misfit(QWidget* widget, DialogControlKind kind) {
  const QFontMetrics metrics = widget->fontMetrics();
  QStyle* style = widget->style();
  // `needed` and `room` are two widths or two heights, depending on the check that failed; the
  // message doesn't say which.
  const auto too = [](const QString& text, int needed, int room) {
    return "\"" + text.toStdString() + "\" needs " + std::to_string(needed) + ", has " +
           std::to_string(room);
  };
  switch (kind) {
    case DialogControlKind::kPushButton:
    case DialogControlKind::kDefPushButton:
    case DialogControlKind::kCheckBox:
    case DialogControlKind::kAutoCheckBox:
    case DialogControlKind::kRadioButton:
    case DialogControlKind::kAutoRadioButton: {
      // The casts in this switch are unchecked: `kind` must describe this very widget, which the
      // caller ensures by using one index for both.
      auto* button = static_cast<QAbstractButton*>(widget);
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      // Check boxes and radio buttons give up part of their width to the indicator, so each asks
      // the style for its own contents rectangle.
      QStyle::SubElement element = QStyle::SE_PushButtonContents;
      if (qobject_cast<QCheckBox*>(button)) element = QStyle::SE_CheckBoxContents;
      if (qobject_cast<QRadioButton*>(button)) element = QStyle::SE_RadioButtonContents;
      if (qobject_cast<QPushButton*>(button)) {
        // Any push button shows the default's frame while it has the focus.
        option.features |= QStyleOptionButton::DefaultButton;
        // The frame takes its width from all four sides, so each dimension shrinks by twice that.
        // A frame of 1 would leave 48 by 12 of a 50 by 14 button.
        const int frame = win16::kDefaultFrameWidth;
        option.rect.adjust(frame, frame, -frame, -frame);
      }
      const QRect room = style->subElementRect(element, &option, button);
      // Drops each ampersand that no other follows, so "&Help" is measured as "Help" and "A && B"
      // as "A & B", the way they are drawn.
      const QString shown = QString(button->text()).remove(QRegularExpression("&(?!&)"));
      const int width = metrics.horizontalAdvance(shown);
      if (width > room.width()) return too(shown, width, room.width());
      if (metrics.height() > room.height()) return too(shown, metrics.height(), room.height());
      return "";
    }
    case DialogControlKind::kStaticLeft:
    case DialogControlKind::kStaticCenter:
    case DialogControlKind::kStaticRight: {
      auto* label = static_cast<QLabel*>(widget);
      // With the wrap flag the text is broken at the label's width; without it a long text stays
      // on its line and shows up as too wide.
      const int flags =
          static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
      // A label with a buddy shows its mnemonic marks as an underline.
      const QString shown = label->buddy() != nullptr
                                ? QString(label->text()).remove(QRegularExpression("&(?!&)"))
                                : label->text();
      // The height of 100000 leaves wrapped lines all the room they want, so the result is the
      // height the text needs. A single word longer than the label can't be broken and is caught
      // by the width check.
      const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000), flags, shown);
      if (needed.width() > label->width())
        return too(label->text(), needed.width(), label->width());
      if (needed.height() > label->height()) {
        return too(label->text(), needed.height(), label->height());
      }
      return "";
    }
    case DialogControlKind::kGroupBox: {
      auto* box = static_cast<QGroupBox*>(widget);
      if (box->title().isEmpty()) return "";
      QStyleOptionGroupBox option;
      option.initFrom(box);
      option.text = box->title();
      option.lineWidth = 1;
      option.textAlignment = box->alignment();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect label =
          style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
      // QRect::right() is the last column inside the rectangle. In a box 100 wide the last usable
      // column is 99, so a right() of 100 is a misfit that needs 101.
      if (label.right() >= box->width()) return too(box->title(), label.right() + 1, box->width());
      // A style may keep the label's rectangle inside the box however long the title is, so the
      // title's own width is compared as well.
      if (metrics.horizontalAdvance(box->title()) > label.width()) {
        return too(box->title(), metrics.horizontalAdvance(box->title()), label.width());
      }
      return "";
    }
    case DialogControlKind::kEdit: {
      auto* edit = static_cast<QLineEdit*>(widget);
      QStyleOptionFrame option;
      option.initFrom(edit);
      option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
      const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
      // The margin comes off both sides: contents 40 wide leave 36 for text.
      const int room = contents.width() - 2 * kLineEditMargin;
      // Measures the widest entry and not the current text, so an edit that opens empty is checked
      // too.
      const int width = metrics.horizontalAdvance(kWidestEntry);
      if (width > room) return too(kWidestEntry, width, room);
      if (metrics.height() > contents.height()) {
        return too(kWidestEntry, metrics.height(), contents.height());
      }
      return "";
    }
    case DialogControlKind::kIcon:
      return "";
  }
  // Reached only by a kind with no case above, which then counts as fitting.
  return "";
}

// Opens each dialog in turn and measures its controls from inside the modal loop, where the
// widgets exist and are laid out. The hook then ends the dialog with 0, the result expected of
// DialogBox.
TEST(DialogFitTest, EveryTextFitsItsControlWithTheRealFont) {
  int controls_checked = 0;
  std::vector<std::string> dialogs_checked;
  for (const Named& dialog : AllDialogs()) {
    if (dialog.name == "#300") continue;  // the control no dialog manager here makes
    dialog_test::Recorder recorder;
    dialog_test::WhenShown shown([&](const DialogFacts& facts) {
      dialogs_checked.push_back(dialog.name);
      for (std::size_t i = 0; i < facts.controls.size(); ++i) {
        // Looked up by position, since several controls of one dialog may share an id.
        QWidget* widget = win16::test::DialogControlWidgetAt(facts.hdlg, i);
        ASSERT_NE(widget, nullptr);
        const std::string misfit = Misfit(widget, facts.controls[i].kind);
        EXPECT_EQ(misfit, "") << dialog.name << " control " << i << " (id " << facts.controls[i].id
                              << ")";
        ++controls_checked;
      }
      EndDialog(facts.hdlg, 0);
    });
    EXPECT_EQ(DialogBox(dialog.instance, dialog.Lp(), nullptr, dialog_test::Recorder::Proc), 0)
        << dialog.name;
  }
  // The test module's own templates at least.
  EXPECT_GE(dialogs_checked.size(), 9u);
  // These minimums keep the test from passing when no dialog was found or the hook never ran.
  EXPECT_GT(controls_checked, 50);
}

TEST(DialogFitTest, RectanglesStayInLogicalPixelsWhateverTheScale) {
  const dialog_test::BaseUnits expected = dialog_test::ExpectedBaseUnits();
  dialog_test::Recorder recorder;
  DialogFacts seen;
  QSize grabbed;
  qreal ratio = 0;
  dialog_test::WhenShown shown([&](const DialogFacts& facts) {
    // Copied out because the checks run after the dialog has closed.
    seen = facts;
    QWidget* window = win16::test::DialogWindow(facts.hdlg);
    ratio = window->devicePixelRatioF();
    grabbed = window->grab().toImage().size();
    EndDialog(facts.hdlg, 0);
  });
  dialog_test::RunDialog(101, nullptr);
  EXPECT_EQ(seen.base_x, expected.x);
  EXPECT_EQ(seen.base_y, expected.y);
  const int width = seen.screen.right - seen.screen.left;
  const int height = seen.screen.bottom - seen.screen.top;
  // Adding half the divisor rounds to the nearest pixel: with a base of 7 across, 1106 + 2 over 4
  // gives 277 for 276.5. The height does the same with 4 and 8.
  EXPECT_EQ(width, (158 * seen.base_x + 2) / 4);
  EXPECT_EQ(height, (132 * seen.base_y + 4) / 8);
  EXPECT_DOUBLE_EQ(ratio, Scale());
  // The grabbed image is in screen pixels, so at scale 2 a window of 237 by 215 gives an image of
  // 474 by 430.
  EXPECT_EQ(grabbed, QSize(width, height) * Scale());
}

}  // namespace
