#include "../core/ReadOnlyDir.h"
#include "ExternalTools.h"
#include "FileSizeLimit.h"
#include "HelpTopics.h"
#include "Mnemonics.h"
#include "ModalScript.h"
#include "PrintToFile.h"
#include "RandomSpecies.h"
#include "TabOrder.h"
#include "TestFiles.h"
#include "ToolOutput.h"
#include "TreeFixture.h"
#include "core/EVelloraError.h"
#include "core/HelpContexts.h"
#include "core/TSpeciesList.h"
#include "data/TServer.h"
#include "keygen/TAcceptedStates.h"
#include "keygen/TGroupKey.h"
#include "keygen/TKeyBuilder.h"
#include "keyprint/TKeyPrintForm.h"
#include "shell/TContextHelp.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>
#include <random>

// The key to the tree fixture's species, whose records differ only in the cross-section: 3 for
// the wombat and the grey kangaroo, 5 for the red kangaroo and the quoll, 7 for the platypus.
// The drawings of states 3 and 5 are in the data.
namespace {

const QString cWombat = "Vombatus ursinus (common wombat)";
const QString cGrey = "Macropus giganteus (Eastern grey kangaroo)";
const QString cRed = "Macropus rufus (Red kangaroo)";
const QString cQuoll = "Dasyurus viverrinus (Eastern quoll)";
const QString cPlatypus = "Ornithorhynchus anatinus (Platypus)";

class KeyPrintFormTest : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        DrawState(dfXct, 3);
        DrawState(dfXct, 5);
        Open(mdLook);
    }
    void TearDown() override
    {
        FForm.reset();
        TreeFixture::TearDown();
    }

    void OpenDialog()
    {
        FForm = std::make_unique<TKeyPrintForm>(nullptr);
        FForm->Initialise(&FIniFiler, &FTree);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }

    // Adds count species of random hairs to the group: with fuzzy matching their key takes
    // seconds to build.
    void AddRandomSpecies(int count)
    {
        std::mt19937 random(20260101);
        TSpeciesList& group = *FTree.GetSpeciesList();
        for (int n = 0; n < count; ++n) {
            auto item = RandomSpecies(random, &FIniFiler, FTree.GetDefn(), 1000 + n);
            item->FLatin = QString("Species %1").arg(n);
            ASSERT_TRUE(group.Add(std::move(item)));
        }
    }

    // The key's output buttons, which wait until the whole key is written.
    QList<QPushButton*> Outputs() const
    {
        return {FForm->PrintBn, FForm->PreviewBn, FForm->PdfBn,
                FForm->RtfBn,   FForm->CopyBn,    FForm->HtmlBn};
    }

    // The lines the key view shows, from the top of its window (below the document's margin) to
    // the foot.
    QStringList ShownLines() const
    {
        QTextBrowser& view = *FForm->KeyView;
        const int last =
            view.cursorForPosition(QPoint(8, view.viewport()->height() - 1)).blockNumber();
        QStringList lines;
        for (QTextBlock block = view.cursorForPosition(QPoint(8, 6)).block();
             block.isValid() && block.blockNumber() <= last; block = block.next())
            lines << block.text();
        return lines;
    }

    bool WholeKeyShown() const
    {
        return QTest::qWaitFor([this] { return FForm->PdfBn->isEnabled(); }, 120000);
    }

    // The words of a key, however it was written, on one line.
    static QString Joined(const QStringList& lines) { return Words(lines).join(' '); }

    std::unique_ptr<TKeyPrintForm> FForm;
};

