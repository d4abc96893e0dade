/*
 * A dialog listing ranked features in a two-column tree: the feature, and the species expected to
 * remain. Initialise fills it from the ranks in their given order. Activating a row, or pressing
 * Open page on the current row, stores that row's feature in FChosen and accepts. Close rejects
 * and leaves FChosen as it was, and Help opens the topic stored in the helpContext property.
 */
#include "TBestFeatureForm.h"

#include "core/HelpContexts.h"
#include "platform/THelpViewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column indexes of the feature list; the header labels follow the same order.
enum
{
    cFeatureColumn,
    cRemainColumn
};
} // namespace

TBestFeatureForm::TBestFeatureForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("BestFeatureForm");
    setWindowTitle("Best next feature");
    setProperty("helpContext", cHelpBestNext);
    CountLbl = new QLabel(this);
    CountLbl->setObjectName("CountLbl");
    CountLbl->setWordWrap(true);
    FeatureList = new QTreeWidget(this);
    FeatureList->setObjectName("FeatureList");
    FeatureList->setRootIsDecorated(false);
    FeatureList->setColumnCount(2);
    FeatureList->setHeaderLabels({"Feature", "Species expected to remain"});
    FeatureList->header()->setSectionResizeMode(cFeatureColumn, QHeaderView::ResizeToContents);
    FeatureList->header()->setStretchLastSection(true);
    // The label's & mnemonic moves the focus to the list.
    CountLbl->setBuddy(FeatureList);

    OpenBn = new QPushButton("&Open page", this);
    OpenBn->setObjectName("OpenBn");
    // Default, so Enter on a control that does not use it opens the current feature.
    OpenBn->setDefault(true);
    CloseBn = new QPushButton("&Close", this);
    CloseBn->setObjectName("CloseBn");
    HelpBn = new QPushButton("&Help", this);
    HelpBn->setObjectName("HelpBn");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBn);
    buttons->addStretch(1);
    buttons->addWidget(OpenBn);
    buttons->addWidget(CloseBn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CountLbl);
    layout->addWidget(FeatureList, 1);
    layout->addLayout(buttons);
    resize(520, 360);

    // Tab follows the buttons from left to right.
    setTabOrder(FeatureList, HelpBn);
    setTabOrder(HelpBn, OpenBn);
    setTabOrder(OpenBn, CloseBn);

    connect(OpenBn, &QPushButton::clicked, this, &TBestFeatureForm::OpenBnClick);
    connect(CloseBn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBn, &QPushButton::clicked, this, &TBestFeatureForm::HelpBnClick);
    connect(FeatureList, &QTreeWidget::itemActivated, this,
            &TBestFeatureForm::FeatureListActivated);
}

void TBestFeatureForm::Initialise(const std::vector<TFeatureRank>& ranks, int inPlay,
                                  const FeatureName& name)
{
    // With no ranks the label says every feature is set; otherwise its &f mnemonic reaches the
    // list through the buddy.
    CountLbl->setText(
        ranks.empty()
            ? QStringLiteral("Every feature is set: %1 species in play.").arg(inPlay)
            : QStringLiteral("%1 species in play. The &features not yet set, the one expected "
                             "to leave the fewest species first:")
                  .arg(inPlay));
    FeatureList->clear();
    for (const TFeatureRank& rank : ranks) {
        auto* item = new QTreeWidgetItem(FeatureList);
        item->setText(cFeatureColumn, name(rank.FFeature));
        // The feature's value rides along in the row, so the choice reads it back without the
        // ranks.
        item->setData(cFeatureColumn, Qt::UserRole, int(rank.FFeature));
        // A separating feature shows its expected count to one decimal, e.g. 4.37 as 4.4.
        if (rank.FSeparates) {
            item->setText(cRemainColumn, QString::number(rank.FExpected, 'f', 1));
            continue;
        }
        // A feature that cannot separate the species is greyed in both columns but can still be
        // chosen.
        item->setText(cRemainColumn, QStringLiteral("cannot separate these species"));
        for (int column : {cFeatureColumn, cRemainColumn})
            item->setForeground(column, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    // The first row, the best one, is made current so that Open page has a row at once.
    if (FeatureList->topLevelItemCount() > 0)
        FeatureList->setCurrentItem(FeatureList->topLevelItem(0));
    // With nothing to choose, only Close and Help act.
    OpenBn->setEnabled(!ranks.empty());
    FeatureList->setFocus();
}

void TBestFeatureForm::OpenBnClick()
{
    FeatureListActivated(FeatureList->currentItem());
}

void TBestFeatureForm::FeatureListActivated(QTreeWidgetItem* item)
{
    // With no current row (an empty list) nothing is chosen and the dialog stays open.
    if (!item)
        return;
    // Reads back the value stored under Qt::UserRole as a TDiagFeature.
    FChosen = TDiagFeature(item->data(cFeatureColumn, Qt::UserRole).toInt());
    accept();
}

void TBestFeatureForm::HelpBnClick()
{
    THelpViewer::ShowHelp(property("helpContext").toInt(), this);
}
