#pragma once

#include "refdata/TSpeciesRecord.h"

#include <QDialog>

class QListWidget;
class TDefn;
class TSession;

// Lets the user choose one of the images recorded of their own samples, the images of the
// feature asked for first, to become a reference picture.
class TRecordedImagePicker : public QDialog
{
    Q_OBJECT
public:
    explicit TRecordedImagePicker(QWidget* parent);

    // Lists the recorded images; false when there are none.
    bool initialise(TSession& session, const TDefn& defn, TDiagFeature first);
    TRecordPicture Picture() const;

    QListWidget* ImageLb = nullptr;

private:
    QList<TRecordPicture> FPictures;
};
