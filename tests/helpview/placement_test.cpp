// Where the help window and its notices go: beside the window that asked,
// not over it, on that window's screen. The geometry by itself, then the
// viewer's windows on two offscreen screens, the second at twice the
// pixels (two_screens.json).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <filesystem>
#include <fstream>

#include "helpview/help_window.h"
#include "helpview/placement.h"
#include "support/description_field.h"
#include "support/temp_dir.h"

namespace {

using helpview::kPlacementGap;
using helpview::PlaceBeside;
using helpview::ScreenOf;

TEST(PlaceBeside, TakesTheFirstSideWhereTheWindowFitsWhole) {
  const QRect screen(0, 0, 1000, 800);
  const QSize help(300, 400);
  const QSize wide(900, 300);
  const struct {
    const char* where;
    QRect owner;
    QSize size;
    QRect placed;
  } kCases[] = {
      {"right", {100, 100, 200, 150}, help, {300 + kPlacementGap, 100, 300, 400}},
      {"left: no room on the right",
       {600, 100, 200, 150},
       help,
       {600 - kPlacementGap - 300, 100, 300, 400}},
      {"beside, lifted to stay on the screen",
       {100, 600, 200, 150},
       help,
       {300 + kPlacementGap, 400, 300, 400}},
      {"below: too wide for either side",
       {100, 50, 800, 150},
       help,
       {100, 200 + kPlacementGap, 300, 400}},
      {"above: nor below", {100, 450, 800, 150}, help, {100, 450 - kPlacementGap - 400, 300, 400}},
      {"below, moved in from the right edge",
       {800, 50, 150, 300},
       wide,
       {100, 350 + kPlacementGap, 900, 300}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.where);
    const QRect placed = PlaceBeside(c.owner, c.size, c.size, screen);
    EXPECT_EQ(placed, c.placed);
    EXPECT_FALSE(placed.intersects(c.owner));
    EXPECT_TRUE(screen.contains(placed));
  }
}

TEST(PlaceBeside, WhereNoSideHoldsItWholeItIsMadeToFitBeside) {
  const QRect screen(0, 0, 800, 600);
  const QSize help(430, 490);
  const QSize smallest(240, 200);
  // The monitor in the middle of a small screen: the right leaves the most.
  const QRect monitor(303, 213, 194, 173);
  EXPECT_EQ(PlaceBeside(monitor, help, smallest, screen),
            QRect(monitor.right() + 1 + kPlacementGap, 110, 800 - 505, 490));
  // A dialog to the right of the middle: narrower, on the left.
  const QRect dialog(373, 296, 279, 236);
  const QRect left = PlaceBeside(dialog, help, smallest, screen);
  EXPECT_EQ(left, QRect(0, 110, 373 - kPlacementGap, 490));
  // Below, made lower, when that leaves more than either side.
  const QRect wide(50, 50, 700, 200);
  const QRect below = PlaceBeside(wide, help, smallest, screen);
  EXPECT_EQ(below, QRect(50, 250 + kPlacementGap, 430, 600 - 258));
  for (const QRect& owner : {monitor, dialog, wide}) {
    const QRect placed = PlaceBeside(owner, help, smallest, screen);
    EXPECT_FALSE(placed.intersects(owner));
    EXPECT_TRUE(screen.contains(placed));
  }
}

TEST(PlaceBeside, WhereNothingUsableFitsTheRoomiestSideOnTheScreen) {
  const QRect screen(0, 0, 1000, 800);
  // An owner filling most of the screen: the right has the most room, and
  // a window that may not shrink covers part of the owner there.
  const QRect placed = PlaceBeside({50, 50, 750, 700}, {300, 400}, {300, 400}, screen);
  EXPECT_EQ(placed.size(), QSize(300, 400));
  EXPECT_TRUE(screen.contains(placed));
  EXPECT_EQ(placed.right(), screen.right());
  // A window larger than the screen is made to fit it.
  const QRect huge = PlaceBeside({0, 0, 100, 100}, {3000, 2000}, {3000, 2000}, screen);
  EXPECT_EQ(huge.size(), screen.size());
  EXPECT_TRUE(screen.contains(huge));
  // A screen that does not start at the origin.
  const QRect second(1000, -200, 800, 600);
  const QRect there = PlaceBeside({1100, -100, 200, 100}, {300, 200}, {300, 200}, second);
  EXPECT_TRUE(second.contains(there));
  EXPECT_FALSE(there.intersects({1100, -100, 200, 100}));
}

TEST(ScreenOf, IsTheScreenHoldingMostOfTheWindowElseTheNearest) {
  const std::vector<QRect> screens = {{0, 0, 800, 600}, {800, 0, 1024, 768}};
  EXPECT_EQ(ScreenOf({100, 100, 200, 200}, screens), 0);
  EXPECT_EQ(ScreenOf({700, 100, 300, 200}, screens), 1) << "two thirds on the right";
  EXPECT_EQ(ScreenOf({2000, 100, 200, 200}, screens), 1) << "off every screen";
  EXPECT_EQ(ScreenOf({-500, 100, 200, 200}, screens), 0);
  EXPECT_EQ(ScreenOf({0, 0, 10, 10}, {}), -1);
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "helpview_placement_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A frame on the screen in the desktop's pixels, from Qt's coordinates, as
// the monitor sends it.
helpview::ScreenRect InPixels(const QRect& frame, const QScreen* screen) {
  const qreal ratio = screen->devicePixelRatio();
  const QPoint origin = screen->geometry().topLeft();
  return {static_cast<int32_t>(origin.x() + (frame.x() - origin.x()) * ratio),
          static_cast<int32_t>(origin.y() + (frame.y() - origin.y()) * ratio),
          static_cast<int32_t>(frame.width() * ratio),
          static_cast<int32_t>(frame.height() * ratio)};
}

class HelpWindowPlacement : public testing::Test {
 protected:
  void SetUp() override {
    App().setQuitOnLastWindowClosed(false);
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "not run on two_screens.json";
    left_ = QGuiApplication::screens()[0];
    right_ = QGuiApplication::screens()[1];
    help_ = (dir_.path() / "thermeon.hlp").string();
    std::ofstream(help_) << "@topic 5 Contents\nc\n@topic 2 Levels\nl\n";
  }

  QMessageBox* Notice() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) return box;
    }
    return nullptr;
  }

  QApplication& app_ = App();
  QScreen* left_ = nullptr;
  QScreen* right_ = nullptr;
  TempDir dir_;
  std::string help_;
};

