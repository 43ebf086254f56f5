// The help window on the offscreen platform: topics, Contents, Back, links
// between topics and nothing else, and its notices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <filesystem>
#include <fstream>

#include "helpview/help_file.h"
#include "helpview/help_window.h"
#include "support/description_field.h"
#include "support/temp_dir.h"

namespace {

// Drives a HelpWindow through calls, clicks, keys and link signals, then reads back what it shows.
// SetUp writes a small help file and a picture; the tests open a topic and look at the window's
// own description, through Topic() and Field(), at the text of the QTextBrowser inside it and at
// its buttons. Notice() finds the message box that appears when a file cannot be shown. App() has
// to run before a widget is made; it creates one QApplication, which the tests share and do not
// delete.
QApplication& App() {
  // QApplication keeps references to argc and argv for as long as it lives, so they have to be
  // static too.
  static int argc = 1;
  static char name[] = "helpview_window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class HelpWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Quitting belongs to the viewer's own program, not to these tests.
    App().setQuitOnLastWindowClosed(false);
    image_ = (dir_.path() / "picture.png").string();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(image_)));
    // Topic 5 links to two topics that exist, to one that does not, 77, and to three places that
    // are no topic at all.
    path_ = Write("thermeon.hlp",
                  "@topic 5 Contents\n"
                  "[Levels](topic:2) [Alarm](topic:4) [Nowhere](topic:77)\n"
                  "[web](https://example.com/) [disk](file:///etc/passwd) [rel](other.hlp)\n"
                  "@topic 2 Temperature levels\nLevel 2 > Level 1 > Normal\n"
                  "@topic 4 Alarm settings\nContinuous\n");
  }

  std::string Write(const char* name, const std::string& text) {
    const auto path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  QTextBrowser* Browser() { return window_.findChild<QTextBrowser*>(); }
  QPushButton* Button(const QString& text) {
    for (QPushButton* b : window_.findChildren<QPushButton*>()) {
      if (b->text() == text) return b;
    }
    return nullptr;
  }
  // The box is a top-level window, so it is looked for in the whole application. The first visible
  // one is returned, whoever opened it, so a test has to close one notice before it looks for the
  // next.
  QMessageBox* Notice() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) return box;
    }
    return nullptr;
  }
  std::string Topic() { return Field(window_.Describe(), "topic"); }

  QApplication& app_ = App();  // before any widget
  TempDir dir_;
  std::string image_;
  std::string path_;
  // Declared last, so that it is built after app_ and destroyed while the directory still exists.
  helpview::HelpWindow window_;
};

TEST_F(HelpWindowTest, OpensAtTheRequestedTopicAsASmallHelpWindow) {
  window_.Open(path_, 2, 0);
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(Topic(), "2");
  EXPECT_EQ(window_.windowTitle(), "Thermeon! Help - Temperature levels");
  const QString text = Browser()->document()->toPlainText();
  EXPECT_TRUE(text.startsWith("Temperature levels")) << text.toStdString();
  EXPECT_TRUE(text.contains("Level 2 > Level 1 > Normal"));
  EXPECT_LE(window_.width(), 500);
  EXPECT_LE(window_.height(), 520);
  EXPECT_FALSE(Button("&Back")->isEnabled());

  // With no context given, the first topic: the contents.
  helpview::HelpWindow plain;
  plain.Open(path_, std::nullopt, 0);
  EXPECT_EQ(Field(plain.Describe(), "topic"), "5");
  plain.close();
}

TEST_F(HelpWindowTest, ContentsAndBackWalkTheTopicsShown) {
  window_.Open(path_, 2, 0);
  window_.Open(path_, 4, 0);  // a later request: Back leads to the earlier topic
  EXPECT_EQ(Topic(), "4");
  QTest::mouseClick(Button("&Contents"), Qt::LeftButton);
  EXPECT_EQ(Topic(), "5");
  QTest::mouseClick(Button("&Back"), Qt::LeftButton);
  EXPECT_EQ(Topic(), "4");
  QTest::mouseClick(Button("&Back"), Qt::LeftButton);
  EXPECT_EQ(Topic(), "2");
  EXPECT_FALSE(Button("&Back")->isEnabled());
  // A disabled button takes no click, so the topic stays at 2, where the walk began.
  QTest::mouseClick(Button("&Back"), Qt::LeftButton);
  EXPECT_EQ(Topic(), "2");
}

