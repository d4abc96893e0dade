#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TIniFiler;

// Shows the progress of a long database operation, one line per step, and waits at the end
// until the user presses "Finish".
class TShowMsgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShowMsgForm(QWidget* parent);

    void initialise(TIniFiler* iniFiler, const QString& heading);
    // Appends the line and shows it at once, while the caller is still busy.
    void Add(const QString& line);
    // Shows "Finish" and returns once the user has pressed it.
    void Finish();
    void OKBtnClick();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TIniFiler* FIniFiler = nullptr;
    bool FDoClose = false;
    bool FFinishing = false;
};
