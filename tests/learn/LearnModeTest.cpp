/*
 * Runs learn mode end to end on a small tutorial written into a temporary folder. LearnMode writes
 * the pages in SetUp, and each test may add more before calling Open, which opens the session and
 * the database over the learn folder. Open then builds the tree pane and the viewer in a plain
 * window with a four-button toolbar, so the tree lists only what was written before that call. The
 * tests cover the order of the tree, the choice of start page, pages and pictures served from the
 * Learn table, history, following links, topic and page search, the finder's word list, and
 * printing to PDF. AddToTable needs the open session, so it is called after Open.
 */
#include "FileSizeLimit.h"
#include "ModalScript.h"
#include "PrintToFile.h"
#include "TestFiles.h"
#include "core/Vocabulary.h"
#include "data/TTableLayouts.h"
#include "learnsrc/TLearnBrowser.h"
#include "learnsrc/TLearnFindForm.h"
#include "learnsrc/TLearnForm.h"
#include "learnsrc/TLearnTreeForm.h"
#include "learnsrc/TLearnTreeView.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {
QByteArray page(const QString& title, const QString& body)
{
    // The title is set so the printing tests can check which name a page is saved under.
    return QString("<html><head><title>%1</title></head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

QByteArray png(const QColor& colour)
{
    // A 4x4 picture of one colour. Tests read pixel (0,0) to tell which source served a picture,
    // and the bytes are PNG whatever name they are saved under.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Records the addresses the desktop was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The slot name must match the "open" given to QDesktopServices::setUrlHandler.
    void open(const QUrl& url) { urls << url; }
};
} // namespace

// Learn mode on a small tutorial of its own: the viewer and the tree pane as the main window
// wires them, the "Learn" table on a real store file.
class LearnMode : public ::testing::Test
{
protected:
    // This matches FIniFiler.FDataDir set in SetUp plus "/Learn".
    QString learnDir() const { return FRoot.path() + "/Data/Learn"; }
    void writePage(const QString& relative, const QString& body)
    {
        // The title is the file's base name, so "Skin/Roots.html" gets the title "Roots".
        writeFile(learnDir() + "/" + relative, page(QFileInfo(relative).completeBaseName(), body));
    }

    void SetUp() override
    {
        // The start page has exactly one link, which FollowLink relies on when it tabs to the
        // first link.
        writePage("Vellora.htm", "<p>Start <a href=\"Skin/Roots.html\">roots</a></p>");
        writePage("Skin/Skin.htm", "<p>About skin</p>");
        // The Skin folder holds both Skin.htm and index.htm. The first test shows the folder node
        // opens Skin.htm, while index.htm appears as a child bearing the folder's name.
        writePage("Skin/index.htm", "<p>Skin index</p>");
        writePage("Skin/Roots.html", "<p>Roots of hair</p>");
        writePage("Skin/Medulla/Medulla.htm", "<p>The medulla</p>");
        FIniFiler.FDataDir = FRoot.path() + "/Data";
        FIniFiler.FUserDir = FRoot.path();
        // A cleared location makes the viewer start on the default page unless a test sets one.
        FIniFiler.FLocationURL.clear();
    }

    // Runs the table-serving store and builds the pane and viewer as the main window does.
    void Open()
    {
        FSession.SetPrivateDir(FRoot.path());
        // The session must be open before the database is attached. The database is named
        // cLearnDataDb, which is what AddToTable's TTable looks up.
        FSession.Open();
        FDatabase = std::make_unique<TDatabase>(FSession);
        FDatabase->SetDatabaseName(cLearnDataDb);
        FDatabase->SetDirectory(learnDir());
        FDatabase->Open();
        // The order matters: tests take Back and Fwd by index 0 and 1.
        for (const char* name : {"Back", "Fwd", "Home", "Print"})
            FBar.addAction(name);
        FWindow.resize(800, 600);
        FTree = new TLearnTreeForm(&FWindow);
        FLearn = new TLearnForm(&FWindow);
        FTree->setGeometry(0, 0, 250, 600);
        FLearn->setGeometry(250, 0, 550, 600);
        FTree->initialise(nullptr, FLearn, &FIniFiler);
        // The learn form is given the tree, which lets the tree follow the history and followed
        // links, as later tests check.
        FLearn->initialise(nullptr, &FIniFiler, &FBar, FTree, FSession);
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        // The tree reacts to its first selection only after a delay, so Open waits before tests
        // inspect it.
        Settle();
    }

    void AddToTable(const QString& key, const QByteArray& content)
    {
        TTable table(FSession, cLearnDataDb, "Learn");
        // The table file is created only on the first call; later calls add rows to it.
        if (!QFileInfo::exists(learnDir() + "/Learn.dat"))
            TTableLayouts::CreateTable(table, TTableLayouts::Learn());
        table.Open();
        table.Insert();
        // Keys are lower-case paths, for example "/book/folder/folder.htm" for the page stored at
        // Book/Folder/Folder.htm.
        table.FieldByName("fname").SetAsString(key);
        table.FieldByName("html").SetAsBytes(content);
        table.Post();
        table.Close();
    }

    // Types the text into the window, key by key.
    static void Type(QWindow* window, const QString& text)
    {
        // Each character is sent as its Latin-1 key, so the text is meant to be plain ASCII
        // letters.
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    // The window made active, as the keys a user types go to it.
    QWindow* TypingWindow()
    {
        // Key clicks sent to a QWindow reach whatever widget has focus only when the window is
        // active.
        FWindow.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&FWindow));
        return FWindow.windowHandle();
    }

    // Lets the tree's delayed reaction to a new selection run.
    static void Settle() { QTest::qWait(120); }

    TLearnTreeView* tree() const { return FTree->TreeView(); }
    TLearnBrowser* viewer() const { return FLearn->WebBrowser; }
    // Turns the viewer's absolute path into a path relative to the learn folder, such as
    // "Skin/Roots.html".
    QString shown() const { return QDir(learnDir()).relativeFilePath(viewer()->CurrentFile()); }
    QStringList childTexts(const QTreeWidgetItem* item) const
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    QTreeWidgetItem* node(const QString& text) const
    {
        // Returns the first match in Items() order, so "Skin" finds the folder before the index
        // page that shows the same text.
        for (QTreeWidgetItem* item : tree()->Items())
            if (item->text(0) == text)
                return item;
        return nullptr;
    }
    // The text of a PDF file as pdftotext lays it out.
    static QString PdfText(const QString& pdf)
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // Without pdftotext, start gets an empty program name and the text read is empty, so the
        // print tests fail.
        EXPECT_FALSE(pdftotext.isEmpty()) << "install poppler-utils";
        QProcess text;
        // "-" sends the text to standard output. pdftotext ends each page with a form feed, which
        // the print tests count.
        text.start(pdftotext, {"-layout", pdf, "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // Follows the only link of the page shown, with the keyboard.
    void FollowLink()
    {
        viewer()->setFocus();
        // Tab moves focus to the first link on the page and Return follows it.
        QTest::keyClick(viewer(), Qt::Key_Tab);
        QTest::keyClick(viewer(), Qt::Key_Return);
        Settle();
    }

    // Members are destroyed in reverse order, so the window and its child forms go before the
    // database, the session and the temporary folder.
    QTemporaryDir FRoot;
    TIniFiler FIniFiler;
    TSession FSession;
    std::unique_ptr<TDatabase> FDatabase;
    QToolBar FBar;
    QWidget FWindow;
    // Both forms are children of FWindow and are deleted with it.
    TLearnTreeForm* FTree = nullptr;
    TLearnForm* FLearn = nullptr;
};

TEST_F(LearnMode, BookListsPagesFirstThenFoldersAndOpensItsOwnPage)
{
    Open();
    // Pages come before folders: the Vellora page first, then the Skin folder.
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), "Vellora");
    QTreeWidgetItem* skin = tree()->topLevelItem(1);
    // index.htm is listed as "Skin", before Roots, and the Medulla folder comes last. Medulla
    // holds only its own page, so its node has no children.
    EXPECT_EQ(childTexts(skin), QStringList({"Skin", "Roots", "Medulla"}));
    EXPECT_EQ(skin->child(2)->childCount(), 0);

    // Selecting a folder opens the page named after it and stores that page's path relative to the
    // learn folder.
    tree()->setCurrentItem(skin);
    Settle();
    EXPECT_EQ(shown(), "Skin/Skin.htm");
    EXPECT_EQ(FIniFiler.FLocationURL, "Skin/Skin.htm");
    EXPECT_TRUE(viewer()->toPlainText().contains("About skin"));
    tree()->setCurrentItem(skin->child(2));
    Settle();
    EXPECT_EQ(shown(), "Skin/Medulla/Medulla.htm");
    tree()->setCurrentItem(skin->child(0));
    Settle();
    EXPECT_EQ(shown(), "Skin/index.htm");
}

