#pragma once

#include <QDialog>
#include <QPixmap>

class QFrame;
class QLabel;
class QPushButton;

// The introduction window: run the program, open the tutorial or the help.
// Accepted means "run"; Escape, the close box or minimising mean "do not run".
class TIntroForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int cDesignWidth = 489;
    static constexpr int cDesignHeight = 410;

    explicit TIntroForm(QWidget* parent, const QPixmap& picture = {});

    QLabel* Image1 = nullptr;
    QLabel* Labelc = nullptr;
    QLabel* Labeld = nullptr;
    QLabel* Labele = nullptr;
    QLabel* labela = nullptr;
    QLabel* Label8 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Labelb = nullptr;
    QPushButton* ReadMeBn = nullptr;
    QPushButton* TutBn = nullptr;
    QPushButton* RunBn = nullptr;
    QLabel* Label1 = nullptr;
    bool FCanClose = false;

    void RunBnClick();
    void TutBnClick();
    void ReadMeBnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QPixmap& picture);
    void FormKeyDown(int key);
    // Moves the focus step buttons on (negative: back), round from the last to the first.
    void moveFocus(int step);
    QList<QWidget*> designControls() const;
};
