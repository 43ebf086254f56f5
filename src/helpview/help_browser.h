// The page of the help window: shows a topic's text and reports its links,
// and loads nothing at all, neither pictures nor pages, local or remote.
#pragma once

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace helpview {

// A document left to itself reads any local file a topic names, whatever
// its view says; this one reads none.
class SealedDocument : public QTextDocument {
 public:
  explicit SealedDocument(QObject* parent) : QTextDocument(parent) {}

 protected:
  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

class HelpBrowser : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setDocument(new SealedDocument(this));
    // A link is only reported; the window decides whether it leads anywhere.
    setOpenLinks(false);
    setOpenExternalLinks(false);
  }

  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

}  // namespace helpview