TEST_F(LearnMode, NamesSortWithoutCaseAndDottedFoldersAndIndexRulesHold)
{
    // Files sort a, B, c, INDEX.HTM, index.html without regard to case, and the abc.d folder
    // follows them. The .hidden and x.y folders and notes.txt are left out.
    for (const char* name :
         {"Book/c.htm", "Book/B.htm", "Book/a.htm", "Book/INDEX.HTM", "Book/index.html",
          "Book/.hidden/p.htm", "Book/x.y/p.htm", "Book/abc.d/p.htm", "Book/notes.txt"})
        writePage(name, "<p>x</p>");
    Open();
    const QTreeWidgetItem* book = node("Book");
    ASSERT_NE(book, nullptr);
    // INDEX.HTM sorts by its name but shows the folder's.
    EXPECT_EQ(childTexts(book), QStringList({"a", "B", "c", "Book", "index", "abc.d"}));
    // The books and folders show their collapsed pictures until opened.
    EXPECT_EQ(book->data(0, Qt::UserRole).toInt(), TLearnTreeView::cCABCLOSE);
    // node returns a const item, while expandItem needs a mutable one.
    tree()->expandItem(const_cast<QTreeWidgetItem*>(book));
    EXPECT_EQ(book->data(0, Qt::UserRole).toInt(), TLearnTreeView::cCABOPEN);
}

