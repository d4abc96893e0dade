#include "FailedPrint.h"
#include "HelpTopics.h"
#include "Mnemonics.h"
#include "ModalScript.h"
#include "PrintToFile.h"
#include "ToolOutput.h"
#include "TreeFixture.h"

#include "TabOrder.h"
#include "core/HelpContexts.h"
#include "platform/TRtfReader.h"
#include "shell/TContextHelp.h"
#include "treesrc/TDifferencesForm.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

// The differences dialog's table copied and printed, on the tree fixture's species: the
// cross-section states 3 and 5 have drawings, state 7 (the platypus) has none.
namespace {

class DifferencesFormTest : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        DrawState(dfXct, 3);
        DrawState(dfXct, 5);
        Open(mdLook);
        FIniFiler.SetSelectLevelId(0);
        FForm = std::make_unique<TDifferencesForm>(nullptr);
        FForm->Initialise(&FIniFiler, &FTree);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        FForm.reset();
        TreeFixture::TearDown();
    }

    void Compare(const QList<int>& ids)
    {
        for (int id : ids)
            ASSERT_TRUE(FForm->Tick(id, true)) << id;
    }

    // Prints through the Print button to a PDF file; the text of any error box shown after.
    QString PrintTo(const QString& pdf)
    {
        return PrintToPdf([this] { FForm->PrintBn->click(); }, pdf);
    }

    // The pictures of the HTML on the clipboard, decoded from their data addresses.
    static QList<QImage> HtmlPictures(const QString& html)
    {
        static const QRegularExpression data(
            QStringLiteral("src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\""));
        QList<QImage> pictures;
        for (auto match = data.globalMatch(html); match.hasNext();)
            pictures << QImage::fromData(
                QByteArray::fromBase64(match.next().captured(1).toLatin1()), "PNG");
        return pictures;
    }

    // A document's words on one line, without the marks of its pictures.
    static QString Text(const QTextDocument& document)
    {
        return Words(document.toPlainText().remove(QChar::ObjectReplacementCharacter).split(u'\n'))
            .join(' ');
    }

    std::unique_ptr<TDifferencesForm> FForm;
};

// Each flavour carries the same table; the drawings travel in the rich text and the HTML, a
// state without a drawing adds none and species that do not differ give no table at all.
TEST_F(DifferencesFormTest, TheCopyHoldsTheTableInThreeFormsWithTheDrawings)
{
    const struct
    {
        QList<int> ids;
        QString row; // the table's row of the cross-section, as plain text words
        int pictures;
    } cases[] = {
        {{1, 2}, "Cross-section L3 L5", 2},
        {{2, 5}, "Cross-section L5 L7", 1},
        {{1, 3}, "Their records do not differ in any feature.", 0},
        {{4, 1, 5}, "Cross-section L5 L3 L7", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ids.first() << ", " << c.ids.at(1));
        for (int id : FForm->Chosen())
            FForm->Tick(id, false);
        Compare(c.ids);
        QGuiApplication::clipboard()->clear();
        FForm->CopyBn->click();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);

        const QString plain = data->text();
        EXPECT_FALSE(plain.contains(QChar::ObjectReplacementCharacter));
        EXPECT_TRUE(Words(plain.split(u'\n')).join(' ').contains(c.row)) << plain.toStdString();
        QTextDocument fromRtf;
        TRtfReader::Read(data->data("text/rtf"), fromRtf);
        EXPECT_EQ(Text(fromRtf), Words(plain.split(u'\n')).join(' '));
        EXPECT_EQ(data->data("application/rtf"), data->data("text/rtf"));
        EXPECT_EQ(int(data->data("text/rtf").count("\\pngblip")), c.pictures);

        const QList<QImage> pictures = HtmlPictures(data->html());
        EXPECT_EQ(pictures.size(), c.pictures);
        for (const QImage& picture : pictures)
            EXPECT_EQ(picture.size(), QSize(70, 56));
        QTextDocument fromHtml;
        fromHtml.setHtml(data->html());
        EXPECT_EQ(Text(fromHtml), Words(plain.split(u'\n')).join(' '));
    }
}

