#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class TIniFiler;
class TLearnForm;
class TLearnTreeView;

// The finder above the Learn tree: searches the topic names of the tree or the text of the
// page shown, and remembers the words searched for.
class TLearnFindForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLearnFindForm(QWidget* parent);

    void initialise(TLearnForm* learnForm, TIniFiler* iniFiler, TLearnTreeView* treeView);
    // The remembered words joined by "|".
    QString GetFindString() const;
    void FillFindCombo();
    void GoBnClick();

    QFrame* TopPanel = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* TopicRb = nullptr;
    QRadioButton* PageRb = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* GoBn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ComboBox2Change(const QString& typed);
    void rememberText(const QString& text);
    void RadioClick();
    void GoBnMouseDown();

    TIniFiler* FIniFiler = nullptr;
    TLearnForm* FLearnForm = nullptr;
    TLearnTreeView* FTreeView = nullptr;
    bool FComplete = true;
};