TEST_F(LearnMode, TopicSearchIgnoresCaseAndAccentsAndWrapsToTheTopOnlyWhenItCan)
{
    writePage(QString::fromUtf8("Skin/Écailles.htm"), "<p>Scales</p>");
    Open();
    // Item order: Vellora, Skin, Skin (index), Roots, Écailles, Medulla.
    tree()->setCurrentItem(node("Medulla"));
    // Each search starts after the current item, and the found value is an index into Items().
    // From Medulla (5), "ROOTS" wraps round to 3, and "kin" then gives 1 and then 2. "ecaille"
    // finds Écailles at 4, and "ÉCAILLES" from there finds 4 again, as the only match. "scales"
    // appears only in page text, and the empty string finds nothing.
    const struct
    {
        QString text;
        int found;
    } steps[] = {
        {"ROOTS", 3},   {"kin", 1}, {"kin", 2}, {"ecaille", 4}, {QString::fromUtf8("ÉCAILLES"), 4},
        {"scales", -1}, {"", -1},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(tree()->FindNextNode(step.text), step.found) << step.text.toStdString();
        if (step.found >= 0) {
            EXPECT_EQ(tree()->currentItem(), tree()->Items().at(step.found));
        }
    }
    tree()->setCurrentItem(tree()->topLevelItem(0));
    // Started on the first item, the search finds nothing, even though that item's own name
    // matches.
    EXPECT_EQ(tree()->FindNextNode("Vellora"), -1);
}

TEST_F(LearnMode, StartsOnTheStoredPageOrElseTheDefault)
{
    const struct
    {
        const char* location;
        const char* expected;
    } cases[] = {
        {"", "Vellora.htm"},
        {"Skin/Roots.html", "Skin/Roots.html"},
        {"Skin/Gone.htm", "Vellora.htm"},
        {"../../etc/passwd", "Vellora.htm"},
    };
    Open();
    // Each case builds a fresh form on the stored location. An empty location, a file that is
    // missing, or a path leading out of the learn folder all fall back to Vellora.htm.
    for (const auto& c : cases) {
        FIniFiler.FLocationURL = c.location;
        TLearnForm learn(&FWindow);
        QToolBar bar;
        learn.initialise(nullptr, &FIniFiler, &bar, FTree, FSession);
        EXPECT_EQ(QDir(learnDir()).relativeFilePath(learn.WebBrowser->CurrentFile()), c.expected)
            << c.location;
    }
}