// Each species is reached by its own cross-section; the species no feature tells apart end
// together with the note, in the printed PDF, the saved RTF and the copy alike.
TEST_F(KeyPrintFormTest, EveryFormOfTheKeyLeadsEachSpeciesToItsLeaf)
{
    OpenDialog();
    ASSERT_TRUE(FForm->GroupRb->isChecked()) << "without a search the whole group is keyed";
    EXPECT_EQ(FForm->StatusLbl->text(), "5 species, 2 couplets");
    const QString pdf = FTemp.filePath("key.pdf");
    const QString rtf = FTemp.filePath("key.rtf");
    FForm->SavePdf(pdf);
    FForm->SaveRtf(rtf);
    QGuiApplication::clipboard()->clear();
    FForm->CopyBn->click();
    const QMimeData* copy = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->hasFormat("text/rtf"));

    const QString together = " (not told apart further)";
    // On paper each entry of the index also names its page.
    const auto key = [&](const QString& page) {
        return "Key to the 5 species of group Default (exact matching) 5 species, 2 couplets; "
               "a species is reached after 1.6 couplets on average and at most 2. "
               "3 leaves, 1 of one species; the largest holds 2. "
               "1a Cross-section: L3 or L7 \u2192 go to 2 "
               "1b Cross-section: L5 \u2192 " +
               cRed + ", " + cQuoll + together + " 2a Cross-section: L3 \u2192 " + cWombat + ", " +
               cGrey + together + " 2b Cross-section: L7 \u2192 " + cPlatypus + " Species " +
               cWombat + " 2a" + page + " " + cRed + " 1b" + page + " " + cGrey + " 2a" + page +
               " " + cQuoll + " 1b" + page + " " + cPlatypus + " 2b" + page +
               " A hair that may show the states of both leads of a couplet can be followed down "
               "either; where a state is not listed, the species in play have no record of it.";
    };
    // unrtf writes a character it has no letter for as "?"; the footer closes the printed page.
    EXPECT_EQ(Joined(PdfLines(pdf)), key(", page 1") + " Page 1");
    EXPECT_EQ(Joined(UnrtfLines(rtf)), key("").replace(u'\u2192', u'?'));
    EXPECT_TRUE(readFile(rtf).contains("\\u8594"));
    EXPECT_EQ(Joined(copy->text().split('\n')), key(""));
    EXPECT_TRUE(copy->html().contains("href=\"#c2\"")) << "the copy's links lead on";
    EXPECT_TRUE(copy->html().contains("name=\"c2\"")) << "to the couplet's anchor";
}

