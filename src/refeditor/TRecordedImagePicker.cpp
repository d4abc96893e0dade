/*
 * Loads the user's recorded images from the Twain table and puts those of the wanted feature
 * first. Each image is shown as a thumbnail with its feature, sample and image number. FPictures
 * is filled in the same order as the list's items, so the current row picks the picture that
 * Picture returns.
 */
#include "TRecordedImagePicker.h"

#include "core/TDefn.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cThumbSize = 96;

struct TRecorded
{
    int Id = 0;
    TDiagFeature Feature = dfNone;
    QByteArray Jpeg;
};
} // namespace

TRecordedImagePicker::TRecordedImagePicker(QWidget* parent) : QDialog(parent)
{
    setObjectName("RecordedImagePicker");
    setWindowTitle(tr("Choose a recorded image"));
    resize(560, 420);
    ImageLb = new QListWidget(this);
    ImageLb->setObjectName("ImageLb");
    ImageLb->setViewMode(QListView::IconMode);
    ImageLb->setIconSize(QSize(cThumbSize, cThumbSize));
    ImageLb->setResizeMode(QListView::Adjust);
    ImageLb->setAccessibleName(tr("Recorded images"));
    auto* label = new QLabel(tr("&Recorded images:"), this);
    label->setBuddy(ImageLb);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(ImageLb, 1);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ImageLb, &QListWidget::itemActivated, this, &QDialog::accept);
}

bool TRecordedImagePicker::initialise(TSession& session, const TDefn& defn, TDiagFeature first)
{
    QList<TRecorded> images;
    TTable table(session, cUserDataDb, QStringLiteral("Twain"));
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        const QByteArray jpeg = table.FieldByName("Image").AsBytes();
        // Rows without image bytes are skipped and never become items.
        if (!jpeg.isEmpty())
            images.append({table.FieldByName("id").AsInteger(),
                           TDiagFeature(table.FieldByName("DiagFeature").AsInteger()), jpeg});
    }
    table.Close();
    // The comparison is true only when a has the feature and b has not. The stable sort therefore
    // moves those images to the front and keeps the table's order within each group.
    std::stable_sort(images.begin(), images.end(), [first](const TRecorded& a, const TRecorded& b) {
        return (a.Feature == first) > (b.Feature == first);
    });
    for (const TRecorded& image : std::as_const(images)) {
        QPixmap picture;
        picture.loadFromData(image.Jpeg, "JPEG");
        // The sample number is the id shifted right by 16 bits and the image number is its low 8
        // bits, so id 0x00030002 reads sample 3, image 2.
        const QString text = tr("%1, sample %2, image %3")
                                 .arg(defn.FeatureToLong(image.Feature))
                                 .arg(image.Id >> 16)
                                 .arg(image.Id & 0xFF);
        new QListWidgetItem(QIcon(picture.scaled(cThumbSize, cThumbSize, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation)),
                            text, ImageLb);
        // The caption that the reference picture receives names only the sample.
        FPictures.append({image.Jpeg, tr("Sample %1").arg(image.Id >> 16)});
    }
    // On an empty list this leaves no current row, and Picture then returns an empty picture.
    ImageLb->setCurrentRow(0);
    return !FPictures.isEmpty();
}

TRecordPicture TRecordedImagePicker::Picture() const
{
    const int at = ImageLb->currentRow();
    return at < 0 ? TRecordPicture() : FPictures.at(at);
}
