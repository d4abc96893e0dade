#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class TIniFiler;
class TPathsPanel;

// The paths dialog: lets the user set the data and user directories when one of them is
// missing or invalid. It works on a private copy of the settings and hands the copy back only
// when both directories pass their checks.
class TEditPathsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEditPathsForm(QWidget* parent = nullptr);
    ~TEditPathsForm() override;

    void initialise(TIniFiler& iniFiler, const QString& prompt);

    QLabel* Label4 = nullptr;
    QLabel* PromptLabel = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* DataCb = nullptr;
    QPushButton* SetDataBn = nullptr;
    QLabel* DataMemo = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* UserCb = nullptr;
    QPushButton* SetUserBn = nullptr;
    QLabel* UserMemo = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* ExeLabel = nullptr;
    QLabel* ExeMemo = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBn = nullptr;
    QPushButton* Button2 = nullptr;

    TIniFiler* FIniFiler = nullptr;
    std::unique_ptr<TIniFiler> FLocals;
    bool FCanClose = true;
    bool FCancel = false;

public slots:
    // Escape and the close box end here: allowed unless a check has just failed.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString defaultDataDir();
    QString layoutDataDir() const;
    QString defaultUserDir();
    void SetDataBnClick();
    void SetUserBnClick();
    void browse(QComboBox* box);
    void OKBtnClick();
    void CancelBnClick();
    void HelpClick();
    // Runs a check of the copy; a failure is shown with the caption and keeps the dialog open.
    bool passes(const std::function<void()>& check, const QString& caption, QComboBox* box);
    void showFailure(const QString& caption, const QString& message, QComboBox* box);

    TPathsPanel* FPaths = nullptr;
};