// The saved page opens in Chromium: every "go to" link and every entry of the index moves the
// page to an element that is there, following a species' own state from the first couplet
// reaches a leaf holding it, and the drawings decode.
TEST_F(KeyPrintFormTest, TheSavedHtmlIsFollowedToEachSpeciesInABrowser)
{
    if (Chromium().isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    OpenDialog();
    const QString html = FTemp.filePath("key.html");
    FForm->SaveHtml(html);
    // The page is walked by a script of a page beside it, which holds the key in a frame.
    const QString walker = FTemp.filePath("walk.html");
    writeFile(walker, R"(<!DOCTYPE html><html><body><pre id="out"></pre>
<iframe id="key" src="key.html"></iframe><script>
const out = [];
const frame = document.getElementById('key');
function target(doc) { return doc.querySelector(':target'); }
function follow(doc, link) {
  link.click();
  const to = target(doc);
  return to && to.id === link.hash.slice(1) ? to : null;
}
function walk(doc, state) {
  let couplet = doc.getElementById('c1');
  for (let step = 0; couplet && step < 20; ++step) {
    const lead = [...couplet.querySelectorAll('p.lead')].find(p => p.textContent.includes(state));
    if (!lead) return 'no lead for ' + state;
    const link = lead.querySelector('a');
    if (!link) return lead.querySelector('.leaf').textContent.replace(/\s+/g, ' ').trim();
    couplet = follow(doc, link);
  }
  return 'lost';
}
frame.onload = () => {
  const doc = frame.contentDocument;
  for (const state of ['L3', 'L5', 'L7']) out.push('walk ' + state + ': ' + walk(doc, state));
  for (const a of doc.querySelectorAll('li a')) {
    const to = follow(doc, a);
    out.push('index ' + a.textContent + ': ' + (to ? to.textContent : 'missing'));
  }
  const drawings = [...doc.images];
  out.push('drawings ' + drawings.length + ', decoded ' +
           drawings.filter(i => i.complete && i.naturalWidth > 0).length);
  document.getElementById('out').textContent = out.join('\n');
};
</script></body></html>)");
    const QString dom = BrowserDom(walker);
    static const QRegularExpression out("<pre id=\"out\">([^<]*)</pre>");
    const QStringList lines = out.match(dom).captured(1).split('\n');
    const QStringList expected = {
        "walk L3: " + cWombat + ", " + cGrey,
        "walk L5: " + cRed + ", " + cQuoll,
        "walk L7: " + cPlatypus,
        "index " + cWombat + ": " + cWombat,
        "index " + cRed + ": " + cRed,
        "index " + cGrey + ": " + cGrey,
        "index " + cQuoll + ": " + cQuoll,
        "index " + cPlatypus + ": " + cPlatypus,
        // States 3 and 5 have drawings: 3 in both couplets, 5 in the first.
        "drawings 3, decoded 3",
    };
    EXPECT_EQ(lines, expected) << dom.toStdString();
}

// With a search that leaves some species the key starts with those, and the choice of the
// whole group builds it again.
TEST_F(KeyPrintFormTest, TheSpeciesTheSearchLeavesAreKeyedFirst)
{
    SetCrossSection(5);
    OpenDialog();
    EXPECT_TRUE(FForm->InPlayRb->isChecked());
    EXPECT_EQ(FForm->InPlayRb->text(), "Only the species the &search leaves (2)");
    EXPECT_EQ(FForm->StatusLbl->text(), "2 species, 0 couplets");
    EXPECT_EQ(FForm->Document().toPlainText().split('\n').value(2),
              cRed + ", " + cQuoll + " (not told apart further)");
    FForm->GroupRb->click();
    EXPECT_EQ(FForm->StatusLbl->text(), "5 species, 2 couplets");
}

// The matching starts as the search's and may be changed in the dialog, which keys the same
// species again; under the title the key counts its leaves, those of one species and the
// largest, as the key built beside it has them.
TEST_F(KeyPrintFormTest, TheMatchingIsChosenInTheDialogAndTheLeavesAreCounted)
{
    FIniFiler.FExactMatch = 0;
    OpenDialog();
    EXPECT_TRUE(FForm->FuzzyRb->isChecked());
    EXPECT_FALSE(FForm->ExactRb->isChecked());
    std::vector<const TSpeciesItem*> species;
    for (const auto& item : FTree.GetSpeciesList()->Items())
        species.push_back(item.get());
    for (const bool fuzzy : {true, false}) {
        SCOPED_TRACE(fuzzy ? "fuzzy" : "exact");
        (fuzzy ? FForm->FuzzyRb : FForm->ExactRb)->click();
        const QStringList lines = FForm->Document().toPlainText().split('\n');
        EXPECT_TRUE(lines.value(0).endsWith(fuzzy ? "(fuzzy matching)" : "(exact matching)"))
            << lines.value(0).toStdString();
        const TDichotomousKey::TLeaves leaves =
            TKeyBuilder::Build(TAcceptedStates(species, fuzzy, FIniFiler.FLocStateMap)).Leaves();
        EXPECT_TRUE(lines.value(1).contains(QString("%1 leaves, %2 of one species; the largest "
                                                    "holds %3.")
                                                .arg(leaves.FCount)
                                                .arg(leaves.FSingle)
                                                .arg(leaves.FLargest)))
            << lines.value(1).toStdString();
    }
    EXPECT_EQ(FIniFiler.FExactMatch, 0) << "the search's own matching is left as it was";
    // With VELLORA_SHOTS set to a folder, the dialog is saved there as a picture.
    if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty())
        FForm->grab().save(
            QStringLiteral("%1/keyprintform-x%2.png").arg(shots).arg(FForm->devicePixelRatio()));
}

