#pragma once

#include "refdata/TSpeciesRecord.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

// The reference pictures of one page of a species (cross-section, medulla, cuticle or profile)
// in the order Look shows them: added from a file or from a recorded image, captioned, moved
// and removed, never more than the tables hold.
class TPictureList : public QWidget
{
    Q_OBJECT
public:
    // pickRecorded lets the user choose one of the recorded images; false when none was chosen.
    using TPickRecorded = std::function<bool(TRecordPicture& picture)>;

    TPictureList(TDiagFeature page, TPickRecorded pickRecorded, QWidget* parent);

    void SetPictures(const QList<TRecordPicture>& pictures);
    QList<TRecordPicture> Pictures() const;
    void ShowPicture(int index, bool caption);

    // Adds the picture in the file; a file that is not an image is refused with a message, and
    // nothing is added to a full page. A JPEG file is kept byte for byte; other pictures are
    // stored as JPEG.
    bool AddFile(const QString& path);

    QListWidget* PictureLb = nullptr;
    QLineEdit* CaptionEd = nullptr;
    QPushButton* AddFileBn = nullptr;
    QPushButton* AddRecordedBn = nullptr;
    QPushButton* UpBn = nullptr;
    QPushButton* DownBn = nullptr;
    QPushButton* RemoveBn = nullptr;

private:
    QPushButton* AddButton(const QString& name, const QString& caption);
    bool Full() const;
    void AddFileBnClick();
    void AddRecordedBnClick();
    void Add(const TRecordPicture& picture);
    void Move(int step);
    void RemoveBnClick();
    void CaptionEdited(const QString& text);
    void CurrentChanged();
    void Refresh(int current);

    TPickRecorded FPickRecorded;
    QList<TRecordPicture> FPictures;
    bool FRefreshing = false;
};
