#include "helpview/help_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

#include "helpview/frame_mover.h"
#include "helpview/help_browser.h"
#include "helpview/placement.h"

namespace helpview {

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 460;
// As small as the window is made to stand beside the window that asked.
constexpr int kSmallestWidth = 240;
constexpr int kSmallestHeight = 200;
const char kCaption[] = "Thermeon! Help";

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString TopicTitle(const HelpTopic& topic) {
  return topic.title.empty() ? QStringLiteral("Topic %1").arg(topic.context)
                             : FromUtf8(topic.title);
}

// A window's frame in Qt's coordinates from the desktop's pixels: each
// screen keeps its origin and divides the rest by its own pixel ratio.
QRect FromScreenPixels(const ScreenRect& frame) {
  const QRect native(frame.x, frame.y, frame.width, frame.height);
  const QScreen* screen = QGuiApplication::primaryScreen();
  for (const QScreen* candidate : QGuiApplication::screens()) {
    const QRect logical = candidate->geometry();
    const QRect pixels(logical.topLeft(), logical.size() * candidate->devicePixelRatio());
    if (pixels.contains(native.center())) screen = candidate;
  }
  if (screen == nullptr) return native;
  const qreal ratio = screen->devicePixelRatio();
  const QPoint origin = screen->geometry().topLeft();
  const QPointF at = origin + QPointF(native.topLeft() - origin) / ratio;
  return QRectF(at, QSizeF(native.size()) / ratio).toAlignedRect();
}

// Room for the desktop's frame around a window that has not been shown
// yet, whose frame Qt does not know.
constexpr QSize kFrameAllowance(8, 32);

const char* NoticeName(int notice) {
  static const char* const kNames[] = {"none", "name-too-long", "missing", "unreadable",
                                       "not-help"};
  return kNames[notice];
}

}  // namespace

HelpWindow::HelpWindow()
    : contents_button_(new QPushButton(tr("&Contents"), this)),
      back_button_(new QPushButton(tr("&Back"), this)),
      browser_(new HelpBrowser(this)),
      notice_box_(new QMessageBox(QMessageBox::Warning, kCaption, {}, QMessageBox::Ok)),
      window_mover_(new FrameMover(this)),
      notice_mover_(new FrameMover(notice_box_)) {
  // An owned window: the desktop keeps it above the window that asked for
  // help, which it learns only for a window of the dialog kind.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(kCaption);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents_button_);
  buttons->addWidget(back_button_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  resize(kWidth, kHeight);
  connect(contents_button_, &QPushButton::clicked, this, &HelpWindow::ShowContents);
  connect(back_button_, &QPushButton::clicked, this, &HelpWindow::GoBack);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
  // The keys of a browser's history, and of closing a window of its own.
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this), &QShortcut::activated, this,
          &HelpWindow::GoBack);
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this), &QShortcut::activated, this,
          &HelpWindow::GoForward);
  // One shortcut a key: two for the same key would both be ambiguous.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  }
  // A message box is modal unless told otherwise.
  notice_box_->setWindowModality(Qt::NonModal);
  // A notice is all a request for an unusable file gives; once it is read
  // there is nothing left to show, unless a topic already was.
  connect(notice_box_, &QMessageBox::finished, this, [this] {
    notice_ = Notice::kNone;
    if (!isVisible()) QCoreApplication::quit();
  });
  UpdateButtons();
}

HelpWindow::~HelpWindow() { delete notice_box_; }

