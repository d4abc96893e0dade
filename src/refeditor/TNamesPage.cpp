#include "TNamesPage.h"

#include "TTaxonChooser.h"
#include "refdata/TRecordProblem.h"
#include "refdata/TSpeciesReader.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TNamesPage::TNamesPage(const TSpeciesReader& reader, QWidget* parent) : TEditPage(parent)
{
    setObjectName("NamesPage");
    LatinEd = new QLineEdit(this);
    LatinEd->setObjectName("LatinEd");
    LatinEd->setPlaceholderText(tr("Genus species"));
    CommonEd = new QLineEdit(this);
    CommonEd->setObjectName("CommonEd");
    setFocusProxy(LatinEd);
    SubClass = new TTaxonChooser("SubClass", false, this);
    Order = new TTaxonChooser("Order", true, this);
    Family = new TTaxonChooser("Family", true, this);
    SubClass->SetTaxa(reader.Taxa(ltSubClass));
    Order->SetTaxa(reader.Taxa(ltOrder));
    Family->SetTaxa(reader.Taxa(ltFamily));

    auto* form = new QFormLayout(this);
    const auto addRow = [this, form](const QString& caption, QWidget* field, QWidget* buddy) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(buddy);
        form->addRow(label, field);
    };
    addRow(tr("&Latin name:"), LatinEd, LatinEd);
    addRow(tr("Co&mmon name:"), CommonEd, CommonEd);
    addRow(tr("&Sub-class:"), SubClass, SubClass->Box());
    addRow(tr("O&rder:"), Order, Order->Box());
    addRow(tr("&Family:"), Family, Family->Box());
    auto* note = new QLabel(tr("Type the Latin name of an order or family the list does not hold "
                               "to add it, with its common name beside."),
                            this);
    note->setWordWrap(true);
    form->addRow(note);
}

void TNamesPage::Load(const TSpeciesRecord& record)
{
    LatinEd->setText(record.Latin);
    CommonEd->setText(record.Common);
    SubClass->SetTaxon(record.SubClass);
    Order->SetTaxon(record.Order);
    Family->SetTaxon(record.Family);
}

void TNamesPage::Store(TSpeciesRecord& record) const
{
    record.Latin = LatinEd->text().simplified();
    record.Common = CommonEd->text().simplified();
    record.SubClass = SubClass->Taxon();
    record.Order = Order->Taxon();
    record.Family = Family->Taxon();
}

bool TNamesPage::ShowProblem(const TRecordProblem& problem)
{
    QWidget* field = nullptr;
    switch (problem.Field) {
    case rfLatin:
        field = LatinEd;
        break;
    case rfCommon:
        field = CommonEd;
        break;
    case rfSubClass:
        field = SubClass->Box();
        break;
    case rfOrder:
        field = Order->Box();
        break;
    case rfFamily:
        field = Family->Box();
        break;
    default:
        return false;
    }
    field->setFocus(Qt::OtherFocusReason);
    return true;
}
