#include "helpview/help_browser.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFragment>
#include <algorithm>
#include <vector>

#include "helpview/help_file.h"
#include "helpview/topic_accessibility.h"

namespace helpview {

namespace {

// Topics are plain Markdown: any HTML in them shows as text, so a file can
// carry no markup beyond what Markdown itself can say.
const auto kMarkdown = QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                       QTextDocument::MarkdownNoHTML);

struct Picture {
  int position;
  int length;
  QTextCharFormat format;
};

// Each picture of `document` made into its alternative text before
// anything lays the document out: laying out a picture loads it, and where
// the document gives nothing Qt reads the picture's name as a file itself.
void ReplacePictures(QTextDocument& document) {
  std::vector<Picture> pictures;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.charFormat().isImageFormat()) {
        pictures.push_back({fragment.position(), fragment.length(), fragment.charFormat()});
      }
    }
  }
  QTextCursor cursor(&document);
  // From the end, so the positions still to come stay where they were.
  for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
    QString text = it->format.stringProperty(QTextFormat::ImageAltText).simplified();
    if (text.isEmpty()) text = QObject::tr("picture");
    QTextCharFormat words = it->format;
    for (int property :
         {int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageTitle),
          int(QTextFormat::ImageAltText), int(QTextFormat::ImageWidth),
          int(QTextFormat::ImageHeight), int(QTextFormat::ImageQuality)}) {
      words.clearProperty(property);
    }
    cursor.setPosition(it->position);
    cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
    // Every picture the fragment stands for has the same text.
    QString all;
    for (int i = 0; i < it->length; ++i) all += QStringLiteral("[%1]").arg(text);
    cursor.insertText(all, words);
  }
}

}  // namespace

// Nothing here asks for a picture, as none is left in a page. Should
// anything ask, a blank one keeps Qt from reading the name as a file.
QVariant SealedDocument::loadResource(int type, const QUrl& /*name*/) {
  if (type == QTextDocument::ImageResource) {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
  }
  return {};
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  InstallTopicAccessibility();
  setDocument(new SealedDocument(this));
  // A link is only reported; the window decides whether it leads anywhere.
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

void HelpBrowser::ShowMarkdown(const QString& markdown, const QString& closing,
                               const QString& text) {
  // Built apart from the view, which lays out whatever its document holds.
  auto* page = new SealedDocument(this);
  page->setDefaultFont(font());
  page->setMarkdown(markdown, kMarkdown);
  ReplacePictures(*page);
  QTextCursor end(page);
  end.movePosition(QTextCursor::End);
  // One paragraph in no style at all, each line on a line of its own and a
  // long one in pieces: a paragraph costs the layout far more than its
  // length where it must look far for the end of a word, and every
  // paragraph costs memory of its own.
  if (!text.isEmpty()) {
    QString lines;
    lines.reserve(text.size() + text.size() / kMaxLineBytes + 1);
    for (QStringView line : QStringView(text).split(u'\n')) {
      do {
        qsizetype piece = std::min<qsizetype>(line.size(), kMaxLineBytes);
        if (piece < line.size() && line[piece - 1].isHighSurrogate()) --piece;
        if (!lines.isEmpty()) lines += QChar::LineSeparator;
        lines += line.left(piece);
        line = line.mid(piece);
      } while (!line.isEmpty());
    }
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertText(lines);
  }
  if (!closing.isEmpty()) {
    QTextBlockFormat paragraph;
    paragraph.setTopMargin(12);
    end.insertBlock(paragraph, QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    end.insertText(closing, italic);
  }
  QTextDocument* previous = document();
  setDocument(page);
  delete previous;
}

}  // namespace helpview
