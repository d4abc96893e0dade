#pragma once

#include <QDialog>

class TFeatureRadioGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class TIniFiler;
class TTwainDefnServer;

// Moves the store's current image to another feature and sample; OK means it was moved.
class TMoveImageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMoveImageForm(QWidget* parent);

    void initialise(TIniFiler* iniFiler, TTwainDefnServer* store);

    QLabel* SrcLabel = nullptr;
    TFeatureRadioGroup* DstRg = nullptr;
    QSpinBox* BatchSpin = nullptr;
    QPushButton* OKbn = nullptr;
    QPushButton* CancelBn = nullptr;

private:
    void OKbnClick();

    TIniFiler* FIniFiler = nullptr;
    TTwainDefnServer* FTwainDefnServer = nullptr;
};
