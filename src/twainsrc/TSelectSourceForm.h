#pragma once

#include "platform/TCaptureSource.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;

// The choice of the device to acquire from: every scanner and camera found, the first of the
// kind the user asked for already selected.
class TSelectSourceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectSourceForm(QWidget* parent);

    void initialise(const QList<TCaptureSource>& sources, TCaptureSource::TKind preferred);
    TCaptureSource Selected() const;

    QListWidget* SourceLb = nullptr;
    QPushButton* OkBn = nullptr;
    QPushButton* CancelBn = nullptr;

private:
    QList<TCaptureSource> FSources;
};