TEST_F(LearnMode, TableServesPagesAndPicturesByKeyElseTheFile)
{
    // The page on disk names two pictures. The table supplies a row for the page and one for
    // p.gif, but none for q.gif.
    writePage("Book/Folder/Folder.htm",
              "<p>On disk</p><img src=\"../images/p.gif\"><img src=\"../images/q.gif\">");
    writeFile(learnDir() + "/Book/images/p.gif", png(Qt::blue));
    writeFile(learnDir() + "/Book/images/q.gif", png(Qt::blue));
    Open();
    AddToTable("/images/p.gif", png(Qt::red));
    AddToTable("/book/folder/folder.htm",
               page("Folder", "<p>From the table</p><img src=\"../images/p.gif\">"
                              "<img src=\"../images/q.gif\">"));
    viewer()->LoadFile(learnDir() + "/Book/Folder/Folder.htm");
    EXPECT_TRUE(viewer()->toPlainText().contains("From the table"));
    // Reads the picture the document holds for the src as written in the page.
    const auto colour = [this](const char* name) {
        const QVariant image =
            viewer()->document()->resource(QTextDocument::ImageResource, QUrl(name));
        return image.value<QImage>().pixelColor(0, 0);
    };
    EXPECT_EQ(colour("../images/p.gif"), QColor(Qt::red)) << "served under /images/p.gif";
    EXPECT_EQ(colour("../images/q.gif"), QColor(Qt::blue)) << "read from the file";
}

TEST_F(LearnMode, BackAndForwardStopAtTheEndsOfTheHistory)
{
    Open();
    QAction* back = FBar.actions()[0];
    QAction* fwd = FBar.actions()[1];
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(fwd->isEnabled());
    // Together with the start page, this history holds three entries.
    for (const char* p : {"Skin/Skin.htm", "Skin/Roots.html"})
        viewer()->LoadFile(learnDir() + "/" + p);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(fwd->isEnabled()) << "newest page";
    FLearn->BackBn();
    // Two Backs reach the oldest page, and the third Back leaves it there.
    FLearn->BackBn();
    EXPECT_EQ(shown(), "Vellora.htm");
    EXPECT_FALSE(back->isEnabled()) << "oldest page";
    EXPECT_TRUE(fwd->isEnabled());
    FLearn->BackBn();
    EXPECT_EQ(shown(), "Vellora.htm");
    FLearn->FwdBn();
    EXPECT_EQ(shown(), "Skin/Skin.htm");
    EXPECT_EQ(tree()->currentItem()->text(0), "Skin") << "the tree follows the history";
    // A new page drops the pages ahead of it.
    viewer()->LoadFile(learnDir() + "/Skin/Medulla/Medulla.htm");
    // The history is Vellora, Skin and Medulla; Roots, which was ahead, is dropped.
    EXPECT_EQ(viewer()->HistoryCount(), 3);
    EXPECT_FALSE(fwd->isEnabled());
    for (int i = 0; i < 12; ++i)
        viewer()->LoadFile(learnDir() + (i % 2 ? "/Vellora.htm" : "/Skin/Roots.html"));
    // Twelve more loads go past the cap, and the count stays at cMaxHistory.
    EXPECT_EQ(viewer()->HistoryCount(), TLearnBrowser::cMaxHistory);
}

TEST_F(LearnMode, FollowedLinkMovesTheTreeWithoutReloading)
{
    Open();
    // A page opened by selecting it in the tree writes FLocationURL, so an unchanged value proves
    // the link moved the tree without loading the page a second time.
    FIniFiler.FLocationURL = "unchanged";
    FollowLink();
    EXPECT_EQ(shown(), "Skin/Roots.html");
    EXPECT_TRUE(viewer()->toPlainText().contains("Roots of hair"));
    EXPECT_EQ(tree()->currentItem()->text(0), "Roots");
    EXPECT_EQ(FIniFiler.FLocationURL, "unchanged") << "the tree opened the page again";
    FLearn->WriteIniFiler();
    EXPECT_EQ(FIniFiler.FLocationURL, "Skin/Roots.html");
}