TEST_F(HelpWindowPlacement, OpensBesideTheOwnerOnItsScreenWhateverItsScale) {
  for (QScreen* screen : {left_, right_}) {
    SCOPED_TRACE(screen->name().toStdString());
    const QRect area = screen->availableGeometry();
    const QRect owner(area.x() + 40, area.y() + 60, 194, 174);
    helpview::HelpWindow window;
    window.Open(help_, 5, 0, InPixels(owner, screen));
    ASSERT_TRUE(window.isVisible());
    // Right beside it, where there is room: the owner's pixels read back
    // at the owner's scale.
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(owner.right() + 1 + kPlacementGap, owner.y()));
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_EQ(window.screen(), screen);
    window.close();
  }
}

TEST_F(HelpWindowPlacement, StaysWhereTheUserPutItUnlessItIsInTheWay) {
  const QRect area = right_->availableGeometry();
  const QRect owner(area.x() + 40, area.y() + 60, 194, 174);
  helpview::HelpWindow window;
  window.Open(help_, 5, 0, InPixels(owner, right_));
  // Moved by the user, clear of the owner: a later request leaves it there.
  const QPoint kept(area.right() - window.frameGeometry().width() - 10, area.y() + 10);
  window.move(kept);
  window.Open(help_, 2, 0, InPixels(owner, right_));
  EXPECT_EQ(window.frameGeometry().topLeft(), kept);
  // A request from a window it covers moves it beside that one.
  const QRect dialog(kept + QPoint(20, 20), QSize(250, 120));
  window.Open(help_, 5, 0, InPixels(dialog, right_));
  EXPECT_FALSE(window.frameGeometry().intersects(dialog));
  EXPECT_TRUE(area.contains(window.frameGeometry()));
  // And one from another screen takes it there.
  const QRect other(left_->availableGeometry().topLeft() + QPoint(40, 60), QSize(194, 174));
  window.Open(help_, 2, 0, InPixels(other, left_));
  EXPECT_EQ(window.screen(), left_);
  EXPECT_FALSE(window.frameGeometry().intersects(other));
  window.close();
}

TEST_F(HelpWindowPlacement, ANoticeGoesBesideTheOwnerToo) {
  const QRect area = right_->availableGeometry();
  const QRect owner(area.center() - QPoint(100, 80), QSize(200, 160));
  helpview::HelpWindow window;
  window.Open((dir_.path() / "missing.hlp").string(), 2, 0, InPixels(owner, right_));
  QMessageBox* notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->screen(), right_);
  EXPECT_FALSE(notice->frameGeometry().intersects(owner));
  EXPECT_TRUE(area.contains(notice->frameGeometry()));
  notice->accept();
}

}  // namespace
