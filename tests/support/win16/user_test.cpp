// Implements the tests' view of windows and message boxes (user_test.h).
#include "support/win16/user_test.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include "win16/user/window/user_watch.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16::test {

namespace {

// Fills the pixels row by row from the top, the order ClientPixels::At relies on when it computes
// y * width + x. The mask drops the alpha byte, so 0xFF102030 is stored as 0x102030.
ClientPixels PixelsOf(const QImage& image) {
  ClientPixels pixels;
  pixels.width = image.width();
  pixels.height = image.height();
  // The cast comes before the multiplication so that the product is computed as size_t rather than
  // int.
  pixels.rgb.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels.rgb.push_back(image.pixel(x, y) & 0xFFFFFFu);
  }
  return pixels;
}

// Copies an interface and, by recursion, everything below it. Roles other than the three named
// become kOther, and a child index that yields no interface is skipped, so children can hold fewer
// entries than childCount().
AccessibleFacts FactsOf(const QAccessibleInterface* iface) {
  AccessibleFacts facts;
  facts.found = true;
  switch (iface->role()) {
    case QAccessible::StaticText:
      facts.role = AccessibleRole::kStaticText;
      break;
    case QAccessible::Graphic:
      facts.role = AccessibleRole::kGraphic;
      break;
    case QAccessible::Notification:
      facts.role = AccessibleRole::kNotification;
      break;
    default:
      facts.role = AccessibleRole::kOther;
      break;
  }
  facts.name = iface->text(QAccessible::Name).toStdString();
  facts.description = iface->text(QAccessible::Description).toStdString();
  facts.visible = !iface->state().invisible;
  for (int i = 0; i < iface->childCount(); ++i) {
    if (const QAccessibleInterface* child = iface->child(i))
      facts.children.push_back(FactsOf(child));
  }
  return facts;
}

}  // namespace

AccessibleFacts DescribeClientAccessible(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr) return {};
  const QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window->frame);
  for (int i = 0; frame != nullptr && i < frame->childCount(); ++i) {
    // Matches by the widget behind the interface, not by name or role. If the frame does not
    // expose the client as a direct child, the loop runs out and the record returned has found
    // false.
    const QAccessibleInterface* child = frame->child(i);
    if (child != nullptr && child->object() == window->client) return FactsOf(child);
  }
  return {};
}

std::string HoverClientArea(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr) return {};
  const QPoint middle = window->client->rect().center();
  // Sends the tooltip event directly at the centre of the client area, so there is no wait for the
  // hover delay and the real pointer need not move. The event carries the position twice, local to
  // the widget and on the screen.
  QHelpEvent hover(QEvent::ToolTip, middle, window->client->mapToGlobal(middle));
  QApplication::sendEvent(window->client, &hover);
  // A widget with no tooltip leaves the event to its parents, and a tip
  // shown before fades out rather than going at once.
  const bool shown = hover.isAccepted() && QToolTip::isVisible();
  const std::string text = shown ? QToolTip::text().toStdString() : "";
  // The text is copied before this call, and hiding the tip keeps it from staying up into the next
  // check.
  QToolTip::hideText();
  return text;
}

ClientPixels GrabClientArea(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  // Reads the stored surface image as it stands, without asking the widget to paint;
  // RenderClientArea is the one that goes through the widget.
  return window != nullptr ? PixelsOf(window->surface.image) : ClientPixels{};
}

ClientPixels RenderClientArea(HWND hwnd) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr) return {};
  return PixelsOf(window->client->RenderSurface().convertToFormat(QImage::Format_RGB32));
}

RECT LastRepaint(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr) return {};
  const QRect r = window->client->last_repaint();
  // The edges come from width and height because QRect's right() and bottom() name the last pixel
  // inside.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

WindowFacts DescribeWindow(HWND hwnd) {
  WindowFacts facts;
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr) return facts;
  const FrameWidget* frame = window->frame;
  const Qt::WindowFlags flags = frame->windowFlags();
  facts.visible = frame->isVisible();
  facts.active = frame->isActiveWindow();
  facts.minimized = frame->isMinimized();
  facts.title = frame->windowTitle().toStdString();
  facts.client_width = window->client->width();
  facts.client_height = window->client->height();
  facts.minimize_box = flags.testFlag(Qt::WindowMinimizeButtonHint);
  facts.maximize_box = flags.testFlag(Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes leave no room for resizing, which is what counts as fixed
  // here.
  facts.fixed_size = frame->minimumSize() == frame->maximumSize();
  facts.has_icon = !frame->windowIcon().isNull();
  return facts;
}

bool MinimizeWindow(HWND hwnd) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr) return false;
  window->frame->showMinimized();
  return true;
}

