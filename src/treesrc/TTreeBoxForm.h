#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

// The strip above the species tree: a blue button and an editable, completing box. Enter in
// the box, or on a name chosen in its drop-down list, acts as the button; Backspace and Delete
// first drop the text the box completed.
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

    // Room for the button and a box that shows a short name whole, in any style and font.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    QWidget* Panel1 = nullptr;
    QPushButton* GoBn = nullptr;
    QComboBox* ComboBox2 = nullptr;

protected:
    virtual void GoBnClick() = 0;
    void SetBoxFont(const QFont& font);
    // The box's text shows from its start, however narrow the box (a long name would otherwise
    // show only its end).
    void ShowFromStart();
    // Makes the drop-down list as wide as the widest of PopupNames(), within the screen; called
    // whenever the names change.
    void FitPopup();
    // The names among which the widest is looked for: the longest in the box.
    virtual QStringList PopupNames() const;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControls();
    bool boxKey(int key);
    bool listKey(int key);
};
