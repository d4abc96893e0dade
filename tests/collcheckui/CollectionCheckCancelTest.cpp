#include "SampleServices.h"
#include "TSampleSources.h"
#include "TSyntheticData.h"
#include "TestFolders.h"
#include "TestMain.h"

#include "collcheckui/TCollectionCheckForm.h"

#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The report window over the sample-data tool's synthetic set of 8,000 species, whose check
// takes long enough to be cancelled.
namespace {

class CollectionCheckCancelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString data = testHome() + QStringLiteral("/Synthetic8000/Data");
        QDir().mkpath(data + QStringLiteral("/Learn"));
        TSampleSources sources;
        sources.Load(QStringLiteral(VELLORA_SOURCE_DIR "/data"));
        TSyntheticData(sources).Write(data, 8000, 1);
        gServices = new TSampleServices;
        ASSERT_TRUE(gServices->Start(mdSearch, data));
    }

    static void TearDownTestSuite()
    {
        delete gServices;
        gServices = nullptr;
    }

    static inline TSampleServices* gServices = nullptr;
};

// Cancel, pressed while the check works, ends it: the window lists nothing and says why, and
// nothing is copied or saved.
TEST_F(CollectionCheckCancelTest, CancelStopsTheCheckAndTheReportSaysSo)
{
    TCollectionCheckForm form(nullptr);
    bool cancelled = false;
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        auto* progress = form.findChild<QProgressDialog*>("CheckProgress");
        if (!progress || cancelled)
            return;
        cancelled = true;
        const QList<QPushButton*> buttons = progress->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        buttons.front()->click();
    });
    press.start();
    form.Initialise(&gServices->FDefnServer, &gServices->FIniFiler, {});
    press.stop();
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(form.Findings().isEmpty());
    EXPECT_EQ(form.ReportTree->topLevelItemCount(), 0);
    EXPECT_TRUE(form.HeadingLbl->text().startsWith("The check was cancelled"))
        << form.HeadingLbl->text().toStdString();
    EXPECT_FALSE(form.CopyBn->isEnabled());
    EXPECT_FALSE(form.SaveBn->isEnabled());
}

} // namespace
