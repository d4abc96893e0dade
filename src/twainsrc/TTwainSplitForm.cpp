#include "TTwainSplitForm.h"

#include "searchsrc/THwScrollBox.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

TTwainSplitForm::TTwainSplitForm(QWidget* parent, const QString& name, QSize minimum)
    : QWidget(parent)
{
    setObjectName(name);
    setMinimumSize(minimum);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TwainSplit = new QSplitter(Qt::Horizontal, this);
    TwainSplit->setObjectName("TwainSplit");
    TwainSplit->setChildrenCollapsible(false);
    layout->addWidget(TwainSplit);

    ScrollPanel = new QWidget(TwainSplit);
    ScrollPanel->setObjectName("ScrollPanel");
    auto* scrollLayout = new QVBoxLayout(ScrollPanel);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    Scroll = new THwScrollBox(ScrollPanel);
    Scroll->setObjectName("Scroll");
    scrollLayout->addWidget(Scroll);

    TwainPanel = new QWidget(TwainSplit);
    TwainPanel->setObjectName("TwainPanel");
    TwainPanel->setMinimumWidth(50);
    TwainSplit->setStretchFactor(0, 1);
    TwainSplit->setStretchFactor(1, 0);
    TwainPanel->hide();
}
