// The page of the help window: shows a topic's text and reports its links,
// and loads nothing at all, neither pictures nor pages, local or remote.
#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

namespace helpview {

class HelpBrowser : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    // A link is only reported; the window decides whether it leads anywhere.
    setOpenLinks(false);
    setOpenExternalLinks(false);
  }

  // Every image or style sheet a topic names stays unloaded.
  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

}  // namespace helpview
