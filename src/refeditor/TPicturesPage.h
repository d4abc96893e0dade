#pragma once

#include "TEditPage.h"
#include "TPictureList.h"

#include <QList>

class QComboBox;
class QStackedWidget;

// The species' reference pictures: one list for each picture page, chosen above it.
class TPicturesPage : public TEditPage
{
    Q_OBJECT
public:
    // pickRecorded is asked for a recorded image for the page given.
    TPicturesPage(const std::function<bool(TDiagFeature, TRecordPicture&)>& pickRecorded,
                  const QStringList& pageNames, QWidget* parent);

    QString Title() const override { return tr("&Pictures"); }
    void Load(const TSpeciesRecord& record) override;
    void Store(TSpeciesRecord& record) const override;
    bool ShowProblem(const TRecordProblem& problem) override;

    QComboBox* PageCb = nullptr;
    TPictureList* List(TDiagFeature page) const;

private:
    QStackedWidget* FStack = nullptr;
    QList<TPictureList*> FLists;
};
