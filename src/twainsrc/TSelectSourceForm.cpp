/*
 * Lets the user choose the device to acquire from, as a dialog listing the capture sources it is
 * given. initialise fills the list and preselects a row; Selected maps the current row back to the
 * stored source. Select, Enter or activating a row accepts the dialog.
 */
#include "TSelectSourceForm.h"

#include "core/Vocabulary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelectSourceForm::TSelectSourceForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SelectSourceForm");
    setWindowTitle("Select Source");
    setProperty("helpContext", cHelpCapTwain);
    auto* label = new QLabel("&Sources:", this);
    SourceLb = new QListWidget(this);
    SourceLb->setObjectName("SourceLb");
    label->setBuddy(SourceLb);
    OkBn = new QPushButton("&Select", this);
    OkBn->setObjectName("OkBn");
    OkBn->setDefault(true);
    CancelBn = new QPushButton("&Cancel", this);
    CancelBn->setObjectName("CancelBn");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBn);
    buttons->addWidget(CancelBn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(SourceLb, 1);
    layout->addLayout(buttons);
    setTabOrder(SourceLb, OkBn);
    setTabOrder(OkBn, CancelBn);
    resize(420, 260);

    connect(OkBn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBn, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row, by a double click or Enter, accepts the dialog at once.
    connect(SourceLb, &QListWidget::itemActivated, this, &QDialog::accept);
}

void TSelectSourceForm::initialise(const QList<TCaptureSource>& sources,
                                   TCaptureSource::TKind preferred)
{
    FSources = sources;
    SourceLb->clear();
    int current = -1;
    for (int i = 0; i < sources.size(); ++i) {
        const TCaptureSource& source = sources.at(i);
        // Any source that is not a camera is labelled as a scanner.
        const QString kind = source.Kind == TCaptureSource::ckCamera ? "Camera" : "Scanner";
        SourceLb->addItem(kind + ": " + source.Name);
        if (current < 0 && source.Kind == preferred)
            current = i;
    }
    // Row 0 is used when no source is of the preferred kind.
    SourceLb->setCurrentRow(std::max(current, 0));
    SourceLb->setFocus();
}

TCaptureSource TSelectSourceForm::Selected() const
{
    const int row = SourceLb->currentRow();
    // The rows were added in the order of FSources, so a row number is also an index into it; with
    // no row, the result is a default TCaptureSource.
    return row >= 0 && row < FSources.size() ? FSources.at(row) : TCaptureSource();
}