TEST_F(HelpWindowTest, TheKeyboardGoesBackAndForwardAndCloses) {
  window_.Open(path_, 2, 0);
  // Keys go to the focus widget, which is null until a window of this application is active, so
  // the test has to wait for that.
  QApplication::setActiveWindow(&window_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  // The topic takes the focus, and is named by its title.
  EXPECT_EQ(QApplication::focusWidget(), Browser());
  EXPECT_EQ(Browser()->accessibleName(), "Temperature levels");
  window_.FollowLink(QUrl("topic:4"));
  window_.FollowLink(QUrl("topic:5"));
  const auto Press = [this](int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  };
  // Back twice, forward twice: one step a key; nothing beyond either end.
  for (const auto& [key, topic] : {std::pair{Qt::Key_Left, "4"},
                                   {Qt::Key_Left, "2"},
                                   {Qt::Key_Left, "2"},
                                   {Qt::Key_Right, "4"},
                                   {Qt::Key_Right, "5"},
                                   {Qt::Key_Right, "5"}}) {
    Press(key, Qt::AltModifier);
    EXPECT_EQ(Topic(), topic);
  }
  EXPECT_EQ(Browser()->accessibleName(), "Contents");
  // A link followed after Back leaves no way forward.
  Press(Qt::Key_Left, Qt::AltModifier);
  // The walk is 2, 4, 5 and now stands at 4. The link puts 2 after the 4 and drops the 5, so
  // Alt+Right has nowhere to go.
  window_.FollowLink(QUrl("topic:2"));
  Press(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Topic(), "2");
  // Escape and Ctrl+W each close it.
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()}, {Qt::Key_W, Qt::ControlModifier}}) {
    // The first round ends with the window hidden, so it has to be opened and made active again
    // for the second.
    window_.Open(path_, 2, 0);
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    Press(key, modifiers);
    EXPECT_FALSE(window_.isVisible()) << key;
  }
}