TEST_F(LearnMode, LinksLeavingTheTutorialOrMissingShowAMessage)
{
    // Both files sit two folders above the learn folder.
    writeFile(FRoot.path() + "/secret.htm", page("Secret", "<p>SECRET</p>"));
    writeFile(FRoot.path() + "/secret.png", png(Qt::green));
    const QString outside = FRoot.path() + "/secret.htm";
    const struct
    {
        QString href;
        const char* message;
    } cases[] = {
        {"../../secret.htm", "outside"},
        {"../Skin/../../secret.htm", "outside"},
        {outside, "outside"},
        {QUrl::fromLocalFile(outside).toString(), "outside"},
        {"Nowhere.htm", "cannot be found"},
    };
    for (const auto& c : cases) {
        // Every version of the page also names a picture outside the learn folder, which must not
        // be loaded.
        writePage("Links.htm",
                  "<p><a href=\"" + c.href + "\">go</a></p><img src=\"../../secret.png\">");
        FIniFiler.FLocationURL = "Links.htm";
        // Open is called only on the first pass. Later passes reload the stored location through
        // LearnChanged.
        if (!FLearn)
            Open();
        FLearn->LearnChanged();
        EXPECT_TRUE(viewer()
                        ->document()
                        ->resource(QTextDocument::ImageResource, QUrl("../../secret.png"))
                        .value<QImage>()
                        .isNull());
        FollowLink();
        SCOPED_TRACE(c.href.toStdString());
        EXPECT_FALSE(viewer()->toPlainText().contains("SECRET"));
        EXPECT_TRUE(viewer()->toPlainText().contains("Page not shown"));
        EXPECT_TRUE(viewer()->toPlainText().contains(c.message));
        FLearn->WriteIniFiler();
        // A link leading outside leaves Links.htm as the page stored. A missing page becomes the
        // location, Nowhere.htm.
        EXPECT_EQ(FIniFiler.FLocationURL,
                  c.message == QString("outside") ? "Links.htm" : "Nowhere.htm");
    }
}

TEST_F(LearnMode, MailLinkGoesToTheMailProgram)
{
    writePage("Vellora.htm", "<p><a href=\"mailto:hair@example.org\">write</a></p>");
    UrlCatcher catcher;
    // mailto: addresses go to the catcher instead of a mail program. The handler is removed before
    // the asserts, so a failure cannot leave it installed.
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    Open();
    FollowLink();
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(), "mailto:hair@example.org");
    EXPECT_EQ(shown(), "Vellora.htm");
    // The mail link changes neither the page shown nor the history.
    EXPECT_EQ(viewer()->HistoryCount(), 1);
}

TEST_F(LearnMode, PageSearchWrapsToTheTop)
{
    // The table puts "gamma" in a cell of its own, so the search must cross table blocks to reach
    // "Écailles".
    writePage("Vellora.htm", QString::fromUtf8("<p>alpha beta</p><table><tr><td>gamma</td></tr>"
                                               "</table><p>delta Écailles</p>"));
    Open();
    // With the cursor at the end, the first Find must wrap to the top.
    viewer()->moveCursor(QTextCursor::End);
    EXPECT_TRUE(FLearn->Find("ALPHA"));
    EXPECT_EQ(viewer()->textCursor().selectedText(), "alpha");
    FLearn->Find("gamma");
    // The first call selects gamma, and this second call wraps round to that same match.
    EXPECT_TRUE(FLearn->Find("gamma"));
    EXPECT_EQ(viewer()->textCursor().selectedText(), "gamma") << "the only one, found again";
    EXPECT_TRUE(FLearn->Find("ecailles")) << "found past a table";
    EXPECT_EQ(viewer()->textCursor().selectedText(), QString::fromUtf8("Écailles"));
    EXPECT_FALSE(FLearn->Find("zeta"));
    // A failed search keeps the last selection.
    EXPECT_EQ(viewer()->textCursor().selectedText(), QString::fromUtf8("Écailles"));
}

