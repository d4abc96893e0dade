#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

// The strip above the species tree: a blue button and an editable, completing box. Enter in
// the box acts as the button; Backspace and Delete first drop the text the box completed.
class TTreeBoxForm : public QWidget
{
    Q_OBJECT
public:
    struct TTexts
    {
        QString name;
        QString goCaption;
        QString goHint;
        QString boxHint;
        int helpContext;
    };

    TTreeBoxForm(QWidget* parent, const TTexts& texts);

    QWidget* Panel1 = nullptr;
    QPushButton* GoBn = nullptr;
    QComboBox* ComboBox2 = nullptr;

protected:
    virtual void GoBnClick() = 0;
    void SetBoxFont(const QFont& font);
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