// Each button asks for its file, the export folder and the key's title offered, and writes
// its kind there; Print goes through the print dialog, here to a PDF file.
TEST_F(KeyPrintFormTest, EachButtonWritesItsKindOfFile)
{
    OpenDialog();
    const QString title = "Key to the 5 species of group Default (exact matching)";
    const struct
    {
        QPushButton* button;
        const char* file;
        QByteArray start;
    } cases[] = {
        {FForm->PdfBn, "a.pdf", "%PDF-"},
        {FForm->RtfBn, "a.rtf", "{\\rtf1"},
        {FForm->HtmlBn, "a.html", "<!DOCTYPE html>"},
        {FForm->PrintBn, "printed.pdf", "%PDF-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QDir(FIniFiler.GetExportDir()).filePath(c.file);
        QString offered;
        ModalScript user([&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                offered = files->selectedFiles().value(0);
                // Typed, as selectFile leaves the name the user is typing alone.
                files->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
                QMetaObject::invokeMethod(files, "accept");
            } else if (auto* print = qobject_cast<QPrintDialog*>(dialog)) {
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(path);
                print->done(QDialog::Accepted);
            } else {
                dialog->reject();
            }
        });
        c.button->click();
        EXPECT_EQ(user.FSeen.size(), 1) << user.FSeen.join(' ').toStdString();
        if (c.button != FForm->PrintBn) {
            EXPECT_EQ(
                offered,
                QDir(FIniFiler.GetExportDir()).filePath(title + '.' + QFileInfo(path).suffix()));
        }
        EXPECT_TRUE(readFile(path).startsWith(c.start));
    }
    const QString printed = QDir(FIniFiler.GetExportDir()).filePath("printed.pdf");
    EXPECT_TRUE(Joined(PdfLines(printed)).startsWith(title + " 5 species, 2 couplets"));

    // A long path saved to is said in full in the tooltip and leaves the dialog's width alone.
    const int width = FForm->width();
    const QString longName = QString(200, u'k') + ".html";
    ModalScript user([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->findChild<QLineEdit*>("fileNameEdit")->setText(longName);
        QMetaObject::invokeMethod(files, "accept");
    });
    FForm->HtmlBn->click();
    QApplication::processEvents();
    EXPECT_TRUE(FForm->StatusLbl->toolTip().endsWith(longName));
    EXPECT_EQ(FForm->width(), width);
    EXPECT_LE(FForm->sizeHint().width(), width);
}

// On small paper the key runs over several pages, and each entry of the index names the page
// where its lead is printed.
TEST_F(KeyPrintFormTest, TheIndexNamesThePagesOfThePrintedLeads)
{
    OpenDialog();
    const QString pdf = FTemp.filePath("small.pdf");
    ModalScript user([&](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print) {
            dialog->reject();
            return;
        }
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        print->printer()->setPageSize(QPageSize(QSizeF(90, 60), QPageSize::Millimeter));
        print->printer()->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        print->done(QDialog::Accepted);
    });
    FForm->PrintBn->click();
    ASSERT_EQ(user.FSeen, QStringList{"QPrintDialog"});
    const int pages = PdfPages(pdf);
    ASSERT_GT(pages, 2);
    const QString whole = Joined(PdfLines(pdf));
    int last = 0;
    for (const QString tag : {"1b", "2a", "2b"}) {
        int page = 0;
        for (int p = 1; p <= pages && page == 0; ++p)
            if (Joined(PdfLines(pdf, p)).contains(tag + " Cross-section"))
                page = p;
        EXPECT_TRUE(whole.contains(QString("%1, page %2").arg(tag).arg(page)))
            << tag.toStdString() << " " << page << " " << whole.toStdString();
        last = std::max(last, page);
    }
    EXPECT_GT(last, 1) << "the leads do not all stand on the first page";
}

