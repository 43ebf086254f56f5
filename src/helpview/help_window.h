// The help window: one topic at a time, Contents and Back, links between
// topics; its own notice when the help file cannot be had.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "helpview/help_file.h"

class QMessageBox;
class QPushButton;
class QWindow;

namespace helpview {

class HelpBrowser;

class HelpWindow : public QWidget {
 public:
  HelpWindow();
  ~HelpWindow() override;

  // Shows the topic for `context` of the file at `path` (its contents when
  // none is given), above the native window `owner`, and brings the window
  // forward; or the notice saying why the file cannot be shown.
  void Open(const std::string& path, std::optional<uint32_t> context, uint64_t owner);

  // One line for the monitor's tests: what is on the screen now.
  std::string Describe() const;

  // True while the window or a notice is on the screen.
  bool Showing() const;

  // The link a topic page reports, followed only to another topic.
  void FollowLink(const QUrl& link);
  void ShowContents();
  void GoBack();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Notice { kNone, kNameTooLong, kMissing, kUnreadable, kNotHelp };

  void ShowTopic(uint32_t context);
  void ShowNotice(Notice notice, const std::string& path, const std::string& reason);
  void StayAbove(QWidget* widget);
  void SetOwner(uint64_t owner);
  void BringForward();
  void UpdateButtons();

  HelpFile file_;
  std::optional<uint32_t> current_;  // the topic shown, if any
  std::vector<uint32_t> history_;    // the topics shown before it, for Back
  uint64_t owner_ = 0;
  QPointer<QWindow> owner_window_;  // the foreign window standing for `owner_`
  Notice notice_ = Notice::kNone;

  QPushButton* contents_button_;
  QPushButton* back_button_;
  HelpBrowser* browser_;
  QMessageBox* notice_box_;
};

}  // namespace helpview
