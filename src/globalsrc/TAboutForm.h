#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TMouseLabel2;

// The About box: version, what the program is for, whom to contact, and that the reference data
// is a demonstration set.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent);

    // Open an address through the desktop's handler; a failure shows the error box.
    static void OpenWebAddress(const QString& address);
    static void OpenEmailAddress(const QString& address);

    QLabel* VersionLabel = nullptr;
    QLabel* DescLabel = nullptr;
    QLabel* DemoLabel = nullptr;
    QList<TMouseLabel2*> FWebLabels;
    QList<TMouseLabel2*> FEmailLabels;
    QPushButton* CloseBn = nullptr;

private:
    QWidget* ContactPanel(const QString& heading, const QString& address, const QString& email,
                          const QString& web);
};
