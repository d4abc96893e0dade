/*
 * Checks the help files installed in the program folder. Each topic the program opens must have an
 * anchor named by its number in its own file, and every link inside a help file must land on an
 * anchor of that same file. The tests also check that the help window scrolls to the topic it is
 * asked for, that the manual looks like a PDF of several pages, and that the readme names only
 * files that exist. The anchors and links come from ReadDocumentLinks and ResolveLink.
 */
#include "DocumentLinks.h"
#include "TestFolders.h"
#include "core/HelpContexts.h"
#include "core/Vocabulary.h"
#include "platform/THelpViewer.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
QString programDir()
{
    // VELLORA_BINARY_DIR is fixed at build time, so the tests read the files as the build lays
    // them out.
    return QString(VELLORA_BINARY_DIR) + "/medium/vellora";
}

// Every help topic the program opens, with the file it opens it in.
struct HelpTopic
{
    const char* file;
    int context;
};

// Each entry becomes one case of HelpTopicTest. Only cHelpTutorial lives in tutorial.hlp.
const HelpTopic cTopics[] = {
    {"vellora.hlp", cHelpContent},       {"vellora.hlp", cHelpLook},
    {"vellora.hlp", cHelpSearch},        {"vellora.hlp", cHelpGroups},
    {"vellora.hlp", cHelpLearn},         {"vellora.hlp", cHelpGlobalDlg},
    {"vellora.hlp", cHelpSpeciesGroups}, {"vellora.hlp", cHelpConditions},
    {"vellora.hlp", cHelpInstall},       {"vellora.hlp", cHelpContact},
    {"vellora.hlp", cHelpImport},        {"vellora.hlp", cHelpPrint},
    {"vellora.hlp", cHelpAcknowledge},   {"vellora.hlp", cHelpTwain},
    {"vellora.hlp", cHelpPrintKey},      {"vellora.hlp", cHelpEditTwain},
    {"vellora.hlp", cHelpCapTwain},      {"vellora.hlp", cHelpDifferences},
    {"vellora.hlp", cHelpPictures},      {"vellora.hlp", cHelpBestNext},
    {"vellora.hlp", cHelpShowExcluded},  {"vellora.hlp", cHelpTolerance},
    {"vellora.hlp", cHelpKeyTool},       {"vellora.hlp", cHelpTwainMenu},
    {"vellora.hlp", cHelpSurvey},        {"vellora.hlp", cHelpMeasuring},
    {"vellora.hlp", cHelpCalibrate},     {"tutorial.hlp", cHelpTutorial},
    {"vellora.hlp", cHelpSpeciesEditor}, {"vellora.hlp", cHelpExportSpecies},
    {"vellora.hlp", cHelpPrivateCopy},   {"vellora.hlp", cHelpCheckCollection},
    {"vellora.hlp", cHelpPublishWeb},
    {"vellora.hlp", cHelpImportTable},   {"vellora.hlp", cHelpExportTable},
    {"vellora.hlp", cHelpImportSdd},
};
} // namespace

class HelpTopicTest : public ::testing::TestWithParam<HelpTopic>
{
};

TEST_P(HelpTopicTest, HelpFileHasTheTopicsAnchor)
{
    const QString file = programDir() + "/" + GetParam().file;
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // The anchor expected is the topic number written in decimal, so a context of 12 must match an
    // anchor named "12".
    EXPECT_TRUE(ReadDocumentLinks(file).anchors.contains(QString::number(GetParam().context)));
}

// Cases are named after the context number, so a failure shows the topic. GoogleTest rejects two
// cases with the same name, so two topics sharing a number would stop the suite.
INSTANTIATE_TEST_SUITE_P(ProgramTopics, HelpTopicTest, ::testing::ValuesIn(cTopics),
                         [](const auto& info) { return std::to_string(info.param.context); });

TEST(HelpDocuments, LinksInsideEachHelpFileReachItsOwnAnchors)
{
    for (const char* name : {"vellora.hlp", "tutorial.hlp"}) {
        const QString file = programDir() + "/" + name;
        const TDocumentLinks links = ReadDocumentLinks(file);
        // An empty title counts as a fault for either file.
        EXPECT_FALSE(links.title.isEmpty()) << name;
        for (const QString& href : links.hrefs) {
            SCOPED_TRACE(std::string(name) + " -> " + href.toStdString());
            const TLinkTarget target = ResolveLink(file, href);
            // Any link to another file fails here, and so does a mailto: or web link, whose target
            // file is empty.
            EXPECT_EQ(target.file, QFileInfo(file).absoluteFilePath()) << "leaves the file";
            EXPECT_TRUE(links.anchors.contains(target.fragment));
        }
    }
}

// The help window reads the file as HTML and moves to the topic: a topic near the end of the
// file must scroll the view down, the first topic must not.
TEST(HelpDocuments, HelpWindowOpensEachFileAtItsTopic)
{
    const QString file = programDir() + "/vellora.hlp";
    // cHelpAcknowledge is used as a topic far enough down that the view must scroll. A scroll
    // value above 0 shows the move happened.
    THelpViewer* viewer = THelpViewer::ShowTopic(file, cHelpAcknowledge, nullptr);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    QTextBrowser* browser = viewer->browser();
    EXPECT_EQ(viewer->windowTitle(), "Vellora Help");
    const int atEnd = browser->verticalScrollBar()->value();
    EXPECT_GT(atEnd, 0);
    // Asking again for the same file returns the window already open, and moving to cHelpContent
    // must scroll it back up.
    EXPECT_EQ(THelpViewer::ShowTopic(file, cHelpContent, nullptr), viewer);
    EXPECT_LT(browser->verticalScrollBar()->value(), atEnd);
    viewer->close();
}

TEST(HelpDocuments, ManualIsAPrintedPdfOfSeveralPages)
{
    QFile pdf(programDir() + "/manual.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // trimmed() lets the file end with a newline after the %%EOF marker.
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // Only "/Type /Page" followed by a newline, a carriage return, a space or a slash is counted.
    // This leaves out "/Type /Pages", the page tree node, so the sum counts page objects only.
    const int pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                      bytes.count("/Type /Page ") + bytes.count("/Type /Page/");
    EXPECT_GE(pages, 6);
}

TEST(HelpDocuments, ReadmeNamesOnlyFilesThatAreThere)
{
    const QString readme = ReadText(programDir() + "/readme.txt");
    ASSERT_FALSE(readme.isEmpty());
    // Data and User are folders; QFileInfo::exists accepts folders as well as files.
    for (const char* name : {"vellora.hlp", "tutorial.hlp", "manual.pdf", "Data", "User"}) {
        EXPECT_TRUE(readme.contains(name)) << name;
        EXPECT_TRUE(QFileInfo::exists(programDir() + "/" + name)) << name;
    }
}
