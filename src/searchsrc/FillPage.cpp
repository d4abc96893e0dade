/*
 * Adds content to the page's layout, first giving the page a margin-less vertical layout if it has
 * none.
 */
#include "FillPage.h"

#include <QVBoxLayout>
#include <QWidget>

void FillPage(QWidget* page, QWidget* content)
{
    QLayout* layout = page->layout();
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(content);
}
