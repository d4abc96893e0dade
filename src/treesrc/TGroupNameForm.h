#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TIniFiler;

// Asks for the name of a species group; the name is the text of SpecListCb. OK closes only
// for a name that can be used, after asking before an existing group is overwritten.
class TGroupNameForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGroupNameForm(QWidget* parent);

    // mode: 0 a new group from the search, 1 a new group, 2 a new name for a group.
    void initialise(TIniFiler* iniFiler, int mode);
    // The typed name without surrounding spaces.
    QString GroupName() const;

    QLabel* PromptLabel = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* SpecListCb = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBn = nullptr;

public slots:
    void accept() override;

private:
    bool CanClose();
    bool refuse();
    void HelpBnClick();

    TIniFiler* FiniFiler = nullptr;
    bool FCanClose = true;
};
