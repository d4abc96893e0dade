/*
 * Keeps a species' pictures for one page in FPictures, as JPEG bytes with captions, and shows them
 * as thumbnails in a list widget with buttons to add, reorder and remove them. Every change edits
 * FPictures, then Refresh rebuilds the list from it and selects a row. CurrentChanged then sets
 * the caption edit and the buttons for the current row. Additions stop at
 * TSpeciesRecord::cMaxPictures.
 */
#include "TPictureList.h"

#include "core/ErrorDlg.h"
#include "core/PictureWords.h"
#include "maps/TDistributionMap.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cThumbSize = 96;

QIcon Thumbnail(const QByteArray& jpeg)
{
    QPixmap picture;
    picture.loadFromData(jpeg, "JPEG");
    // Scaled to fit a 96-pixel square while keeping its shape: a 400 by 300 picture becomes 96 by
    // 72.
    return QIcon(
        picture.scaled(cThumbSize, cThumbSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
} // namespace

// pickRecorded, when given, lets the user choose an image that was already recorded; without it,
// that button adds nothing.
TPictureList::TPictureList(TDiagFeature page, TPickRecorded pickRecorded, QWidget* parent)
    : QWidget(parent), FPickRecorded(std::move(pickRecorded))
{
    setObjectName(QString("PictureList%1").arg(int(page)));
    PictureLb = new QListWidget(this);
    PictureLb->setObjectName("PictureLb");
    PictureLb->setAccessibleName(tr("Pictures"));
    PictureLb->setIconSize(QSize(cThumbSize, cThumbSize));
    CaptionEd = new QLineEdit(this);
    CaptionEd->setObjectName("CaptionEd");
    auto* captionLabel = new QLabel(tr("Capt&ion:"), this);
    captionLabel->setBuddy(CaptionEd);
    AddFileBn = AddButton("AddFileBn", tr("Add from &file..."));
    AddRecordedBn = AddButton("AddRecordedBn", tr("Add &recorded image..."));
    UpBn = AddButton("UpBn", tr("Move &up"));
    DownBn = AddButton("DownBn", tr("Move &down"));
    RemoveBn = AddButton("RemoveBn", tr("Re&move"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {AddFileBn, AddRecordedBn, UpBn, DownBn, RemoveBn})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(PictureLb, 0, 0, 1, 2);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(captionLabel, 1, 0);
    grid->addWidget(CaptionEd, 1, 1);

    connect(AddFileBn, &QPushButton::clicked, this, &TPictureList::AddFileBnClick);
    connect(AddRecordedBn, &QPushButton::clicked, this, &TPictureList::AddRecordedBnClick);
    connect(UpBn, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(DownBn, &QPushButton::clicked, this, [this] { Move(+1); });
    connect(RemoveBn, &QPushButton::clicked, this, &TPictureList::RemoveBnClick);
    connect(CaptionEd, &QLineEdit::textEdited, this, &TPictureList::CaptionEdited);
    connect(PictureLb, &QListWidget::currentRowChanged, this, &TPictureList::CurrentChanged);
    // Sets the buttons and the caption edit for an empty list.
    Refresh(-1);
}

QPushButton* TPictureList::AddButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Not auto-default, so that none of these buttons becomes the default button of a dialog that
    // holds the list.
    button->setAutoDefault(false);
    return button;
}

void TPictureList::SetPictures(const QList<TRecordPicture>& pictures)
{
    FPictures = pictures;
    Refresh(FPictures.isEmpty() ? -1 : 0);
}

QList<TRecordPicture> TPictureList::Pictures() const
{
    return FPictures;
}

void TPictureList::ShowPicture(int index, bool caption)
{
    PictureLb->setCurrentRow(index);
    (caption ? static_cast<QWidget*>(CaptionEd) : PictureLb)->setFocus(Qt::OtherFocusReason);
}

bool TPictureList::AddFile(const QString& path)
{
    if (Full())
        return false;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The format is read from the bytes, not from the file name. A file that cannot be opened
    // leaves the bytes empty and fails below as not a picture.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        ErrorDlg(NotAPicture('"' + QFileInfo(path).fileName() + '"', reader.errorString()), 0);
        return false;
    }
    // JPEG files are kept byte for byte, and any other format is re-encoded as JPEG. The caption
    // starts as the file name without its extensions: "fox.hair.png" gives "fox.hair".
    const QByteArray jpeg = format == "jpeg" ? bytes : TDistributionMap::JpegOf(image);
    Add({jpeg, QFileInfo(path).completeBaseName()});
    return true;
}

void TPictureList::AddFileBnClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Add a picture"), QString(),
        tr("Pictures (*.jpg *.jpeg *.png *.bmp *.tif *.tiff);;All files (*)"));
    if (!path.isEmpty())
        AddFile(path);
}

void TPictureList::AddRecordedBnClick()
{
    TRecordPicture picture;
    // The callback fills picture and returns true only when one was chosen.
    if (FPickRecorded && FPickRecorded(picture))
        Add(picture);
}

bool TPictureList::Full() const
{
    return FPictures.size() >= TSpeciesRecord::cMaxPictures;
}

void TPictureList::Add(const TRecordPicture& picture)
{
    if (Full())
        return;
    FPictures << picture;
    Refresh(int(FPictures.size()) - 1);
    // The new caption is selected, so that typing replaces the file name.
    CaptionEd->setFocus(Qt::OtherFocusReason);
    CaptionEd->selectAll();
}

void TPictureList::Move(int step)
{
    const int from = PictureLb->currentRow();
    const int to = from + step;
    // Moves out of range are ignored: Up on row 0 would give -1. Up on row 2 swaps it with row 1,
    // which then becomes current.
    if (from < 0 || to < 0 || to >= FPictures.size())
        return;
    FPictures.swapItemsAt(from, to);
    Refresh(to);
}

void TPictureList::RemoveBnClick()
{
    const int at = PictureLb->currentRow();
    if (at < 0)
        return;
    FPictures.removeAt(at);
    // The same row stays current, or else the new last row: removing row 2 of 3 selects row 1, and
    // removing the only picture selects none (-1).
    Refresh(std::min(at, int(FPictures.size()) - 1));
}

// textEdited fires only when the user types, so the setText in CurrentChanged does not write back
// into FPictures.
void TPictureList::CaptionEdited(const QString& text)
{
    const int at = PictureLb->currentRow();
    if (at < 0)
        return;
    FPictures[at].Caption = text;
    PictureLb->item(at)->setText(text);
}

void TPictureList::CurrentChanged()
{
    // clear and the added items fire currentRowChanged while the list and FPictures are out of
    // step; Refresh calls this once at the end instead.
    if (FRefreshing)
        return;
    const int at = PictureLb->currentRow();
    CaptionEd->setText(at < 0 ? QString() : FPictures.at(at).Caption);
    CaptionEd->setEnabled(at >= 0);
    UpBn->setEnabled(at > 0);
    DownBn->setEnabled(at >= 0 && at + 1 < FPictures.size());
    RemoveBn->setEnabled(at >= 0);
}

void TPictureList::Refresh(int current)
{
    FRefreshing = true;
    PictureLb->clear();
    for (const TRecordPicture& picture : std::as_const(FPictures))
        new QListWidgetItem(Thumbnail(picture.Jpeg), picture.Caption, PictureLb);
    PictureLb->setCurrentRow(current);
    FRefreshing = false;
    // Both add buttons are disabled once the list is full.
    AddFileBn->setEnabled(!Full());
    AddRecordedBn->setEnabled(!Full());
    CurrentChanged();
}
