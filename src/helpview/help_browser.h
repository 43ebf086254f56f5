// The page of the help window: shows a topic's text and reports its links,
// and loads nothing at all, neither pictures nor pages, local or remote.
#pragma once

#include <QString>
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
  QVariant loadResource(int type, const QUrl& name) override;
};

class HelpBrowser : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent);

  // Shows `markdown` (HTML in it as text) as a page of its own, every
  // picture in it as its alternative text, then `text` as plain text, and
  // `closing` under it in a paragraph of its own; each unless it is empty.
  void ShowMarkdown(const QString& markdown, const QString& closing,
                    const QString& text = QString());

  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

}  // namespace helpview
