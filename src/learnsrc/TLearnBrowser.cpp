/*
 * Shows tutorial pages in a QTextBrowser whose loadResource override handles every page and
 * picture. A name with a non-file scheme, or one outside the base directory, gets an answer from
 * notShown; otherwise the file server is asked, then the disk. showUrl reads a page's text itself
 * and only scrolls when just the fragment changes. Link clicks go to HotSpotTargetClick handlers
 * first, then through LoadUrl, which keeps FHistory newest first with FHistoryIndex on the page
 * shown.
 */
#include "TLearnBrowser.h"
#include "core/Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

TLearnBrowser::TLearnBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName("WebBrowser");
    // Links arrive only through anchorClicked, so FAnchorClicked decides where they go and this
    // class keeps the history instead of QTextBrowser's own.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setDefaultFont(QFont(QStringLiteral("Times New Roman")));
    // Pages give their link colours as body attributes, which this viewer does not read.
    document()->setDefaultStyleSheet(QStringLiteral("a { color: red; }"));
    // A word found from the finder stays marked while the finder keeps the keyboard.
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight,
                     colours.brush(QPalette::Active, QPalette::Highlight));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    connect(this, &QTextBrowser::anchorClicked, this, &TLearnBrowser::FAnchorClicked);
}

void TLearnBrowser::SetBaseDir(const QString& dir)
{
    FBaseDir = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

void TLearnBrowser::LoadUrl(const QUrl& url)
{
    // Entries newer than the one shown go: with [C, B, A] at index 1, loading D drops C and gives
    // [D, B, A] at index 0.
    FHistory.remove(0, FHistoryIndex);
    FHistory.prepend(url);
    while (FHistory.size() > cMaxHistory)
        FHistory.removeLast();
    FHistoryIndex = 0;
    showUrl(url);
    emit HistoryChange();
}

void TLearnBrowser::SetHistoryIndex(int index)
{
    // An out-of-range or unchanged index does nothing and emits no signal, so Back and Forward at
    // either end do nothing.
    if (index < 0 || index >= FHistory.size() || index == FHistoryIndex)
        return;
    FHistoryIndex = index;
    showUrl(FHistory[index]);
    emit HistoryChange();
}

void TLearnBrowser::ClearHistory()
{
    FHistory.clear();
    // The page shown stays as the only entry, so index 0 remains valid; with nothing shown the
    // history is left empty.
    if (!FCurrentFile.isEmpty())
        FHistory.append(QUrl::fromLocalFile(FCurrentFile));
    FHistoryIndex = 0;
    emit HistoryChange();
}

// Loads the page itself rather than through setSource: the document then keeps no base
// address, so pictures reach loadResource under the names the page gives them.
void TLearnBrowser::showUrl(const QUrl& url)
{
    const QString file = QDir::cleanPath(url.toLocalFile());
    // Only a move by fragment within the same file skips the reload; a URL with no fragment
    // reloads even the same file.
    if (file != FCurrentFile || !url.hasFragment()) {
        FCurrentFile = file;
        const QVariant content =
            loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(file));
        // notShown answers HTML as a QString; file and server content comes as bytes, decoded by
        // the page's byte order mark or meta charset, and as UTF-8 when that charset is not
        // supported.
        if (content.typeId() == QMetaType::QString) {
            setHtml(content.toString());
        } else {
            const QByteArray bytes = content.toByteArray();
            QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
            setHtml(decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes));
        }
    }
    if (url.hasFragment())
        scrollToAnchor(url.fragment());
}

// The raw text holds one character for each position of the document, so a position found in
// its folded form is a document position.
bool TLearnBrowser::FindForward(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QString page = FoldForFind(document()->toRawText());
    const QString wanted = FoldForFind(text);
    // The search starts at the caret, which after a previous find sits at the end of that match,
    // so repeated calls step through the page.
    qsizetype at = page.indexOf(wanted, textCursor().position());
    if (at < 0)
        at = page.indexOf(wanted);
    if (at < 0)
        return false;
    QTextCursor found(document());
    found.setPosition(int(at));
    found.setPosition(int(at + wanted.size()), QTextCursor::KeepAnchor);
    setTextCursor(found);
    ensureCursorVisible();
    return true;
}

QString TLearnBrowser::ExpandName(const QUrl& src) const
{
    if (src.isLocalFile())
        return src.toLocalFile();
    const QString path = src.path();
    if (QDir::isAbsolutePath(path))
        return path;
    // With the page "/learn/book/p.htm", a src of "../img/x.gif" becomes
    // "/learn/book/../img/x.gif"; IsInside resolves the ".." later.
    return QFileInfo(FCurrentFile).path() + "/" + path;
}

bool TLearnBrowser::IsInside(const QString& fileName) const
{
    // cleanPath resolves ".." first, so "/learn/../etc" is outside; the added "/" keeps
    // "/learn2/x" out, and the base directory itself counts as outside.
    return !FBaseDir.isEmpty() && QDir::cleanPath(fileName).startsWith(FBaseDir + "/");
}

QVariant TLearnBrowser::loadResource(int type, const QUrl& name)
{
    // Any URL with a scheme other than file, such as http, is refused before a file name is built.
    if (!name.scheme().isEmpty() && !name.isLocalFile())
        return notShown(type, tr("It is not part of the tutorial."), name.toString());
    const QString fileName = ExpandName(name);
    if (!IsInside(fileName))
        return notShown(type, tr("It lies outside the tutorial's folder, so it is not shown."),
                        fileName);
    // The server is asked only for names inside the base directory; when it has no value, the disk
    // is read.
    if (FServer)
        if (std::optional<QByteArray> served = FServer(fileName))
            return *served;
    QFile file(QDir::cleanPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return notShown(type, tr("The page cannot be found."), fileName);
    return file.readAll();
}

// Never an empty answer: the document would then read the file itself.
QVariant TLearnBrowser::notShown(int type, const QString& reason, const QString& fileName) const
{
    // Each resource type gets an answer of its own kind: a null image for pictures, empty bytes
    // for other kinds, an explanation page for HTML.
    if (type == QTextDocument::ImageResource)
        return QImage();
    if (type != QTextDocument::HtmlResource)
        return QByteArray();
    return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p>"
                          "<p><tt>%3</tt></p></body></html>")
        .arg(tr("Page not shown"), reason.toHtmlEscaped(), fileName.toHtmlEscaped());
}

void TLearnBrowser::FAnchorClicked(const QUrl& url)
{
    bool handled = false;
    // Handlers connected in this thread run before emit returns, so handled is set by the time it
    // is read.
    emit HotSpotTargetClick(url, handled);
    if (handled)
        return;
    // A link with no path, such as "#top", stays on the current file, and showUrl then only
    // scrolls to the fragment.
    QUrl target =
        QUrl::fromLocalFile(url.path().isEmpty() ? FCurrentFile : QDir::cleanPath(ExpandName(url)));
    target.setFragment(url.fragment());
    LoadUrl(target);
}
