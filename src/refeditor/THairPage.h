#pragma once

#include "TEditPage.h"
#include "core/Vocabulary.h"

#include <QList>

class QListWidget;
class QStackedWidget;
class TIniFiler;
class TMeasureChooser;
class TSearchDefnServer;
class TStateChooser;

// The species' hair: for each feature the usual state and the variations, one feature at a
// time as chosen in the list on the left, diameter and length together on the last one.
class THairPage : public TEditPage
{
    Q_OBJECT
public:
    THairPage(TIniFiler* iniFiler, TSearchDefnServer* searchDefnServer, QWidget* parent);

    QString Title() const override { return tr("H&air"); }
    void Load(const TSpeciesRecord& record) override;
    void Store(TSpeciesRecord& record) const override;
    bool ShowProblem(const TRecordProblem& problem) override;

    // The picture features in the order of the list.
    static const QList<TDiagFeature>& PictureFeatures();

    QListWidget* FeatureLb = nullptr;
    TStateChooser* Chooser(TDiagFeature df) const;
    TMeasureChooser* Measure(TDiagFeature df) const;

private:
    static QStringList StateLabels(TSearchDefnServer& server, TDiagFeature df);

    QStackedWidget* FStack = nullptr;
    QList<TStateChooser*> FChoosers;
    TMeasureChooser* FDiameter = nullptr;
    TMeasureChooser* FLength = nullptr;
};
