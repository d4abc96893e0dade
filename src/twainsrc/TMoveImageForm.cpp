/*
 * Lets the user move the store's current image to another feature and sample through a dialog
 * built in code. initialise must run before the dialog is shown. It reads the store's current
 * feature and sample to fill the source label, preselect the radio group and set the sample spin
 * box. OKbnClick hands the choice to TTwainDefnServer::MoveRecord; an error keeps the dialog open,
 * and otherwise the dialog is accepted.
 */
#include "TMoveImageForm.h"

#include "TFeatureRadioGroup.h"
#include "TTwainDefnServer.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TMoveImageForm::TMoveImageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("MoveImageForm");
    setWindowTitle("Move Image");
    // The dialog's help context, kept as a property of the widget.
    setProperty("helpContext", cHelpEditTwain);
    auto* label1 = new QLabel("Move the selected image from the", this);
    SrcLabel = new QLabel(this);
    SrcLabel->setObjectName("SrcLabel");
    QFont bold = SrcLabel->font();
    bold.setBold(true);
    SrcLabel->setFont(bold);
    auto* label2 = new QLabel("to the chosen image type:", this);
    // The three choices are cross section, medulla and cuticle scale, in that order.
    DstRg = new TFeatureRadioGroup("Choose an image type",
                                   {"C&ross section", "&Medulla (whole mount)", "C&uticle scale"},
                                   this);
    DstRg->setObjectName("DstRg");
    auto* label3 = new QLabel("Move to sample &number: ", this);
    BatchSpin = new QSpinBox(this);
    BatchSpin->setObjectName("BatchSpin");
    // Samples are numbered from 1, so 0 cannot be chosen.
    BatchSpin->setMinimum(1);
    label3->setBuddy(BatchSpin);
    OKbn = new QPushButton("&OK", this);
    OKbn->setObjectName("OKbn");
    OKbn->setDefault(true);
    CancelBn = new QPushButton("&Cancel", this);
    CancelBn->setObjectName("CancelBn");

    auto* sample = new QHBoxLayout;
    sample->addWidget(label3);
    sample->addWidget(BatchSpin);
    sample->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKbn);
    buttons->addWidget(CancelBn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(SrcLabel);
    layout->addWidget(label2);
    layout->addWidget(DstRg);
    layout->addLayout(sample);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Tab goes through the three radio buttons, then the sample number, then OK and Cancel.
    setTabOrder(DstRg->Item(0), DstRg->Item(1));
    setTabOrder(DstRg->Item(1), DstRg->Item(2));
    setTabOrder(DstRg->Item(2), BatchSpin);
    setTabOrder(BatchSpin, OKbn);
    setTabOrder(OKbn, CancelBn);

    connect(OKbn, &QPushButton::clicked, this, &TMoveImageForm::OKbnClick);
    connect(CancelBn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMoveImageForm::initialise(TIniFiler* iniFiler, TTwainDefnServer* store)
{
    FIniFiler = iniFiler;
    FTwainDefnServer = store;
    SrcLabel->setText(store->FeatureToLong(store->DiagFeature()) + " database");
    DstRg->SetFeature(store->DiagFeature());
    // MaxBatch is one more than the highest sample in use across all features. For example, a
    // highest sample of 3 allows 4, so the image can start a new sample.
    BatchSpin->setMaximum(store->MaxBatch());
    BatchSpin->setValue(store->GetTwainSample());
    // OK has the focus, so Enter accepts the preselected feature and sample.
    OKbn->setFocus();
}

void TMoveImageForm::OKbnClick()
{
    const TDiagFeature df = DstRg->Feature();
    try {
        // When no feature is chosen in the group, nothing is moved.
        if (df != dfNone)
            FTwainDefnServer->MoveRecord(df, BatchSpin->value());
    } catch (const EVelloraError& error) {
        // On an error the dialog stays open, so the user can pick another sample or feature.
        ErrorDlg("TMoveImageForm.OKbnClick\nError: " + error.message());
        return;
    }
    accept();
}