// The preview, titled for the key, shows the key's page. With VELLORA_SHOTS set to a folder, the
// dialog and the preview are saved there as pictures.
TEST_F(KeyPrintFormTest, ThePreviewShowsTheKeyPage)
{
    OpenDialog();
    const QString shots = qEnvironmentVariable("VELLORA_SHOTS");
    const QString scale = QString::number(FForm->devicePixelRatio());
    if (!shots.isEmpty())
        FForm->grab().save(shots + "/keyprint-dialog-x" + scale + ".png");
    const TPreviewSeen seen =
        PreviewOf([this] { FForm->PreviewBn->click(); },
                  [&](QPrintPreviewDialog* preview) {
                      if (!shots.isEmpty())
                          preview->grab().save(shots + "/keyprint-preview-x" + scale + ".png");
                  });
    EXPECT_EQ(seen.Pages, 1);
    EXPECT_EQ(seen.Title, "Key preview - Key to the 5 species of group Default (exact matching)");
}

// A key that cannot be written leaves the file that was there as it was, and nothing beside it.
TEST_F(KeyPrintFormTest, AFailedSaveKeepsTheOldFile)
{
    OpenDialog();
    using Save = void (TKeyPrintForm::*)(const QString&) const;
    const struct
    {
        const char* name;
        Save save;
    } saves[] = {{"key.pdf", &TKeyPrintForm::SavePdf},
                 {"key.rtf", &TKeyPrintForm::SaveRtf},
                 {"key.html", &TKeyPrintForm::SaveHtml}};
    const QString folder = FTemp.filePath("keys");
    for (const auto& s : saves) {
        SCOPED_TRACE(s.name);
        const QString file = folder + '/' + s.name;
        writeFile(file, "old key");
        {
            const FileSizeLimit fullDisk(100);
            EXPECT_THROW(((*FForm).*s.save)(file), EVelloraError) << "full disk";
        }
        {
            const ReadOnlyDir locked(folder);
            if (locked.isReadOnly()) {
                EXPECT_THROW(((*FForm).*s.save)(file), EVelloraError) << "read-only folder";
            }
        }
        EXPECT_EQ(readFile(file), "old key");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{s.name});
        QFile::remove(file);
    }
}

// A key that takes a while shows its progress. Escape (or Cancel) stops the build and leaves no
// key and no choice taken; the dialog stays, and a choice then builds the whole key, the same
// as the builder makes it.
TEST_F(KeyPrintFormTest, ALongBuildShowsProgressAndCancelLeavesNoKey)
{
    WriteProgramHelp({cHelpContent, cHelpPrint, cHelpPrintKey});
    const TContextHelp contextHelp(nullptr);
    AddRandomSpecies(10000);
    FIniFiler.FExactMatch = 0;
    QList<int> values;
    bool cancel = true;
    ModalScript user([&](QDialog* dialog) {
        auto* progress = qobject_cast<QProgressDialog*>(dialog);
        if (!progress) {
            dialog->reject();
            return;
        }
        EXPECT_EQ(progress->objectName(), "KeyProgress");
        ExpectHelpOnKey(progress->findChild<QPushButton*>(), Qt::Key_F1, cHelpPrintKey);
        if (!cancel)
            return;
        // Cancelled once the bar has moved on from where it showed.
        QObject::connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                         progress, [&values, progress](int value) {
                             values << value;
                             if (values.size() == 2)
                                 QTest::keyClick(progress, Qt::Key_Escape);
                         });
    });
    OpenDialog();
    EXPECT_EQ(user.FSeen, QStringList{"QProgressDialog"});
    ASSERT_EQ(values.size(), 2);
    EXPECT_LT(values[0], values[1]);
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_FALSE(FForm->GroupRb->isChecked());
    EXPECT_FALSE(FForm->InPlayRb->isChecked());
    EXPECT_TRUE(FForm->Document().isEmpty());
    EXPECT_EQ(FForm->StatusLbl->text(), "The key was not built: choose the species to key.");
    for (QPushButton* button : {FForm->PrintBn, FForm->PreviewBn, FForm->PdfBn, FForm->RtfBn,
                                FForm->CopyBn, FForm->HtmlBn})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();

    cancel = false;
    FForm->GroupRb->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return FForm->PdfBn->isEnabled(); }, 120000));
    EXPECT_EQ(user.FSeen.size(), 2);
    std::vector<const TSpeciesItem*> species;
    for (const auto& item : FTree.GetSpeciesList()->Items())
        species.push_back(item.get());
    const TDichotomousKey key =
        TKeyBuilder::Build(TAcceptedStates(species, true, FIniFiler.FLocStateMap));
    EXPECT_EQ(FForm->StatusLbl->text(),
              QString("10005 species, %1 couplets").arg(key.FCouplets.size()));
    EXPECT_TRUE(FForm->PdfBn->isEnabled());
}

