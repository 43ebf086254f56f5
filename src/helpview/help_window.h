// The help window: one topic at a time, Contents and Back, links between
// topics; its own notice when the help file cannot be had. From the
// keyboard: Alt+Left back, Alt+Right forward, Escape or Ctrl+W closes.
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "helpview/help_file.h"
#include "helpview/help_request.h"

class QMessageBox;
class QPushButton;
class QWindow;

namespace helpview {

class FrameMover;
class HelpBrowser;

class HelpWindow : public QWidget {
 public:
  HelpWindow();
  ~HelpWindow() override;

  // Shows the topic for `context` of the file at `path` (its contents when
  // none is given), above the native window `owner` and beside its frame
  // `owner_frame` (unless it is already beside it), and brings the window
  // forward; or the notice saying why the file cannot be shown, a window
  // of the viewer's own.
  void Open(const std::string& path, std::optional<uint32_t> context, uint64_t owner,
            const ScreenRect& owner_frame = {});

  // One line for the monitor's tests: what is on the screen now.
  std::string Describe() const;

  // True while the window or a notice is on the screen.
  bool Showing() const;

  // The link a topic page reports, followed only to another topic.
  void FollowLink(const QUrl& link);
  void ShowContents();
  void GoBack();
  void GoForward();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Notice { kNone, kNameTooLong, kMissing, kUnreadable, kNotHelp };

  void ShowTopic(uint32_t context);
  void ShowNotice(Notice notice, const std::string& path, const std::string& reason);
  void StayAbove(QWidget* widget);
  void SetOwner(uint64_t owner);
  // Puts `widget` beside the owner's frame, unless `only_if_in_the_way`
  // and it is already clear of it on its screen; made as small as
  // `smallest` where it does not fit whole (not at all when invalid).
  void PlaceBesideOwner(QWidget* widget, FrameMover* mover, bool only_if_in_the_way,
                        QSize smallest);
  void BringForward();
  void UpdateButtons();

  HelpFile file_;
  std::optional<uint32_t> current_;  // the topic shown, if any
  std::vector<uint32_t> history_;    // the topics shown before it, for Back
  std::vector<uint32_t> ahead_;      // the topics Back left, for Forward
  uint64_t owner_ = 0;
  QPointer<QWindow> owner_window_;  // the foreign window standing for `owner_`
  ScreenRect owner_frame_;          // where the owner was at the last request
  Notice notice_ = Notice::kNone;

  QPushButton* contents_button_;
  QPushButton* back_button_;
  HelpBrowser* browser_;
  QMessageBox* notice_box_;
  FrameMover* window_mover_;
  FrameMover* notice_mover_;
};

}  // namespace helpview
