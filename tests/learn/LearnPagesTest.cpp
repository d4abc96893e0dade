/*
 * Checks the tutorial pages the build lays out under the Learn folder. The fixture's pages()
 * gathers every .htm and .html file in sorted order, and each test walks that list. The tests
 * check structure, titles, links and anchors, reachability from Vellora.htm, pictures, rendering
 * in a QTextBrowser, and text contrast under a dark palette. ReadDocumentLinks and ResolveLink
 * parse each page and map its hrefs to files, and the anonymous luminance and contrast helpers
 * score text against the page background.
 */
#include "DocumentLinks.h"
#include "TestFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Relative luminance of a colour, from 0 for black to 1 for white, as a green-weighted sum of the
// linearised channels.
double luminance(const QColor& c)
{
    // Undoes the sRGB gamma curve; for example a channel of 0.5 gives ((0.5 + 0.055) / 1.055)^2.4,
    // about 0.214.
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance always goes on top, so the ratio runs from 1 for equal colours to 21
    // for white on black: (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// The tutorial pages as the build lays them out in the distribution tree.
class LearnPages : public ::testing::Test
{
protected:
    static QString learnDir() { return QString(VELLORA_BINARY_DIR) + "/medium/vellora/Data/Learn"; }

    // Recurses into every subfolder and matches the suffix case-insensitively.
    static QStringList pages()
    {
        QStringList found;
        QDirIterator it(learnDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Paths are made absolute so they compare equal to the absolute start path used in the
            // reachability test.
            const QString file = QFileInfo(it.next()).absoluteFilePath();
            if (file.endsWith(".htm", Qt::CaseInsensitive) ||
                file.endsWith(".html", Qt::CaseInsensitive))
                found.append(file);
        }
        // Sorting keeps the test order, and so the failure output, the same from run to run.
        found.sort();
        return found;
    }

    static QString relative(const QString& file) { return QDir(learnDir()).relativeFilePath(file); }

    void SetUp() override
    {
        // A missing start page means the tree was never built, so every test stops here instead of
        // failing on each page.
        ASSERT_TRUE(QFileInfo::exists(learnDir() + "/Vellora.htm"))
            << "build the docs and medium_tree targets first";
    }
};

// The Learn tree shows top-level folders as books and nested folders as folders; a book or
// folder opens the page named like itself.
TEST_F(LearnPages, BooksAndFoldersEachHaveTheirOwnPage)
{
    const QStringList all = pages();
    EXPECT_GE(all.size(), 13) << "the start page and at least twelve more";

    int books = 0;
    int nestedFolders = 0;
    QDirIterator it(learnDir(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo dir(it.next());
        // A folder is a book when its parent is the Learn folder itself; anything deeper counts as
        // a nested folder.
        const bool isBook = dir.absolutePath() == QFileInfo(learnDir()).absoluteFilePath();
        (isBook ? books : nestedFolders)++;
        EXPECT_TRUE(QFileInfo::exists(dir.absoluteFilePath() + "/" + dir.fileName() + ".htm"))
            << relative(dir.absoluteFilePath()).toStdString() << " has no page of its own";
        // A folder whose name has its first dot at the first or second place is not shown.
        const int dot = dir.fileName().indexOf('.');
        // For example ".x" (dot at 0) and "a.b" (dot at 1) fail, while "ab.c" (dot at 2) and a
        // name with no dot pass.
        EXPECT_TRUE(dot < 0 || dot > 1) << dir.fileName().toStdString();
    }
    EXPECT_GE(books, 2);
    EXPECT_GE(nestedFolders, 1);
}

TEST_F(LearnPages, EveryPageIsTitledHtml4)
{
    for (const QString& page : pages()) {
        SCOPED_TRACE(relative(page).toStdString());
        const QString text = ReadText(page);
        // Checks the raw file text, so nothing may come before the doctype.
        EXPECT_TRUE(text.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01"));
        EXPECT_FALSE(ReadDocumentLinks(page).title.trimmed().isEmpty());
    }
}

TEST_F(LearnPages, EveryLinkLeadsToAPageAndAnchorThatExist)
{
    QStringList broken;
    for (const QString& page : pages()) {
        for (const QString& href : ReadDocumentLinks(page).hrefs) {
            const TLinkTarget target = ResolveLink(page, href);
            // An empty file is how ResolveLink marks a target outside the file system.
            if (target.file.isEmpty())
                continue; // web and mail addresses leave the tutorial
            // The trailing slash stops a sibling folder whose name starts with "Learn" from
            // counting as inside.
            const bool inside = target.file.startsWith(learnDir() + "/");
            // The suffix check is case-sensitive, so only lowercase .htm targets count as pages
            // here.
            const bool isPage = target.file.endsWith(".htm") && QFileInfo(target.file).isFile();
            if (!inside || !isPage)
                broken << relative(page) + " -> " + href;
            else if (!target.fragment.isEmpty() &&
                     !ReadDocumentLinks(target.file).anchors.contains(target.fragment))
                broken << relative(page) + " -> " + href + " (no such anchor)";
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join("\n").toStdString();
}

// Breadth-first walk over links starting at Vellora.htm.
TEST_F(LearnPages, EveryPageCanBeReachedFromTheStartPage)
{
    QSet<QString> seen;
    QStringList queue = {QFileInfo(learnDir() + "/Vellora.htm").absoluteFilePath()};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        // Skipping seen pages ends the walk on link cycles, and the isFile check drops external
        // links and missing targets.
        if (seen.contains(page) || !QFileInfo(page).isFile())
            continue;
        seen.insert(page);
        for (const QString& href : ReadDocumentLinks(page).hrefs)
            queue.append(ResolveLink(page, href).file);
    }
    for (const QString& page : pages())
        EXPECT_TRUE(seen.contains(page)) << relative(page).toStdString() << " is never linked";
}

TEST_F(LearnPages, EveryPictureExistsDecodesAndHasItsDeclaredSize)
{
    int pictures = 0;
    for (const QString& page : pages()) {
        for (const TPictureRef& picture : ReadDocumentLinks(page).pictures) {
            SCOPED_TRACE((relative(page) + " -> " + picture.name).toStdString());
            ++pictures;
            const TLinkTarget target = ResolveLink(page, picture.name);
            ASSERT_TRUE(target.file.startsWith(learnDir() + "/"));
            QImageReader reader(target.file);
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            // The size is compared only when the page declares one.
            if (picture.declared.isValid()) {
                EXPECT_EQ(image.size(), picture.declared);
            }
        }
    }
    EXPECT_GE(pictures, 12);
}

// The page viewer is a text browser: each page must load in one with its pictures.
TEST_F(LearnPages, PagesRenderInATextBrowserWithTheirPictures)
{
    // The browser is shown and exposed so that grab() paints a real frame.
    QTextBrowser browser;
    browser.resize(820, 640);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    for (const QString& page : pages()) {
        SCOPED_TRACE(relative(page).toStdString());
        browser.setSource(QUrl::fromLocalFile(page));
        EXPECT_EQ(browser.documentTitle(), ReadDocumentLinks(page).title);
        EXPECT_FALSE(browser.toPlainText().contains("<p>")) << "shown as plain text";
        for (const TPictureRef& picture : ReadDocumentLinks(page).pictures) {
            const QVariant loaded =
                browser.document()->resource(QTextDocument::ImageResource, QUrl(picture.name));
            EXPECT_TRUE(loaded.canConvert<QImage>() && !loaded.value<QImage>().isNull())
                << picture.name.toStdString() << " did not load";
        }
        const QImage shot = browser.grab().toImage();
        EXPECT_FALSE(shot.isNull());
    }
}

// A page that sets its own background must set its text colour too, or a dark desktop theme
// paints light text on the light page.
TEST_F(LearnPages, PagesStayReadableOnADarkDesktop)
{
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 32, 36));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QTextBrowser browser;
    browser.setPalette(dark);
    for (const QString& page : pages()) {
        SCOPED_TRACE(relative(page).toStdString());
        browser.setSource(QUrl::fromLocalFile(page));
        const QBrush pageBrush = browser.document()->rootFrame()->frameFormat().background();
        // With no page background set, the text sits on the palette's Base colour.
        const QColor background =
            pageBrush.style() == Qt::NoBrush ? dark.color(QPalette::Base) : pageBrush.color();
        // 21 is the highest possible ratio, so any real fragment can only lower it.
        double worst = 21;
        for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QBrush ink = it.fragment().charFormat().foreground();
                const QColor text =
                    ink.style() == Qt::NoBrush ? dark.color(QPalette::Text) : ink.color();
                // Whitespace-only fragments show no ink and are left out of the minimum.
                if (!it.fragment().text().trimmed().isEmpty())
                    worst = std::min(worst, contrast(text, background));
            }
        // Every page's lowest ratio must reach 3 to 1.
        EXPECT_GE(worst, 3.0);
    }
}