// A long key shows its first page as soon as it is built, the rest written while the dialog
// answers its events. The page shown then is the whole key's, and a view the user scrolled stays
// on the same lines when the whole key takes its place; the whole key is the one written at once.
TEST_F(KeyPrintFormTest, ALongKeyShowsItsFirstPageAtOnceAndIsWrittenWhole)
{
    AddRandomSpecies(10000);
    OpenDialog();
    EXPECT_TRUE(FForm->CancelBn->isVisible());
    EXPECT_TRUE(FForm->StatusLbl->text().startsWith("Writing the key"));
    for (QPushButton* button : Outputs())
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    QScrollBar& scroll = *FForm->KeyView->verticalScrollBar();
    const QStringList first = ShownLines();
    ASSERT_GT(first.size(), 10);
    const int down = 20 * FForm->KeyView->fontMetrics().height();
    ASSERT_GT(scroll.maximum(), down);
    scroll.setValue(down);
    const QStringList further = ShownLines();
    ASSERT_NE(further, first);
    ASSERT_TRUE(QTest::qWaitFor([this] { return FForm->StatusLbl->text().endsWith("% done"); }))
        << "the rest is written a slice at a time, with the window's events between";

    ASSERT_TRUE(WholeKeyShown());
    EXPECT_FALSE(FForm->CancelBn->isVisible());
    EXPECT_EQ(scroll.value(), down);
    EXPECT_EQ(ShownLines(), further);
    scroll.setValue(0);
    EXPECT_EQ(ShownLines(), first);
    FForm->KeyView->viewport()->grab().save("/tmp/kd-after.png");
    const std::unique_ptr<TGroupKey> key = TGroupKey::Make(
        FTree.GetServer()->Session(), *FTree.GetDefn(), *FTree.GetSpeciesList(), false, false, {});
    QTextDocument whole;
    key->Write(whole);
    EXPECT_EQ(FForm->Document().toPlainText(), whole.toPlainText());
    EXPECT_EQ(FForm->StatusLbl->text(),
              QString("10005 species, %1 couplets").arg(key->CoupletCount()));
}

struct CancelCase
{
    const char* name;
    bool keyBefore;
    bool escape;
};

class KeyWritingCancelTest : public KeyPrintFormTest,
                             public ::testing::WithParamInterface<CancelCase>
{
};