TEST_F(LearnMode, FinderKeepsElevenWordsAndPushesOutTheFirst)
{
    Open();
    TLearnFindForm* finder = FTree->FindLearn();
    // With page search on, none of the words is found and each search opens a message box, which
    // ModalScript closes with Return.
    finder->PageRb->click();
    // None of the words is on the page: each search says so.
    ModalScript user([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    const QStringList words = {"kappa", "beta",  "iota",    "gamma",  "delta", "zeta",
                               "eta",   "theta", "epsilon", "lambda", "alpha"};
    for (const QString& word : words) {
        finder->ComboBox2->setEditText(word);
        finder->GoBn->click();
    }
    EXPECT_EQ(finder->ComboBox2->count(), 11) << "the eleventh word still fits";
    // The list is kept sorted, so "alpha", typed last, sits first.
    EXPECT_EQ(finder->ComboBox2->itemText(0), "alpha");
    finder->ComboBox2->setEditText("mu");
    finder->GoBn->click();
    EXPECT_EQ(finder->ComboBox2->count(), 11);
    // When a twelfth word comes in, the first entry, "alpha", is dropped and "mu" is added.
    EXPECT_EQ(finder->ComboBox2->itemText(0), "beta");
    EXPECT_GE(finder->ComboBox2->findText("mu"), 0);
    finder->ComboBox2->setEditText("BETA");
    finder->GoBn->click();
    EXPECT_EQ(finder->ComboBox2->count(), 11) << "a known word, in any case, is not added";
    FLearn->WriteIniFiler();
    // False because page search, not topic search, was chosen.
    EXPECT_FALSE(FIniFiler.FFindTopic);
    EXPECT_TRUE(FIniFiler.FFindString.startsWith("beta|delta|epsilon|"));
}

TEST_F(LearnMode, FinderCompletesTypedWordsAndSearchesOnEnter)
{
    // The stored words fill the finder's list, which drives completion.
    FIniFiler.FFindString = "Roots|Medulla";
    Open();
    TLearnFindForm* finder = FTree->FindLearn();
    ASSERT_TRUE(finder->TopicRb->isChecked());
    QLineEdit* edit = finder->ComboBox2->lineEdit();
    QWindow* window = TypingWindow();
    edit->setFocus();
    Type(window, "ro");
    EXPECT_EQ(edit->text(), "roots") << "the letters typed stay as typed";
    // The completion appends "ots" and leaves it selected after the letters typed.
    EXPECT_EQ(edit->selectedText(), "ots");
    QTest::keyClick(window, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "ro") << "only the completed part goes";
    Type(window, "o");
    EXPECT_EQ(edit->text(), "roots");
    // In topic mode, Return selects the matching tree item, and the page loads after the tree's
    // delay.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(tree()->currentItem()->text(0), "Roots");
    Settle();
    EXPECT_EQ(shown(), "Skin/Roots.html");
}

// A word found nowhere is reported, in the topics and in the page; a word found says nothing.
TEST_F(LearnMode, FinderSaysWhenNothingIsFound)
{
    Open();
    TLearnFindForm* finder = FTree->FindLearn();
    QLineEdit* edit = finder->ComboBox2->lineEdit();
    QWindow* window = TypingWindow();
    const struct
    {
        QRadioButton* where;
        QString typed;
        QString message;
    } cases[] = {
        {finder->TopicRb, "MEDULLA", ""},
        {finder->TopicRb, "fur", "No other topic has \"fur\" in its name."},
        {finder->PageRb, "MEDULLA", ""},
        {finder->PageRb, "fur", "The page shown does not contain \"fur\"."},
    };
    for (const auto& c : cases) {
        c.where->click();
        QStringList messages;
        ModalScript user([&messages](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                messages << box->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        edit->setFocus();
        edit->clear();
        Type(window, c.typed);
        QTest::keyClick(window, Qt::Key_Return);
        // A match must raise no box at all; a miss must raise exactly one, with the text given.
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.typed.toStdString();
        Settle();
    }
}

TEST_F(LearnMode, PrintsTheChosenPagesToPdf)
{
    QString body;
    // 400 paragraphs, so the page prints over several PDF pages.
    for (int i = 1; i <= 400; ++i)
        body += QString("<p>Line %1</p>").arg(i);
    writePage("Vellora.htm", body);
    Open();
    // A from of 0 leaves the printer's range as the whole document.
    const auto print = [&](int from, int to) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(FRoot.filePath("out.pdf"));
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        FLearn->PrintPages(printer);
        return PdfText(FRoot.filePath("out.pdf"));
    };
    const QString all = print(0, 0);
    // Each form feed closes one page, so the count of form feeds is the count of pages.
    const int pages = int(all.count('\f'));
    ASSERT_GE(pages, 3);
    EXPECT_TRUE(all.contains("Line 400"));
    const QString second = print(2, 3);
    EXPECT_EQ(second.count('\f'), 2);
    EXPECT_FALSE(second.contains("Line 1\n"));
    EXPECT_FALSE(second.contains("Line 400"));
    EXPECT_TRUE(second.contains(QRegularExpression("Line \\d+")));
}

// Printed to a file, a page goes to the export folder under its title, in characters every
// common file system takes, unless the user names another file.
TEST_F(LearnMode, APagePrintedToAFileGoesToTheExportFolderUnderItsTitle)
{
    writeFile(learnDir() + "/Vellora.htm", page("Hair: the medulla", "<p>Cells of the core</p>"));
    // Roots.html has no title, so its name comes from the file name instead.
    writeFile(learnDir() + "/Skin/Roots.html", "<html><body><p>Roots of hair</p></body></html>");
    Open();
    const QString exportDir = FRoot.path() + "/Export";
    const auto press = [this] { FLearn->PrintBn(); };
    const struct
    {
        QString page;
        QString file;
        QString text;
    } cases[] = {
        {"Vellora.htm", "Hair- the medulla.pdf", "Cells of the core"},
        {"Skin/Roots.html", "Roots.pdf", "Roots of hair"},
    };
    for (const auto& c : cases) {
        viewer()->LoadFile(learnDir() + "/" + c.page);
        const QString offered = PrintToFile(press);
        EXPECT_EQ(offered.toStdString(), (exportDir + "/" + c.file).toStdString());
        EXPECT_TRUE(PdfText(offered).contains(c.text)) << c.file.toStdString();
    }

    const QString mine = FRoot.filePath("mine.pdf");
    // Printed to a file the user names, the PDF goes there, while the name first offered is still
    // the export path.
    EXPECT_EQ(PrintToFile(press, mine).toStdString(), (exportDir + "/Roots.pdf").toStdString());
    EXPECT_TRUE(PdfText(mine).contains("Roots of hair"));
    // The export folder holds only the two PDFs printed earlier in this test.
    EXPECT_EQ(QDir(exportDir).entryList({"*.pdf"}),
              (QStringList{"Hair- the medulla.pdf", "Roots.pdf"}));
}

// A page that cannot be printed whole to its file, the disk being full, leaves the file that was
// there as it was, and the box says which file and why.
TEST_F(LearnMode, APrintThatCannotBeWrittenWholeKeepsTheOldFile)
{
    writeFile(learnDir() + "/Vellora.htm", page("Roots", "<p>Roots of hair</p>"));
    Open();
    const QString folder = FRoot.filePath("prints");
    const QString pdf = folder + "/Roots.pdf";
    writeFile(pdf, "old pages");
    QString error;
    {
        // The limit object lives only in this block, so the later reads and listing are not
        // limited.
        const FileSizeLimit fullDisk(100);
        error = PrintToPdf([this] { FLearn->PrintBn(); }, pdf);
    }
    // The message names the method and the file, followed by the reason.
    EXPECT_TRUE(error.startsWith("TLearnForm.PrintBn: Cannot save " + pdf + ": "))
        << error.toStdString();
    EXPECT_EQ(readFile(pdf), "old pages");
    // No temporary or partial file, hidden or not, is left beside the old one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Roots.pdf"});
}

#include "LearnModeTest.moc"