void HelpWindow::Open(const std::string& path, std::optional<uint32_t> context, uint64_t owner,
                      const ScreenRect& owner_frame) {
  SetOwner(owner);
  owner_frame_ = owner_frame;
  // The program's folder name left no room for the help file's name.
  if (!path.empty() && path.back() == '?') return ShowNotice(Notice::kNameTooLong, path, {});
  LoadedHelpFile loaded = LoadHelpFile(path);
  switch (loaded.status) {
    case HelpFileStatus::kRead:
      break;
    case HelpFileStatus::kMissing:
      return ShowNotice(Notice::kMissing, path, {});
    case HelpFileStatus::kUnreadable:
      return ShowNotice(Notice::kUnreadable, path, loaded.reason);
    case HelpFileStatus::kNotHelp:
      return ShowNotice(Notice::kNotHelp, path, {});
  }
  file_ = std::move(loaded.file);
  notice_box_->hide();
  notice_ = Notice::kNone;
  // Back leads through the topics of this file only.
  history_.erase(std::remove_if(history_.begin(), history_.end(),
                                [this](uint32_t c) { return file_.Find(c) == nullptr; }),
                 history_.end());
  const uint32_t target = context.value_or(file_.topics.front().context);
  if (current_ && *current_ != target && file_.Find(*current_) != nullptr) {
    history_.push_back(*current_);
    ahead_.clear();
  }
  std::erase_if(ahead_, [this](uint32_t c) { return file_.Find(c) == nullptr; });
  ShowTopic(target);
  PlaceBesideOwner(this, window_mover_, true, QSize(kSmallestWidth, kSmallestHeight));
  BringForward();
}

void HelpWindow::ShowTopic(uint32_t context) {
  current_ = context;
  if (const HelpTopic* topic = file_.Find(context)) {
    const QString heading = QStringLiteral("# %1\n\n").arg(TopicTitle(*topic));
    const QString body = FromUtf8(topic->body);
    browser_->ShowMarkdown(
        topic->plain ? heading : heading + body,
        topic->cut ? tr("The rest of this topic was left out: it holds more than a help "
                        "topic can.")
                   : QString(),
        topic->plain ? body : QString());
    setWindowTitle(QStringLiteral("%1 - %2").arg(kCaption, TopicTitle(*topic)));
    browser_->setAccessibleName(TopicTitle(*topic));
  } else {
    browser_->ShowMarkdown(tr("# No help on this subject\n\n"
                              "This help file has no topic for this part of Thermeon! "
                              "(context %1). Choose **Contents** to see the help there is.")
                               .arg(context),
                           {});
    setWindowTitle(kCaption);
    browser_->setAccessibleName(tr("No help on this subject"));
  }
  // Every topic is read from its top, wherever the last one was left.
  browser_->moveCursor(QTextCursor::Start);
  browser_->verticalScrollBar()->setValue(0);
  UpdateButtons();
}

void HelpWindow::ShowNotice(Notice notice, const std::string& path, const std::string& reason) {
  const QString file = FromUtf8(path);
  QString text;
  switch (notice) {
    case Notice::kNameTooLong:
      text =
          tr("Thermeon! cannot open its help file: the name of the folder it is installed in "
             "is too long.\n\nInstall it in a folder with a shorter name to have help.");
      break;
    case Notice::kMissing:
      text = tr("Cannot find the help file\n%1\n\nIt belongs in the folder of the Thermeon! "
                "program. Installing Thermeon! again puts it there.")
                 .arg(file);
      break;
    case Notice::kUnreadable:
      text = tr("Cannot open the help file\n%1\n\n%2.").arg(file, FromUtf8(reason));
      break;
    case Notice::kNotHelp:
    case Notice::kNone:
      text = tr("The file\n%1\nis not a Thermeon! help file.").arg(file);
      break;
  }
  notice_ = notice;
  notice_box_->setText(text);
  // A window of the viewer's alone, neither modal nor kept above the
  // window that asked: the user may go back to the monitor without
  // answering another program's notice.
  notice_box_->adjustSize();
  PlaceBesideOwner(notice_box_, notice_mover_, false, {});
  notice_box_->show();
  notice_box_->raise();
  notice_box_->activateWindow();
}

void HelpWindow::FollowLink(const QUrl& link) {
  if (link.scheme() != QLatin1String("topic")) return;  // the web and the disk stay closed
  bool number = false;
  const uint32_t context = link.path().toUInt(&number);
  if (!number || file_.Find(context) == nullptr || context == current_) return;
  if (current_) history_.push_back(*current_);
  ahead_.clear();
  ShowTopic(context);
}

void HelpWindow::ShowContents() {
  if (file_.topics.empty()) return;
  FollowLink(QUrl(QStringLiteral("topic:%1").arg(file_.topics.front().context)));
}

