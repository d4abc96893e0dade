#pragma once

#include <QWidget>

class QSplitter;
class THwScrollBox;

// The content of a picture page that can show the user's recorded images: the page's own
// pictures in Scroll on the left and, beside them behind a splitter, the place of the
// recorded-image panel (TwainPanel), which stays closed until that panel exists.
class TTwainSplitForm : public QWidget
{
    Q_OBJECT
public:
    TTwainSplitForm(QWidget* parent, const QString& name, QSize minimum);

    QWidget* ScrollPanel = nullptr;
    THwScrollBox* Scroll = nullptr;
    QSplitter* TwainSplit = nullptr;
    QWidget* TwainPanel = nullptr;
};
