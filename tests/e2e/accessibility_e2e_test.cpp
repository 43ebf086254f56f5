// The real executable as a screen reader finds it over AT-SPI, on a
// session bus of the test's own, read as a screen reader reads it: each
// event's source in the event's handler. The readout is a picture that takes
// the focus, says what the well shows and announces each change; an alarm
// is announced as a notification in its own words; dialogs are dialogs and
// notices alerts with their text; radio buttons are radio buttons;
// the edits of Configure carry their labels' names, their group and unit,
// and a refused OK takes the focus to where the order breaks; the readout
// says when the alarm is off.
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
constexpr char kFocused[] = "object:state-changed:focused";
constexpr char kDescriptionChanged[] = "object:property-change:accessible-description";
constexpr char kWelcome[] = "Welcome to Thermeon! for Windows";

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

// The child of `nodes[parent]` with this name, or nullptr.
const AccessibleNode* ChildNamed(const std::vector<AccessibleNode>& nodes, std::size_t parent,
                                 const QString& name) {
  for (std::size_t i = parent + 1; i < nodes.size() && nodes[i].depth > nodes[parent].depth; ++i) {
    if (nodes[i].depth == nodes[parent].depth + 1 && nodes[i].name == name) return &nodes[i];
  }
  return nullptr;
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
    ASSERT_TRUE(reader_.Start(bus_.address(), {"thermeon", "thermeon-help"}))
        << "the screen reader did not start";
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    environment_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    MonitorOnDesktopFixture::SetUp();
    if (HasFatalFailure() || !answer_welcome_) return;
    TypeInto(kWelcome, {"Return"});
    ASSERT_TRUE(WaitGone(kWelcome)) << "the welcome notice stayed";
    ASSERT_NE(desktop_.FindWindow("Thermeon!", kWaitMs), 0u) << "no main window";
  }

  // Waits for the readout to be announced under the name `name`.
  bool Announced(const QString& name) {
    return reader_
        .WaitForEvent([&](const AccessibleEvent& e) {
          return e.type == kNameChanged && e.role == "image" && e.name == name;
        })
        .has_value();
  }

  // The tree once a window `title` is in it, and that window's place in
  // it (tree.size() when it never comes).
  std::vector<AccessibleNode> TreeWith(const QString& title, std::size_t* window) {
    std::vector<AccessibleNode> tree;
    QDeadlineTimer deadline(kWaitMs);
    for (;;) {  // a window reaches the tree a moment after it is mapped
      tree = reader_.Tree();
      *window = Find(tree, "", title);
      if (*window < tree.size() || deadline.hasExpired()) return tree;
      QThread::msleep(100);
    }
  }

  // Waits for the focus to come to an object of this role and name.
  bool FocusComesTo(const QString& role, const QString& name) {
    return reader_
        .WaitForEvent([&](const AccessibleEvent& e) {
          return e.type == kFocused && e.detail1 == 1 && e.role == role && e.name == name;
        })
        .has_value();
  }

  bool answer_welcome_ = true;  // in SetUp, before the test begins
  AccessibilityBus bus_;
  ScreenReader reader_;
};