TEST_F(HelpWindowTest, ScreenReadersReadTheTopicAsTextNamedByItsTitle) {
  window_.Open(path_, 2, 0);
  QAccessibleInterface* topic = QAccessible::queryAccessibleInterface(Browser());
  ASSERT_NE(topic, nullptr);
  // The role alone would announce a field to type in; the readOnly state is what tells a screen
  // reader otherwise.
  EXPECT_EQ(topic->role(), QAccessible::EditableText);
  EXPECT_TRUE(topic->state().readOnly);
  EXPECT_EQ(topic->text(QAccessible::Name), "Temperature levels");
  QAccessibleTextInterface* text = topic->textInterface();
  ASSERT_NE(text, nullptr) << "the topic has no text to read";
  const QString words = text->text(0, text->characterCount());
  EXPECT_EQ(words, Browser()->document()->toPlainText());
  EXPECT_TRUE(words.contains("Level 2 > Level 1 > Normal")) << words.toStdString();
  // The caret and the selection are the browser's.
  text->setSelection(0, 0, 11);
  EXPECT_EQ(Browser()->textCursor().selectedText(), "Temperature");
  EXPECT_EQ(text->selectionCount(), 1);
  // Setting the caret drops the selection, so the count goes from 1 to 0.
  text->setCursorPosition(3);
  EXPECT_EQ(text->cursorPosition(), 3);
  EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(HelpWindowTest, ShowsEachTopicFromItsTop) {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\n\n";
  const std::string long_file =
      Write("long.hlp", "@topic 5 Contents\n" + lines + "@topic 2 Levels\n" + lines);
  window_.Open(long_file, 5, 0);
  // Rendering the window makes it lay out the page; until then the scroll bar's range need not be
  // up to date.
  window_.grab();
  QScrollBar* scroll = Browser()->verticalScrollBar();
  // With no range to scroll in, the zeros checked below would prove nothing.
  ASSERT_GT(scroll->maximum(), 0);
  EXPECT_EQ(scroll->value(), 0);
  scroll->setValue(scroll->maximum());
  window_.Open(long_file, 2, 0);
  window_.grab();
  EXPECT_EQ(scroll->value(), 0);
  scroll->setValue(scroll->maximum());
  // Back shows topic 5 from its top as well, not from where the reader left it.
  QTest::mouseClick(Button("&Back"), Qt::LeftButton);
  window_.grab();
  EXPECT_EQ(scroll->value(), 0);
}

TEST_F(HelpWindowTest, FollowsLinksToOtherTopicsOnly) {
  window_.Open(path_, 5, 0);
  // The keyboard reaches the first link and Enter follows it.
  Browser()->setFocus();
  // Tab goes to the first link on the page, [Levels](topic:2), hence topic 2 after Return.
  QTest::keyClick(Browser(), Qt::Key_Tab);
  QTest::keyClick(Browser(), Qt::Key_Return);
  EXPECT_EQ(Topic(), "2");
  QTest::mouseClick(Button("&Back"), Qt::LeftButton);
  ASSERT_EQ(Topic(), "5");

  for (const char* link : {"topic:77", "https://example.com/", "file:///etc/passwd", "other.hlp",
                           "topic:../2", "topic:"}) {
    SCOPED_TRACE(link);
    // Emitting the browser's signal also tries links the page does not hold, such as "topic:../2".
    emit Browser()->anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(Topic(), "5");
    // The page is checked besides the topic number, since a QTextBrowser can load a link by
    // itself.
    EXPECT_TRUE(Browser()->document()->toPlainText().startsWith("Contents"));
  }
  EXPECT_FALSE(Button("&Back")->isEnabled()) << "a link that led nowhere is no step to go back";
}

// Every way a topic can name a picture; a FIFO would hold the window in
// its open for good. None is loaded, each shows as its alternative text.
TEST_F(HelpWindowTest, ShowsEveryPictureAsItsWordsAndLoadsNone) {
  const auto fifo = dir_.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A real picture under a name with no extension. SetUp's picture.png lies in the same directory,
  // so the relative name below would find an image too if it were looked up there.
  std::filesystem::copy_file(image_, dir_.path() / "bare");
  const std::string pictures = Write("pictures.hlp",
                                     "@topic 5 Pictures\n"
                                     "![by path](" +
                                         image_ + ") ![by url](file://" + image_ +
                                         ") ![no extension](" + (dir_.path() / "bare").string() +
                                         ") ![relative](picture.png)\n\n"
                                         "![a fifo](" +
                                         fifo.string() +
                                         ") ![](/dev/zero) [![in a link](picture.png)](topic:2)\n\n"
                                         "| cell |\n|---|\n| ![in a table](" +
                                         image_ +
                                         ") |\n\n"
                                         "<b>bold?</b> <img src=\"" +
                                         image_ +
                                         "\">\n"
                                         "@topic 2 Other\nother\n");
  window_.Open(pictures, 5, 0);
  window_.grab();  // lays out and paints the page, which is when pictures load
  QTextDocument* page = Browser()->document();
  // Blocks inside table cells belong to the same chain, so this reaches the picture in the table
  // too. A loaded or pending picture would be a fragment with an image format.
  for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      EXPECT_FALSE(it.fragment().charFormat().isImageFormat())
          << it.fragment().text().toStdString();
    }
  }
  const QString text = page->toPlainText();
  for (const char* words : {"[by path]", "[by url]", "[no extension]", "[relative]", "[a fifo]",
                            "[in a link]", "[in a table]", "<b>bold?</b>"}) {
    EXPECT_TRUE(text.contains(QLatin1String(words))) << words << " in " << text.toStdString();
  }
}

TEST_F(HelpWindowTest, ATopicThatWasCutSaysSo) {
  std::string rows = "| a |\n|---|\n";
  // Rows are added until the text is at least 1000 bytes over the bound, so its end cannot be
  // kept.
  for (size_t i = 0; rows.size() < helpview::kMaxTopicBytes + 1000; ++i)
    rows += "| " + std::to_string(i) + " |\n";
  const std::string cut = Write("cut.hlp", "@topic 5 Contents\n" + rows + "@topic 2 Whole\nall\n");
  const QString kSays = "The rest of this topic was left out";
  window_.Open(cut, 5, 0);
  QString text = Browser()->document()->toPlainText();
  EXPECT_TRUE(text.trimmed().endsWith(
      "The rest of this topic was left out: it holds more than a help topic can."))
      << text.right(200).toStdString();
  EXPECT_TRUE(text.contains("| 100 |")) << "a table this dense shows as its text";
  EXPECT_FALSE(text.contains(QString::number(rows.size() / 8))) << "nor past the cut";
  // The same window is used again: the words about the cut must go with the topic they belong to.
  window_.Open(cut, 2, 0);
  EXPECT_FALSE(Browser()->document()->toPlainText().contains(kSays));
}

