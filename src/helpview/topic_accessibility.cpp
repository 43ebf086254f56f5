/*
 * Lets Qt's accessibility layer read a HelpBrowser as a read-only, multi-line text.
 * InstallTopicAccessibility registers TopicFactory, which wraps a HelpBrowser it is offered in a
 * TopicInterface. That object keeps no text, caret or selection itself: it reads the browser's
 * document and moves the browser's own cursor, so a screen reader and the window share one caret.
 */
#include "helpview/topic_accessibility.h"

#include <QAccessibleWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "helpview/help_browser.h"

namespace helpview {

namespace {

class TopicInterface : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TopicInterface(HelpBrowser* browser)
      : QAccessibleWidget(browser, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast moves the pointer to the second base, which does not lie where the object starts; a
    // bare this returned as void* would be used as the wrong type.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  // The whole topic as one text, in characters from its start.
  QString text(int start, int end) const override {
    QTextCursor cursor(Document());
    cursor.setPosition(Clamp(start));
    // The first move set the anchor and this one shifts only the position, so the text between is
    // selected, whichever is greater. Paragraph breaks are then swapped one character for one,
    // which keeps offsets in step with the document.
    cursor.setPosition(Clamp(end), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
  }
  using QAccessibleWidget::text;
  // Qt also counts the paragraph end that closes even an empty document, so that gives 0 here. The
  // result is the last position a cursor can take, as Clamp needs.
  int characterCount() const override { return Document()->characterCount() - 1; }
  int cursorPosition() const override { return Browser()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor cursor = Browser()->textCursor();
    cursor.setPosition(Clamp(position));
    Browser()->setTextCursor(cursor);
  }

  int selectionCount() const override { return Browser()->textCursor().hasSelection() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    const QTextCursor cursor = Browser()->textCursor();
    if (index != 0 || !cursor.hasSelection()) return;
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
  }
  // The browser has a single selection, so adding one replaces it.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    QTextCursor cursor = Browser()->textCursor();
    cursor.clearSelection();
    Browser()->setTextCursor(cursor);
  }
  void setSelection(int, int start, int end) override {
    QTextCursor cursor = Browser()->textCursor();
    cursor.setPosition(Clamp(start));
    cursor.setPosition(Clamp(end), QTextCursor::KeepAnchor);
    Browser()->setTextCursor(cursor);
  }

  QRect characterRect(int offset) const override {
    QTextCursor cursor(Document());
    cursor.setPosition(Clamp(offset));
    // cursorRect answers in viewport coordinates, while accessibility clients expect screen
    // coordinates.
    const QRect at = Browser()->cursorRect(cursor);
    return QRect(Browser()->viewport()->mapToGlobal(at.topLeft()), at.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inside = Browser()->viewport()->mapFromGlobal(point);
    return Browser()->cursorForPosition(inside).position();
  }
  void scrollToSubstring(int start, int) override {
    QTextCursor cursor(Document());
    cursor.setPosition(Clamp(start));
    // ensureCursorVisible follows the browser's own cursor, so that must move first; any selection
    // is dropped with it.
    Browser()->setTextCursor(cursor);
    Browser()->ensureCursorVisible();
  }
  // Plain text: no attributes to speak of.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = Clamp(offset);
    return {};
  }

 private:
  // The cast holds because TopicFactory makes this object for a HelpBrowser alone.
  HelpBrowser* Browser() const { return static_cast<HelpBrowser*>(widget()); }
  QTextDocument* Document() const { return Browser()->document(); }
  int Clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

QAccessibleInterface* TopicFactory(const QString&, QObject* object) {
  if (auto* browser = dynamic_cast<HelpBrowser*>(object)) return new TopicInterface(browser);
  // A null answer lets Qt try its other factories.
  return nullptr;
}

}  // namespace

void InstallTopicAccessibility() {
  // The static's initializer runs once, so further calls do not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(TopicFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace helpview