// The printed table names the species over their columns and shows both drawings, then how to
// tell each apart, with the page number below.
TEST_F(DifferencesFormTest, ThePrintedTableShowsTheSpeciesTheFeatureAndTheDrawings)
{
    Compare({1, 2});
    const QString pdf = FTemp.filePath("differences.pdf");
    EXPECT_EQ(PrintTo(pdf), QString());
    // pdftotext gives the printed "ff" back as the one ligature glyph it was drawn with.
    const QString text = Words(PdfLines(pdf)).join(' ').normalized(QString::NormalizationForm_KC);
    EXPECT_EQ(text, "Differences between 2 species Feature Vombatus ursinus Macropus rufus "
                    "Cross-section L3 L5 How to tell each from the rest of the group "
                    "Vombatus ursinus Told apart from all but 1 other species by: "
                    "Cross-section: L3. These are the fewest features that do. Not told apart "
                    "from: Macropus giganteus (Eastern grey kangaroo) by any feature recorded. "
                    "Macropus rufus Told apart from all but 1 other species by: Cross-section: "
                    "L5. These are the fewest features that do. Not told apart from: Dasyurus "
                    "viverrinus (Eastern quoll) by any feature recorded. Page 1");
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(PdfImages(pdf), 2);
    EXPECT_TRUE(FForm->isVisible());
}

// A PDF file that cannot be written whole is reported, the file there before is kept, and the
// dialog stays; so does a file whose folder is missing.
TEST_F(DifferencesFormTest, APrintThatCannotBeWrittenIsReportedAndKeepsTheOldFile)
{
    Compare({1, 2});
    ExpectPrintsReplaceTheOldFileWholeOrNotAtAll(
        FTemp.filePath("printed"), "TPrintExpForm.Print", "Differences between 2 species",
        [this](const QString& pdf) { return PrintTo(pdf); });
    const QString missing = FTemp.filePath("missing/differences.pdf");
    const QString error = PrintTo(missing);
    EXPECT_TRUE(error.startsWith("TDifferencesForm.Print\r\nTPrintExpForm.Print: Cannot save " +
                                 missing + ": "))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(FForm->isVisible());
}

// Copy and Print wait for two species; then Tab walks every control, Alt and the underlined
// letter works each button, Enter closes from the find box and Escape cancels.
TEST_F(DifferencesFormTest, KeyboardReachesCopyAndPrintOnceThereIsATable)
{
    Compare({1});
    EXPECT_FALSE(FForm->CopyBn->isEnabled());
    EXPECT_FALSE(FForm->PrintBn->isEnabled());
    Compare({2});
    EXPECT_TRUE(FForm->CopyBn->isEnabled());
    EXPECT_TRUE(FForm->PrintBn->isEnabled());
    EXPECT_EQ(ButtonsWithoutMnemonic(FForm.get()), QStringList());

    FForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    FForm->FindEd->setFocus();
    const QList<QWidget*> order = {FForm->FindEd,  FForm->SpeciesList, FForm->TableView,
                                   FForm->HelpBn,  FForm->CopyBn,      FForm->PrintBn,
                                   FForm->CloseBn, FForm->FindEd};
    ExpectTabOrder(FForm.get(), order);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(FForm.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::clipboard()->text().contains("Macropus rufus"); }, 1000));
    {
        ModalScript user([](QDialog* dialog) { dialog->reject(); });
        QTest::keyClick(FForm.get(), Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&user] { return !user.FSeen.isEmpty(); }, 1000));
        EXPECT_EQ(user.FSeen, QStringList{"QPrintDialog"});
    }

    QTest::keyClick(FForm->FindEd, Qt::Key_Return);
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_EQ(FForm->result(), QDialog::Accepted);
    FForm->show();
    QTest::keyClick(FForm->SpeciesList, Qt::Key_Escape);
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_EQ(FForm->result(), QDialog::Rejected);
}

