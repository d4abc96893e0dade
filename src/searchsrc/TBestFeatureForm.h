#pragma once

#include "core/TFeatureRanking.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Best next feature": the features not yet set, ranked by the number of species expected to
// remain once each is answered. Choosing one closes the dialog; the caller opens its page.
class TBestFeatureForm : public QDialog
{
    Q_OBJECT
public:
    using FeatureName = std::function<QString(TDiagFeature)>;

    explicit TBestFeatureForm(QWidget* parent);

    void Initialise(const std::vector<TFeatureRank>& ranks, int inPlay, const FeatureName& name);
    // The feature chosen, dfNone when the dialog was closed without a choice.
    TDiagFeature ChosenFeature() const { return FChosen; }

    QLabel* CountLbl = nullptr;
    QTreeWidget* FeatureList = nullptr;
    QPushButton* OpenBn = nullptr;
    QPushButton* CloseBn = nullptr;
    QPushButton* HelpBn = nullptr;

private:
    void OpenBnClick();
    void FeatureListActivated(QTreeWidgetItem* item);
    void HelpBnClick();

    TDiagFeature FChosen = dfNone;
};