// A topic too dense with marks to lay out as Markdown shows them as they
// are, under its title; one within the bound is Markdown.
TEST_F(HelpWindowTest, ATopicDenseWithMarksShowsAsPlainText) {
  std::string dense;
  // Two marks a line, and kMaxMarks / 2 + 1 lines because the loop includes its end: a bound of
  // 1000 would give 501 lines and 1002 marks.
  for (size_t i = 0; i <= helpview::kMaxMarks / 2; ++i) dense += "*" + std::to_string(i) + "*\n";
  const std::string file =
      Write("dense.hlp", "@topic 5 Dense\n" + dense + "@topic 2 Styled\n*slanted* and **bold**\n" +
                             "@topic 3 Long\n" + std::string(10000, 'w') + "\n");
  window_.Open(file, 5, 0);
  const QString text = Browser()->document()->toPlainText();
  EXPECT_TRUE(text.startsWith("Dense\n")) << text.left(100).toStdString();
  // The line break between the two matters as well: Markdown would join the lines of a paragraph.
  EXPECT_TRUE(text.contains("*7*\n*8*")) << "the marks are not shown as they are";
  window_.Open(file, 2, 0);
  EXPECT_TRUE(Browser()->document()->toPlainText().contains("slanted and bold"));
  // A line too long to lay out as Markdown is shown whole, in pieces.
  window_.Open(file, 3, 0);
  // The title "Long" has no w, so only the body is counted, and breaks between the pieces do not
  // disturb the count.
  EXPECT_EQ(Browser()->document()->toPlainText().count(QLatin1Char('w')), 10000);
}

TEST_F(HelpWindowTest, ShowsOnlyItsOwnNoticeForAFileItCannotShow) {
  const std::string not_help = Write("notes.txt", "just some words\n");
  const struct {
    std::string path;
    const char* notice;
    const char* says;
  } kCases[] = {
      {(dir_.path() / "missing.hlp").string(), "missing", "Cannot find the help file"},
      {(dir_.path() / "?").string(), "name-too-long", "too long"},
      {not_help, "not-help", "is not a Thermeon! help file"},
      {dir_.path().string(), "not-help", "is not a Thermeon! help file"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    // A fresh window for each path, so that the notice Describe() tells of comes from this round.
    helpview::HelpWindow window;
    window.Open(c.path, 2, 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Field(window.Describe(), "notice"), c.notice);
    QMessageBox* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->windowTitle(), "Thermeon! Help");
    // The viewer's own: it holds up nothing, in the viewer or elsewhere.
    EXPECT_EQ(notice->windowModality(), Qt::NonModal);
    EXPECT_TRUE(notice->text().contains(c.says)) << notice->text().toStdString();
    // Closes the box, which Notice() could otherwise find again in the next round, and lets the
    // description go back to "none".
    notice->accept();
    EXPECT_EQ(Field(window.Describe(), "notice"), "none");
  }
}

TEST_F(HelpWindowTest, ADamagedFileShowsWhatItCan) {
  // The header "@topic two" does not parse, so "lost" belongs to no topic. The garbled line does
  // not begin with the header word and starts none either, which leaves topic 5 alone.
  const std::string damaged = Write("damaged.hlp",
                                    "@topic 5 Contents\nstill here\n@topic two Broken\nlost\n"
                                    "\xFF\xFE@topic 3 Garbled\n");
  window_.Open(damaged, 2, 0);  // its topic was lost
  EXPECT_TRUE(window_.isVisible());
  // One readable topic is enough for a window in place of a notice. A context the file lacks gets
  // a page that says so, and Contents still works from there.
  EXPECT_TRUE(Browser()->document()->toPlainText().startsWith("No help on this subject"));
  QTest::mouseClick(Button("&Contents"), Qt::LeftButton);
  EXPECT_EQ(Topic(), "5");
  EXPECT_TRUE(Browser()->document()->toPlainText().contains("still here"));
}

}  // namespace
