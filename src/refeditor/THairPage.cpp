/*
 * Edits a species' hair features as a list beside a stack of pages kept in step: one TStateChooser
 * for each picture feature, in PictureFeatures order, then a last page that holds the diameter and
 * length choosers. Load and Store copy each feature's usual state and variations between the
 * record and those widgets. ShowProblem turns the list to the page of a faulty feature and gives
 * the focus to the right control.
 */
#include "THairPage.h"

#include "TMeasureChooser.h"
#include "TStateChooser.h"
#include "data/TSearchDefnServer.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "refdata/TRecordProblem.h"
#include "refdata/TSpeciesRecord.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

THairPage::THairPage(TIniFiler* iniFiler, TSearchDefnServer* searchDefnServer, QWidget* parent)
    : TEditPage(parent)
{
    setObjectName("HairPage");
    FeatureLb = new QListWidget(this);
    FeatureLb->setObjectName("FeatureLb");
    FeatureLb->setAccessibleName(tr("Feature"));
    FStack = new QStackedWidget(this);
    // List rows and stack pages are added in the same order, so the row number is the page index
    // for the connection below.
    for (const TDiagFeature df : PictureFeatures()) {
        auto* chooser = new TStateChooser(df, iniFiler, searchDefnServer, FStack);
        FChoosers << chooser;
        FStack->addWidget(chooser);
        FeatureLb->addItem(searchDefnServer->FeatureToLong(df));
    }
    // The measures page goes last, which ShowProblem relies on when it picks the final row.
    auto* measures = new QWidget(FStack);
    FDiameter = new TMeasureChooser(dfDiameter, tr("Usual maximum &diameter:"), tr("µm"),
                                    StateLabels(*searchDefnServer, dfDiameter), measures);
    FLength = new TMeasureChooser(dfLength, tr("Usual maximum &length:"), tr("mm"),
                                  StateLabels(*searchDefnServer, dfLength), measures);
    auto* column = new QVBoxLayout(measures);
    column->addWidget(FDiameter);
    column->addWidget(FLength);
    column->addStretch(1);
    FStack->addWidget(measures);
    FeatureLb->addItem(tr("Diameter and length"));
    // Wide enough for the longest feature name plus the frame, so the stack takes the rest of the
    // width.
    FeatureLb->setFixedWidth(FeatureLb->sizeHintForColumn(0) + 2 * FeatureLb->frameWidth() + 8);
    connect(FeatureLb, &QListWidget::currentRowChanged, FStack, &QStackedWidget::setCurrentIndex);
    FeatureLb->setCurrentRow(0);

    auto* row = new QHBoxLayout(this);
    row->addWidget(FeatureLb);
    row->addWidget(FStack, 1);
}

const QList<TDiagFeature>& THairPage::PictureFeatures()
{
    static const QList<TDiagFeature> features = {dfXct,      dfMedulla, dfScPattern, dfScDistance,
                                                 dfScMargin, dfHairTip, dfProfile};
    return features;
}

// Reads the label of every row of the feature's definition table in table order, which gives the
// class names with class 0 first, and closes the table again.
QStringList THairPage::StateLabels(TSearchDefnServer& server, TDiagFeature df)
{
    QStringList labels;
    server.OpenDefnTable(df);
    for (server.TableFirst(); !server.TableEof(); server.TableNext())
        labels << server.Table()->FieldByName("label").AsString();
    server.TableClose();
    return labels;
}

TStateChooser* THairPage::Chooser(TDiagFeature df) const
{
    // FChoosers was filled in PictureFeatures order, so the same index finds the chooser; a
    // feature not in the list, such as diameter, gives nullptr.
    const qsizetype at = PictureFeatures().indexOf(df);
    return at < 0 ? nullptr : FChoosers.at(at);
}

TMeasureChooser* THairPage::Measure(TDiagFeature df) const
{
    if (df == dfDiameter)
        return FDiameter;
    return df == dfLength ? FLength : nullptr;
}

void THairPage::Load(const TSpeciesRecord& record)
{
    for (const TDiagFeature df : PictureFeatures()) {
        Chooser(df)->SetUsual(record.Usual[df]);
        Chooser(df)->SetVariations(record.Variations[df]);
    }
    for (const TDiagFeature df : {dfDiameter, dfLength}) {
        // An unrecorded measure loads as 0, which the spin box shows as Unknown.
        Measure(df)->SetUsual(record.Usual[df].value_or(0));
        Measure(df)->SetVariations(record.Variations[df]);
    }
}

void THairPage::Store(TSpeciesRecord& record) const
{
    for (const TDiagFeature df : PictureFeatures()) {
        record.Usual[df] = Chooser(df)->Usual();
        record.Variations[df] = Chooser(df)->Variations();
    }
    for (const TDiagFeature df : {dfDiameter, dfLength}) {
        record.Usual[df] = Measure(df)->Usual();
        record.Variations[df] = Measure(df)->Variations();
    }
}

bool THairPage::ShowProblem(const TRecordProblem& problem)
{
    // Only usual-state and variation problems belong to this page.
    if (problem.Field != rfUsualState && problem.Field != rfVariations)
        return false;
    // Measures are tried first because Chooser gives nullptr for them.
    if (TMeasureChooser* measure = Measure(problem.Feature)) {
        FeatureLb->setCurrentRow(FeatureLb->count() - 1);
        measure->Spin()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    TStateChooser* chooser = Chooser(problem.Feature);
    if (!chooser)
        return false;
    FeatureLb->setCurrentRow(int(PictureFeatures().indexOf(problem.Feature)));
    if (problem.Field == rfUsualState)
        chooser->FocusPictures();
    else
        chooser->FocusVariations();
    return true;
}