// Cancel, or Escape, while a long key is written leaves the dialog open with the key shown
// before and its choices, or with no key and no choice taken when there was none; nothing of the
// new key stays, and a choice then builds it whole.
TEST_P(KeyWritingCancelTest, GoesBackToTheKeyBefore)
{
    const CancelCase& c = GetParam();
    QString before;
    if (c.keyBefore) {
        OpenDialog();
        before = FForm->Document().toHtml();
    }
    AddRandomSpecies(10000);
    if (c.keyBefore)
        FForm->FuzzyRb->click();
    else
        OpenDialog();
    ASSERT_TRUE(QTest::qWaitFor([this] { return FForm->StatusLbl->text().endsWith("% done"); }));
    if (c.escape)
        QTest::keyClick(FForm->KeyView, Qt::Key_Escape);
    else
        FForm->CancelBn->click();
    QApplication::processEvents();

    EXPECT_TRUE(FForm->isVisible());
    EXPECT_FALSE(FForm->CancelBn->isVisible());
    if (c.keyBefore)
        EXPECT_EQ(FForm->Document().toHtml(), before);
    else
        EXPECT_TRUE(FForm->Document().isEmpty());
    EXPECT_EQ(FForm->GroupRb->isChecked(), c.keyBefore);
    EXPECT_FALSE(FForm->InPlayRb->isChecked());
    EXPECT_TRUE(FForm->ExactRb->isChecked());
    EXPECT_EQ(FForm->StatusLbl->text(),
              c.keyBefore ? QString("5 species, 2 couplets")
                          : QString("The key was not built: choose the species to key."));
    for (QPushButton* button : Outputs())
        EXPECT_EQ(button->isEnabled(), c.keyBefore) << button->objectName().toStdString();

    // A choice made while a key is written stops it for the new one.
    FForm->GroupRb->click();
    FForm->FuzzyRb->click();
    ASSERT_TRUE(WholeKeyShown());
    EXPECT_TRUE(FForm->Document().toPlainText().startsWith(
        "Key to the 10005 species of group Default (fuzzy matching)"));
}

INSTANTIATE_TEST_SUITE_P(Writing, KeyWritingCancelTest,
                         ::testing::Values(CancelCase{"KeyBeforeCancel", true, false},
                                           CancelCase{"NoKeyBeforeEscape", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyPrintFormTest, KeyboardWalksTheDialogAndEnterEscapeAndF1Answer)
{
    WriteProgramHelp({cHelpContent, cHelpPrint, cHelpPrintKey});
    const TContextHelp contextHelp(nullptr);
    OpenDialog();
    FForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    FForm->GroupRb->setFocus();
    // The two choices are one stop, as radio buttons are.
    ExpectTabOrder(FForm.get(), {FForm->GroupRb, FForm->ExactRb, FForm->KeyView, FForm->HelpBn,
                                 FForm->PrintBn, FForm->PreviewBn, FForm->PdfBn, FForm->RtfBn,
                                 FForm->CopyBn, FForm->HtmlBn, FForm->CloseBn, FForm->GroupRb});
    for (QWidget* control :
         QList<QWidget*>{FForm->KeyView, FForm->GroupRb, FForm->ExactRb, FForm->PdfBn})
        ExpectHelpOnKey(control, Qt::Key_F1, cHelpPrintKey);
    ExpectHelpOnKey(FForm->KeyView, Qt::AltModifier | Qt::Key_H, cHelpPrintKey);
    EXPECT_EQ(ButtonsWithoutMnemonic(FForm.get()), QStringList());
    QTest::keyClick(FForm.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return FForm->InPlayRb->isChecked(); }, 1000));
    // The build's progress window took the focus for a moment.
    FForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    QTest::keyClick(FForm.get(), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return FForm->FuzzyRb->isChecked(); }, 1000));

    // Enter closes the dialog from the choice and from the key itself, Escape from anywhere.
    const struct
    {
        QWidget* control;
        Qt::Key key;
        int result;
    } closes[] = {{FForm->GroupRb, Qt::Key_Return, QDialog::Accepted},
                  {FForm->FuzzyRb, Qt::Key_Return, QDialog::Accepted},
                  {FForm->KeyView, Qt::Key_Return, QDialog::Accepted},
                  {FForm->KeyView, Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& c : closes) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        FForm->setResult(-1);
        FForm->show();
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
        c.control->setFocus();
        QTest::keyClick(c.control, c.key);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !FForm->isVisible(); }, 1000));
        EXPECT_EQ(FForm->result(), c.result);
    }
}

} // namespace
