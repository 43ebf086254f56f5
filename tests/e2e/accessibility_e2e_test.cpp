// The real executable as a screen reader finds it over AT-SPI, on a
// session bus of the test's own: the readout is a label that says what the
// well shows and announces each change, an alarm is announced as a
// notification, and the edits of Configure carry their labels' names.
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/monitor_on_desktop.h"
#include "e2e/screen_reader.h"

namespace {

constexpr char kNameChanged[] = "object:property-change:accessible-name";
constexpr char kShowingChanged[] = "object:state-changed:showing";

// A child of `nodes[parent]`, with this role and name.
bool HasChild(const std::vector<AccessibleNode>& nodes, std::size_t parent, const QString& role,
              const QString& name) {
  for (std::size_t i = parent + 1; i < nodes.size() && nodes[i].depth > nodes[parent].depth; ++i) {
    if (nodes[i].depth == nodes[parent].depth + 1 && nodes[i].role == role &&
        nodes[i].name == name) {
      return true;
    }
  }
  return false;
}

// The first node with this name, of this role unless `role` is empty;
// nodes.size() if none.
std::size_t Find(const std::vector<AccessibleNode>& nodes, const QString& role,
                 const QString& name) {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if ((role.isEmpty() || nodes[i].role == role) && nodes[i].name == name) return i;
  return nodes.size();
}

// The monitor, its welcome notice answered, with a screen reader watching
// it from before it started.
class MonitorWithScreenReader : public MonitorOnDesktopFixture {
 protected:
  MonitorWithScreenReader() { sound_ = "null"; }

  void SetUp() override {
    if (!Desktop::Available()) GTEST_SKIP() << "no Xvfb on this machine";
    if (const QString missing = AccessibilityBus::Missing(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    QString error;
    ASSERT_TRUE(bus_.Start(&error)) << error.toStdString();
    ASSERT_TRUE(reader_.Start(bus_.address(), {"thermeon"})) << "the screen reader did not start";
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    environment_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    MonitorOnDesktopFixture::SetUp();
    if (HasFatalFailure()) return;
    TypeInto("Welcome to Thermeon! for Windows", {"Return"});
    ASSERT_TRUE(WaitGone("Welcome to Thermeon! for Windows")) << "the welcome notice stayed";
    ASSERT_NE(desktop_.FindWindow("Thermeon!", kWaitMs), 0u) << "no main window";
  }

  // Waits for the readout to be announced under the name `name`.
  bool Announced(const QString& name) {
    return reader_
        .WaitForEvent([&](const AccessibleEvent& e) {
          return e.type == kNameChanged && e.role == "label" && e.name == name;
        })
        .has_value();
  }

  AccessibilityBus bus_;
  ScreenReader reader_;
};

TEST_F(MonitorWithScreenReader, TheReadoutIsALabelThatSaysWhatTheWellShows) {
  // Until the first sample the well shows the dim cells.
  ASSERT_TRUE(Announced("CPU Temperature, no reading")) << "the panel was not announced";
  Feed(500);
  ASSERT_TRUE(Announced("CPU Temperature 77 \u00B0F")) << "the first reading was not announced";

  const std::vector<AccessibleNode> tree = reader_.Tree();
  const std::size_t frame = Find(tree, "frame", "Thermeon!");
  ASSERT_LT(frame, tree.size()) << "no frame Thermeon! in the monitor's tree";
  EXPECT_TRUE(HasChild(tree, frame, "label", "CPU Temperature 77 \u00B0F"));
  EXPECT_FALSE(HasChild(tree, frame, "filler", "")) << "an unnamed filler where the panel is";

  // Each new reading is announced.
  Feed(50);
  EXPECT_TRUE(Announced("CPU Temperature 185 \u00B0F"));
}

// Levels that the first reading already exceeds, the alarm repeated at
// every sample.
class AlarmingMonitorWithScreenReader : public MonitorWithScreenReader {
 protected:
  void SetUp() override {
    WriteSettings("[Temperature]\nLevel 1=60\nLevel 2=70\n[Settings]\nContinuous=1\n");
    MonitorWithScreenReader::SetUp();
  }
};

TEST_F(AlarmingMonitorWithScreenReader, AnAlarmIsAnnouncedOnceAsANotification) {
  Feed(500);
  const auto alert = reader_.WaitForEvent([](const AccessibleEvent& e) {
    return e.type == kShowingChanged && e.detail1 == 1 && e.role == "notification";
  });
  ASSERT_TRUE(alert.has_value()) << "the alarm was not announced";
  EXPECT_EQ(alert->name.toStdString(), "Temperature at Level 2");
  EXPECT_EQ(alert->description.toStdString(),
            "The processor is at 77 \u00B0F, at or above Level 2 (70 \u00B0F).");

  // The alarm repeats at each of these samples. Each sample's announcements
  // follow its readout's, in order, so once the readout of the sample after
  // them has been announced every announcement of theirs has been heard.
  Feed(490);
  ASSERT_TRUE(Announced("CPU Temperature 78 \u00B0F"));
  Feed(470);
  ASSERT_TRUE(Announced("CPU Temperature 79 \u00B0F"));
  const auto& events = reader_.events();
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const AccessibleEvent& e) {
                            return e.type == kShowingChanged && e.role == "notification" &&
                                   e.detail1 == 1;
                          }),
            1)
      << "a continuous alarm was announced at every repeat";
}

TEST_F(MonitorWithScreenReader, TheLevelsEditsAreNamedByTheirLabels) {
  TypeInto("Thermeon!", {"alt+o", "c"});
  ASSERT_NE(desktop_.FindWindow("Configure", kWaitMs), 0u) << "Configure did not open";

  std::vector<AccessibleNode> tree;
  std::size_t dialog = 0;
  QDeadlineTimer deadline(kWaitMs);
  for (;;) {  // the dialog reaches the tree a moment after its window
    tree = reader_.Tree();
    dialog = Find(tree, "", "Configure");
    if (dialog < tree.size() || deadline.hasExpired()) break;
    QThread::msleep(100);
  }
  ASSERT_LT(dialog, tree.size()) << "no window Configure in the monitor's tree";
  for (const char* label : {"Level 2", "Level 1", "Normal"}) {
    SCOPED_TRACE(label);
    EXPECT_TRUE(HasChild(tree, dialog, "text", label)) << "no edit named by its label";
  }
}

}  // namespace