TEST_F(MonitorWithScreenReader, TheReadoutIsAPictureThatSaysWhatTheWellShows) {
  // Until the first sample the well shows the dim cells.
  ASSERT_TRUE(Announced("CPU Temperature, no reading")) << "the panel was not announced";
  Feed(500);
  ASSERT_TRUE(Announced("CPU Temperature 77 \u00B0F")) << "the first reading was not announced";

  const std::vector<AccessibleNode> tree = reader_.Tree();
  const std::size_t frame = Find(tree, "frame", "Thermeon!");
  ASSERT_LT(frame, tree.size()) << "no frame Thermeon! in the monitor's tree";
  EXPECT_TRUE(HasChild(tree, frame, "image", "CPU Temperature 77 \u00B0F"));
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

TEST_F(MonitorWithScreenReader, TheLevelsEditsAreNamedByTheirLabelsGroupAndUnit) {
  TypeInto("Thermeon!", {"alt+o", "c"});
  ASSERT_NE(desktop_.FindWindow("Configure", kWaitMs), 0u) << "Configure did not open";
  std::size_t dialog = 0;
  const std::vector<AccessibleNode> tree = TreeWith("Configure", &dialog);
  ASSERT_LT(dialog, tree.size()) << "no window Configure in the monitor's tree";
  EXPECT_EQ(tree[dialog].role, "dialog");
  for (const char* label : {"Level 2", "Level 1", "Normal"}) {
    SCOPED_TRACE(label);
    const AccessibleNode* edit = ChildNamed(tree, dialog, label);
    ASSERT_NE(edit, nullptr) << "no edit named by its label";
    EXPECT_EQ(edit->role, "text");
    EXPECT_EQ(edit->description, "Operating Temperature Range, \u00B0F");
  }
}

TEST_F(MonitorWithScreenReader, ARefusedOkTakesTheFocusToWhereTheOrderBreaks) {
  TypeInto("Thermeon!", {"alt+o", "c"});
  ASSERT_TRUE(FocusComesTo("button", "OK")) << "Configure did not take the focus";
  // Level 2 and Level 1 both 150: Level 2 is not above the next one.
  TypeInto("Configure", {"Tab", "Tab", "Tab"});
  ASSERT_TRUE(FocusComesTo("text", "Level 2"));
  TypeInto("Configure", {"1", "5", "0", "Tab"});
  ASSERT_TRUE(FocusComesTo("text", "Level 1"));
  TypeInto("Configure", {"1", "5", "0", "Return"});
  EXPECT_TRUE(FocusComesTo("text", "Level 2")) << "the refusal left the focus where it was";
  EXPECT_NE(desktop_.FindWindow("Configure", kWaitMs), 0u) << "the refused dialog closed";
  TypeInto("Configure", {"Escape"});
  ASSERT_TRUE(WaitGone("Configure"));
}

TEST_F(MonitorWithScreenReader, TheReadoutSaysTheAlarmIsOffForAsLongAsItIs) {
  const auto DescriptionSaysOff = [this](bool off) {
    return reader_
        .WaitForEvent([off](const AccessibleEvent& e) {
          return e.type == kDescriptionChanged && e.role == "image" &&
                 e.description.contains("The alarm is off.") == off;
        })
        .has_value();
  };
  TypeInto("Thermeon!", {"alt+o", "t"});  // Turn Off Alarm
  ASSERT_TRUE(DescriptionSaysOff(true)) << "the readout did not say the alarm is off";
  // Enable, with OK, in Alarm Settings: from OK past Cancel and Help to the
  // pair's chosen button, Disable; Up chooses Enable.
  TypeInto("Thermeon!", {"alt+o", "a"});
  ASSERT_TRUE(FocusComesTo("button", "OK"));
  TypeInto("Alarm Settings", {"Tab", "Tab", "Tab"});
  ASSERT_TRUE(FocusComesTo("radio button", "Disable"));
  TypeInto("Alarm Settings", {"Up", "Return"});
  ASSERT_TRUE(WaitGone("Alarm Settings"));
  EXPECT_TRUE(DescriptionSaysOff(false)) << "the readout still says the alarm is off";
}

// The same, with the welcome notice left open.
class WelcomedByScreenReader : public MonitorWithScreenReader {
 protected:
  WelcomedByScreenReader() { answer_welcome_ = false; }
};

TEST_F(WelcomedByScreenReader, TheNoticesAreAlertsWithTheirText) {
  std::size_t welcome = 0;
  std::vector<AccessibleNode> tree = TreeWith(kWelcome, &welcome);
  ASSERT_LT(welcome, tree.size()) << "no welcome notice in the tree";
  EXPECT_EQ(tree[welcome].role, "alert");
  EXPECT_TRUE(HasChild(tree, welcome, "label",
                       "The operation of this software requires a hardware component.  Please see "
                       "the README.TXT file for details."));
  TypeInto(kWelcome, {"Return"});
  ASSERT_TRUE(WaitGone(kWelcome));

  TypeInto("Thermeon!", {"alt+h", "a"});
  ASSERT_TRUE(FocusComesTo("button", "OK")) << "About did not take the focus";
  std::size_t about = 0;
  tree = TreeWith("About Thermeon! ", &about);
  ASSERT_LT(about, tree.size()) << "no About box in the tree";
  EXPECT_EQ(tree[about].role, "alert");
  EXPECT_TRUE(HasChild(tree, about, "label", "Thermeon! for Windows"));
  EXPECT_TRUE(HasChild(tree, about, "label", "Version 1.0"));
}

TEST_F(MonitorWithScreenReader, TheReadoutTakesTheFocusAndTabReachesIt) {
  // The window gives the readout the focus as it comes up.
  ASSERT_TRUE(FocusComesTo("image", "CPU Temperature, no reading")) << "the readout has no focus";
  // A dialog takes it away; closing the dialog gives it back.
  TypeInto("Thermeon!", {"alt+o", "c"});
  ASSERT_TRUE(FocusComesTo("button", "OK"));
  TypeInto("Configure", {"Escape"});
  ASSERT_TRUE(WaitGone("Configure"));
  ASSERT_TRUE(FocusComesTo("image", "CPU Temperature, no reading")) << "the focus did not return";
  // Tab in the main window stays on it: it is the window's one stop.
  const std::size_t before_tab = reader_.events().size();
  TypeInto("Thermeon!", {"Tab"});
  Feed(500);
  ASSERT_TRUE(Announced("CPU Temperature 77 \u00B0F"));
  const auto& events = reader_.events();
  EXPECT_EQ(std::count_if(events.begin() + before_tab, events.end(),
                          [](const AccessibleEvent& e) {
                            return e.type == kFocused && e.detail1 == 0 && e.role == "image";
                          }),
            0)
      << "Tab moved the focus off the readout";
}

TEST_F(MonitorWithScreenReader, AlarmSettingsHasRadioButtonsWithOneTabStopAtTheChosenOne) {
  TypeInto("Thermeon!", {"alt+o", "t"});  // Turn Off Alarm: Disable is the chosen one
  TypeInto("Thermeon!", {"alt+o", "a"});
  ASSERT_TRUE(FocusComesTo("button", "OK")) << "Alarm Settings did not take the focus";
  std::size_t dialog = 0;
  const std::vector<AccessibleNode> tree = TreeWith("Alarm Settings", &dialog);
  ASSERT_LT(dialog, tree.size());
  EXPECT_EQ(tree[dialog].role, "dialog");
  for (const char* name : {"Enable", "Disable"}) {
    SCOPED_TRACE(name);
    const AccessibleNode* radio = ChildNamed(tree, dialog, name);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->role, "radio button");
    EXPECT_EQ(radio->description, "Alarm");
  }
  const AccessibleNode* wave = ChildNamed(tree, dialog, "Use Wave File");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->role, "check box");
  EXPECT_EQ(wave->description, "Action");

  // Cancel, Help, then the pair, at its chosen button; Up chooses Enable.
  TypeInto("Alarm Settings", {"Tab", "Tab", "Tab"});
  ASSERT_TRUE(FocusComesTo("radio button", "Disable"));
  TypeInto("Alarm Settings", {"Up"});
  ASSERT_TRUE(FocusComesTo("radio button", "Enable"));
  EXPECT_TRUE(reader_
                  .WaitForEvent([](const AccessibleEvent& e) {
                    return e.type == "object:state-changed:checked" && e.detail1 == 1 &&
                           e.name == "Enable";
                  })
                  .has_value())
      << "Enable was not announced as checked";
}

