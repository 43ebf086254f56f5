// Implements client_accessibility.h: the accessible interfaces of a client
// area and of its alert, the factory that gives Qt the first, and the
// announcements of screen_reader.h.
#include "win16/user/window/client_accessibility.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <cstring>
#include <unordered_map>

#include "win16/hot.h"

namespace win16 {

namespace {

// The client areas that exist, for the factory.
std::unordered_map<const QObject*, const ClientAccessibility*>& Clients() {
  static auto* clients = new std::unordered_map<const QObject*, const ClientAccessibility*>;
  return *clients;
}

void Send(QAccessibleEvent&& event) { QAccessible::updateAccessibility(&event); }

// The newest alert: a notification that is not a widget of its own, so it
// takes no room and no focus on the screen.
class AlertInterface : public QAccessibleInterface {
 public:
  explicit AlertInterface(QWidget* client) : client_(client) {}

  void SetText(const char* summary, const char* body) {
    summary_ = QString::fromUtf8(summary);
    body_ = QString::fromUtf8(body);
  }

  bool isValid() const override { return !client_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return client_ ? client_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return client_ ? QAccessible::queryAccessibleInterface(client_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return summary_;
    if (t == QAccessible::Description) return body_;
    return QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  // Where it is about: the client area.
  QRect rect() const override {
    if (!client_) return QRect();
    return QRect(client_->mapToGlobal(QPoint(0, 0)), client_->size());
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = client_.isNull() || !client_->isVisible();
    return state;
  }

 private:
  QPointer<QWidget> client_;
  QString summary_;
  QString body_;
};

// The words of a client area that still exists, or null.
const ClientAccessibility* WordsOf(const QObject* client) {
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : it->second;
}

// A client area is one picture the program draws; screen readers read it
// under the program's words, with the alert beneath it. A picture, not
// static text: screen readers pass over the changing names of labels (too
// many desktops change them behind the user's back), and the program's
// words change with every reading.
class ClientInterface : public QAccessibleWidget {
 public:
  explicit ClientInterface(QWidget* client) : QAccessibleWidget(client, QAccessible::Graphic) {}

  QString text(QAccessible::Text t) const override {
    const ClientAccessibility* words = WordsOf(object());
    if (t == QAccessible::Name && words != nullptr && !words->name().empty()) {
      return QString::fromUtf8(words->name().c_str());
    }
    if (t == QAccessible::Description && words != nullptr) {
      return QString::fromUtf8(words->description().c_str());
    }
    return QAccessibleWidget::text(t);
  }
  // The client area has no child widgets; the alert is its one child.
  int childCount() const override { return Alert() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? Alert() : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child == Alert() ? 0 : -1;
  }

 private:
  // Looked up each time: the words go before the widget does.
  QAccessibleInterface* Alert() const {
    const ClientAccessibility* words = WordsOf(object());
    return words != nullptr ? words->Alert() : nullptr;
  }
};

QAccessibleInterface* ClientFactory(const QString&, QObject* object) {
  if (WordsOf(object) == nullptr) return nullptr;
  return new ClientInterface(static_cast<QWidget*>(object));
}

}  // namespace

ClientAccessibility::ClientAccessibility(QWidget* client) : client_(client) {
  static const bool installed = [] {
    QAccessible::installFactory(ClientFactory);
    return true;
  }();
  (void)installed;
  // Before Qt can ask for the widget's interface, which it then keeps.
  Clients()[client] = this;
}

ClientAccessibility::~ClientAccessibility() {
  Clients().erase(client_);
  if (alert_ != 0) QAccessible::deleteAccessibleInterface(alert_);
}

WIN16_HOT void ClientAccessibility::SetName(const char* words) {
  // Called at every sample: only a change costs more than the comparison.
  if (std::strcmp(words, name_.c_str()) == 0) return;
  name_.assign(words);
  if (QAccessible::isActive()) Send(QAccessibleEvent(client_, QAccessible::NameChanged));
}

void ClientAccessibility::SetDescription(const char* words) {
  if (description_ == words) return;
  description_.assign(words);
  const QString text = QString::fromUtf8(words);
  client_->setToolTip(text);
  if (QAccessible::isActive()) Send(QAccessibleEvent(client_, QAccessible::DescriptionChanged));
}

void ClientAccessibility::Announce(const char* summary, const char* body) {
  const bool first = alert_ == 0;
  if (first) alert_ = QAccessible::registerAccessibleInterface(new AlertInterface(client_));
  auto* alert = static_cast<AlertInterface*>(QAccessible::accessibleInterface(alert_));
  const bool active = QAccessible::isActive();
  // A screen reader speaks a notification as it appears: the one before
  // goes first, and the new one comes in its place.
  if (active && !first) Send(QAccessibleEvent(alert, QAccessible::ObjectHide));
  alert->SetText(summary, body);
  if (!active) return;
  if (first) {
    Send(QAccessibleEvent(alert, QAccessible::ObjectCreated));
  } else {
    // Screen readers keep what they read of an object and refresh it only
    // on these; without them the new alert would be read in the old words.
    Send(QAccessibleEvent(alert, QAccessible::NameChanged));
    Send(QAccessibleEvent(alert, QAccessible::DescriptionChanged));
  }
  Send(QAccessibleEvent(alert, QAccessible::ObjectShow));
}

QAccessibleInterface* ClientAccessibility::Alert() const {
  return alert_ != 0 ? QAccessible::accessibleInterface(alert_) : nullptr;
}

}  // namespace win16