void HelpWindow::GoBack() {
  if (history_.empty()) return;
  const uint32_t previous = history_.back();
  history_.pop_back();
  if (current_) ahead_.push_back(*current_);
  ShowTopic(previous);
}

void HelpWindow::GoForward() {
  if (ahead_.empty()) return;
  const uint32_t next = ahead_.back();
  ahead_.pop_back();
  if (current_) history_.push_back(*current_);
  ShowTopic(next);
}

void HelpWindow::UpdateButtons() {
  back_button_->setEnabled(!history_.empty());
  contents_button_->setEnabled(!file_.topics.empty());
}

// The owner is a window of another program: only the X11 desktop can tie
// the two together, through the owner's native window id.
void HelpWindow::SetOwner(uint64_t owner) {
  if (owner == owner_) return;
  owner_ = owner;
  QWindow* previous = owner_window_;
  owner_window_ = nullptr;
  if (owner != 0 && QGuiApplication::platformName() == QLatin1String("xcb")) {
    owner_window_ = QWindow::fromWinId(static_cast<WId>(owner));
  }
  StayAbove(this);
  delete previous;
}

void HelpWindow::StayAbove(QWidget* widget) {
  widget->winId();  // the native window, which carries the tie
  QWindow* handle = widget->windowHandle();
  if (handle == nullptr || handle->transientParent() == owner_window_) return;
  // The desktop reads the tie when a window is mapped.
  const bool shown = widget->isVisible();
  if (shown) widget->hide();
  handle->setTransientParent(owner_window_);
  if (shown) widget->show();
}

void HelpWindow::PlaceBesideOwner(QWidget* widget, FrameMover* mover, bool only_if_in_the_way,
                                  QSize smallest) {
  if (owner_frame_.Empty()) return;
  const QRect owner = FromScreenPixels(owner_frame_);
  std::vector<QRect> screens;
  std::vector<QRect> free_areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back(screen->geometry());
    free_areas.push_back(screen->availableGeometry());
  }
  const int screen = ScreenOf(owner, screens);
  if (screen < 0) return;
  QRect frame = widget->frameGeometry();
  if (frame.size() == widget->size()) frame.setSize(frame.size() + kFrameAllowance);
  if (only_if_in_the_way && widget->isVisible() && !frame.intersects(owner) &&
      ScreenOf(frame, screens) == screen) {
    return;  // where the user keeps it, clear of the owner
  }
  const QSize frame_extra = frame.size() - widget->size();
  const QRect placed =
      PlaceBeside(owner, frame.size(), smallest.isValid() ? smallest + frame_extra : frame.size(),
                  free_areas[size_t(screen)]);
  if (placed.size() != frame.size()) {
    widget->resize(widget->size() - (frame.size() - placed.size()));
  }
  mover->MoveFrameTo(placed.topLeft());
}

void HelpWindow::BringForward() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  // Where a screen reader starts reading, and the keys scroll the topic.
  browser_->setFocus(Qt::ActiveWindowFocusReason);
}

// A window tied to an owner does not count for Qt's own quit on the last
// window closed, so closing help ends the viewer here.
void HelpWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (!notice_box_->isVisible()) QCoreApplication::quit();
}

bool HelpWindow::Showing() const { return isVisible() || notice_box_->isVisible(); }

std::string HelpWindow::Describe() const {
  const QWindow* handle = windowHandle();
  const QWindow* tie = handle != nullptr ? handle->transientParent() : nullptr;
  const uint64_t owner = tie != nullptr ? static_cast<uint64_t>(tie->winId()) : owner_;
  const QString line =
      QStringLiteral("window=%1 active=%2 topic=%3 owner=%4 notice=%5 back=%6 title=%7")
          .arg(int(isVisible()))
          .arg(int(isActiveWindow()))
          .arg(current_ && isVisible() ? QString::number(*current_) : QStringLiteral("-"))
          .arg(owner)
          .arg(QLatin1String(NoticeName(static_cast<int>(notice_))))
          .arg(int(back_button_->isEnabled()))
          .arg(windowTitle());
  return line.toStdString();
}

}  // namespace helpview