TEST_F(MonitorWithScreenReader, HelpOpensWithTheFocusOnItsTopicAndEscapeClosesIt) {
  TypeInto("Thermeon!", {"alt+h", "c"});
  const auto focused = reader_.WaitForEvent([](const AccessibleEvent& e) {
    return e.type == kFocused && e.detail1 == 1 && e.name == "Contents" && e.role != "menu item";
  });
  ASSERT_TRUE(focused.has_value()) << "the help topic did not take the focus";
  EXPECT_EQ(focused->role.toStdString(), "text");
  const QString title = "Thermeon! Help - Contents";
  TypeInto(title, {"Escape"});
  EXPECT_TRUE(WaitGone(title)) << "Escape did not close help";
}

// Level 1 at 76 and Level 2 at 78: 77 is a warning, 79 the alarm.
class WarmingMonitorWithScreenReader : public MonitorWithScreenReader {
 protected:
  void SetUp() override {
    WriteSettings("[Temperature]\nLevel 1=76\nLevel 2=78\n");
    MonitorWithScreenReader::SetUp();
  }
};

TEST_F(WarmingMonitorWithScreenReader, ALevel2AlarmAfterALevel1WarningIsReadInItsOwnWords) {
  const auto Alert = [this] {
    return reader_.WaitForEvent([](const AccessibleEvent& e) {
      return e.type == kShowingChanged && e.detail1 == 1 && e.role == "notification";
    });
  };
  Feed(500);
  const auto warning = Alert();
  ASSERT_TRUE(warning.has_value()) << "the warning was not announced";
  EXPECT_EQ(warning->name.toStdString(), "Temperature at Level 1");
  Feed(470);
  const auto alarm = Alert();
  ASSERT_TRUE(alarm.has_value()) << "the alarm was not announced";
  // Read in the handler, as a screen reader reads it from its cache.
  EXPECT_EQ(alarm->name.toStdString(), "Temperature at Level 2");
  EXPECT_EQ(alarm->description.toStdString(),
            "The processor is at 79 \u00B0F, at or above Level 2 (78 \u00B0F).");
}

}  // namespace