bool CloseFromSystemMenu(HWND hwnd) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr) return false;
  // close() also returns whether the close was accepted, but that result is dropped: true means
  // only that the window existed and was asked.
  window->frame->close();
  return true;
}

// A ratio of 1.0 makes `size` count real pixels whatever the screen's scale. QIcon does not
// enlarge its pixmaps, so an icon with only smaller images can give fewer than size * size
// entries; the loops follow the image's actual dimensions.
std::vector<uint32_t> WindowIconPixels(HWND hwnd, int size) {
  std::vector<uint32_t> pixels;
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr || window->frame->windowIcon().isNull()) return pixels;
  const QImage image = window->frame->windowIcon()
                           .pixmap(QSize(size, size), 1.0)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
  }
  return pixels;
}

namespace {

// Follows USER's message boxes and attention requests for the functions
// below; installed when the tests' process starts.
class Recorder : public UserWatcher {
 public:
  Recorder() { SetUserWatcher(this); }

  void MessageBoxShown(QMessageBox* box, HWND owner, UINT type) override {
    // Recorded before the hook is looked at, so open boxes are listed even when no hook is set.
    // Appending keeps the innermost box last, which Innermost relies on.
    open_.push_back({box, owner, type});
    if (!shown_hook_) return;
    // Inside the box's own loop, once it is up, as a user would meet it.
    QTimer::singleShot(0, box, [this, box] {
      // Checked again because the hook may have been cleared between scheduling and this call.
      if (shown_hook_) shown_hook_(FactsOf(box));
    });
  }

  void MessageBoxClosing(QMessageBox* box) override {
    // Removes by box pointer rather than popping the last entry, so the list stays right whatever
    // order boxes close in.
    std::erase_if(open_, [box](const Open& open) { return open.box == box; });
  }

  void AttentionRequested(HWND) override { ++attention_requests_; }
  void AttentionFollowUpBegun(HWND) override { ++attention_follow_ups_; }
  // Undoes one AttentionFollowUpBegun, so the count is the number still pending. The request count
  // above only grows.
  void AttentionFollowUpEnded(HWND) override { --attention_follow_ups_; }

  std::vector<MessageBoxFacts> OpenFacts() const {
    std::vector<MessageBoxFacts> facts;
    for (const Open& open : open_) facts.push_back(FactsOf(open.box));
    return facts;
  }

  QMessageBox* Innermost() const { return open_.empty() ? nullptr : open_.back().box; }
  int attention_requests() const { return attention_requests_; }
  int attention_follow_ups() const { return attention_follow_ups_; }
  void set_shown_hook(std::function<void(const MessageBoxFacts&)> hook) {
    shown_hook_ = std::move(hook);
  }

 private:
  struct Open {
    QMessageBox* box;
    HWND owner;
    UINT type;
  };

  // Takes owner and type from the matching entry in open_, and the rest from the live box. A box
  // that is not listed keeps a null owner and type 0.
  MessageBoxFacts FactsOf(const QMessageBox* box) const {
    MessageBoxFacts facts;
    for (const Open& open : open_) {
      if (open.box != box) continue;
      facts.owner = open.owner;
      facts.type = open.type;
    }
    facts.caption = box->windowTitle().toStdString();
    facts.text = box->text().toStdString();
    for (const QAbstractButton* button : box->buttons()) {
      // A label of "&Yes" is reported as "Yes".
      facts.buttons.push_back(button->text().remove(QLatin1Char('&')).toStdString());
    }
    return facts;
  }

  // Holds plain pointers to boxes it does not own, and OpenFacts and Innermost use them. An entry
  // must therefore be removed through MessageBoxClosing before its box is destroyed.
  std::vector<Open> open_;
  std::function<void(const MessageBoxFacts&)> shown_hook_;
  int attention_requests_ = 0;
  int attention_follow_ups_ = 0;  // begun and not ended
};

// One instance for the whole process: the counters and the hook carry over from one test to the
// next, so a test should compare counts before and after, and clear its hook when done.
Recorder recorder;

}  // namespace

int AttentionRequests() { return recorder.attention_requests(); }

int PendingAttentionFollowUps() { return recorder.attention_follow_ups(); }

std::vector<MessageBoxFacts> OpenMessageBoxes() { return recorder.OpenFacts(); }

bool CloseMessageBox() {
  QMessageBox* box = recorder.Innermost();
  if (box == nullptr) return false;
  QAbstractButton* button = box->defaultButton();
  // A box without a default button falls back to its first one. value(0) gives null for an empty
  // list, where indexing would be out of range, and the next line turns that into false.
  if (button == nullptr) button = box->buttons().value(0);
  if (button == nullptr) return false;
  button->click();
  return true;
}

void OnMessageBoxShown(std::function<void(const MessageBoxFacts&)> hook) {
  recorder.set_shown_hook(std::move(hook));
}

}  // namespace win16::test