// Once the search has narrowed the group to two to five species, they head the list and start
// ticked, the selected one first, so the table shows at once; without a search only the
// selected species is ticked.
TEST_F(DifferencesFormTest, TheSpeciesTheSearchLeavesStartTickedAndHeadTheList)
{
    const struct
    {
        int crossSection;
        int selected;
        std::vector<int> chosen;
        QStringList first;
    } cases[] = {
        {3, 3, {3, 1}, {"Macropus giganteus", "Vombatus ursinus", "Dasyurus viverrinus"}},
        {5, 0, {2, 4}, {"Dasyurus viverrinus", "Macropus rufus", "Macropus giganteus"}},
        {0, 4, {4}, {"Dasyurus viverrinus", "Macropus giganteus", "Macropus rufus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossSection);
        SetCrossSection(c.crossSection);
        FIniFiler.SetSelectLevelId(c.selected ? SpeciesLevelId(c.selected) : 0);
        TDifferencesForm form(nullptr);
        form.Initialise(&FIniFiler, &FTree);
        EXPECT_EQ(form.Chosen(), c.chosen);
        QStringList first;
        for (int row = 0; row < 3; ++row)
            first << form.SpeciesList->item(row)->text();
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(form.CopyBn->isEnabled(), c.chosen.size() >= 2);
    }
}

// Under the table each chosen species is told from the whole group, also the species the
// table leaves out, and the copy carries it.
TEST_F(DifferencesFormTest, UnderTheTableEachSpeciesIsToldFromTheRestOfTheGroup)
{
    const QString fewest = ". These are the fewest features that do.";
    Compare({5, 1});
    const QString expected = "How to tell each from the rest of the group "
                             "Ornithorhynchus anatinus Told apart from every other species by: "
                             "Cross-section: L7" +
                             fewest +
                             " Vombatus ursinus Told apart from all but 1 other species by: "
                             "Cross-section: L3" +
                             fewest +
                             " Not told apart from: Macropus giganteus (Eastern grey kangaroo) by "
                             "any feature recorded.";
    EXPECT_TRUE(Text(*FForm->TableView->document()).endsWith(expected))
        << Text(*FForm->TableView->document()).toStdString();
    FForm->CopyBn->click();
    EXPECT_TRUE(
        Words(QGuiApplication::clipboard()->text().split(u'\n')).join(' ').endsWith(expected));
    // One species ticked is told apart as well, and in fuzzy matching the same way here.
    FIniFiler.FExactMatch = 0;
    FForm->Tick(1, false);
    EXPECT_TRUE(Text(*FForm->TableView->document())
                    .endsWith("Ornithorhynchus anatinus Told apart from every other species by: "
                              "Cross-section: L7" +
                              fewest));
}

// F1 wherever the keyboard is, as the program answers it, and Alt+H for the Help button open
// the help at the window's own topic; the dialog stays up.
TEST_F(DifferencesFormTest, F1AndAltHOpenTheDifferencesTopic)
{
    WriteProgramHelp({cHelpContent, cHelpLook, cHelpDifferences, cHelpSearch, cHelpPrint});
    const TContextHelp contextHelp(nullptr);
    Compare({1, 2});
    const struct
    {
        QWidget* control;
        QKeyCombination key;
    } cases[] = {
        {FForm->FindEd, Qt::Key_F1},
        {FForm->SpeciesList, Qt::Key_F1},
        {FForm->TableView, Qt::Key_F1},
        {FForm->PrintBn, Qt::Key_F1},
        {FForm->SpeciesList, Qt::AltModifier | Qt::Key_H},
    };
    for (const auto& c : cases)
        ExpectHelpOnKey(c.control, c.key, cHelpDifferences);
}

} // namespace
