#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TIniFiler;
class TMainFormLink;
class TTaskButtons;

// File > "Publish the key as a web site...": the folder and the species group to publish, with
// progress and a Cancel button while the site is written. The windows' own search and group
// are left as they are.
class TPublishWebForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPublishWebForm(QWidget* parent);

    void initialise(TIniFiler* iniFiler, TMainFormLink* mainForm);

    QLineEdit* FolderEd = nullptr;
    QPushButton* BrowseBn = nullptr;
    QComboBox* GroupCb = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* PublishBn = nullptr;
    QPushButton* CloseBn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void reject() override;

private:
    void BrowseBnClick();
    void PublishBnClick();
    // The number of species published; 0 when cancelled or failed (and told).
    int Publish(const QString& folder, const QString& group);
    void SetEnabled(bool enabled);

    TIniFiler* FIniFiler = nullptr;     // not owned
    TMainFormLink* FMainForm = nullptr; // not owned
    TTaskButtons* FTask = nullptr;
};
