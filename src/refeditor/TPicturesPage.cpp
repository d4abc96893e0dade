/*
 * Builds one TPictureList for each picture page, stacked behind a combo box that picks which list
 * is shown, and moves the species' pictures between the record and those lists. The lists, the
 * stack pages and the combo items are all added in the same loop, in the order of
 * TSpeciesRecord::PicturePages, so a page's position there is its index in all three.
 */
#include "TPicturesPage.h"

#include "refdata/TRecordProblem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

TPicturesPage::TPicturesPage(const std::function<bool(TDiagFeature, TRecordPicture&)>& pickRecorded,
                             const QStringList& pageNames, QWidget* parent)
    : TEditPage(parent)
{
    setObjectName("PicturesPage");
    PageCb = new QComboBox(this);
    PageCb->setObjectName("PageCb");
    FStack = new QStackedWidget(this);
    const QList<TDiagFeature>& pages = TSpeciesRecord::PicturePages();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const TDiagFeature page = pages.at(i);
        // Each list gets its own callback with its page bound into it, so a list can ask the outer
        // pickRecorded for an image without knowing which page it is.
        auto* list = new TPictureList(
            page,
            [pickRecorded, page](TRecordPicture& picture) { return pickRecorded(page, picture); },
            FStack);
        FLists << list;
        FStack->addWidget(list);
        PageCb->addItem(pageNames.value(i));
    }
    connect(PageCb, &QComboBox::currentIndexChanged, FStack, &QStackedWidget::setCurrentIndex);
    auto* label = new QLabel(tr("Picture pa&ge:"), this);
    label->setBuddy(PageCb);
    auto* top = new QFormLayout;
    top->addRow(label, PageCb);
    auto* note = new QLabel(tr("Each page holds at most %1 pictures, shown in Look in this order.")
                                .arg(TSpeciesRecord::cMaxPictures),
                            this);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(FStack, 1);
    column->addWidget(note);
}

TPictureList* TPicturesPage::List(TDiagFeature page) const
{
    // This lookup depends on FLists having been filled in PicturePages order by the constructor.
    return FLists.at(TSpeciesRecord::PageIndex(page));
}

void TPicturesPage::Load(const TSpeciesRecord& record)
{
    for (const TDiagFeature page : TSpeciesRecord::PicturePages())
        List(page)->SetPictures(record.PicturesOf(page));
}

void TPicturesPage::Store(TSpeciesRecord& record) const
{
    for (const TDiagFeature page : TSpeciesRecord::PicturePages())
        record.PicturesOf(page) = List(page)->Pictures();
}

bool TPicturesPage::ShowProblem(const TRecordProblem& problem)
{
    // Any other field is declined, so the form can offer the problem to its other pages.
    if (problem.Field != rfPicture && problem.Field != rfCaption)
        return false;
    // Changing the combo also changes the stack through the connection made in the constructor, so
    // the list about to be asked is the one on screen.
    PageCb->setCurrentIndex(TSpeciesRecord::PageIndex(problem.Feature));
    List(problem.Feature)->ShowPicture(problem.Index, problem.Field == rfCaption);
    return true;
}
