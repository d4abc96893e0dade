#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class TIniFiler;

// The prompt, the data and user directory boxes with their Browse buttons and the three
// explanations, as both the paths dialog and the options dialog's "Paths" page show them.
class TPathsPanel : public QWidget
{
    Q_OBJECT
public:
    // The object names of the four captions, which differ between the two dialogs.
    struct TLabelNames
    {
        const char* prompt;
        const char* data;
        const char* user;
        const char* exe;
    };

    TPathsPanel(QWidget* parent, const TLabelNames& names);

    // A message's CR LF line breaks as a label shows them.
    static QString Shown(const QString& text);
    // The box's text without surrounding spaces and one trailing separator.
    static QString PathOf(const QComboBox* box);

    // Reloads both drop-down lists from the settings' recently used directories, keeping the
    // typed texts.
    void FillCombos(const TIniFiler& iniFiler);
    // Lets the user pick a folder for the box, starting at the box's folder (for a list of data
    // folders, the first) or at fallback when that cannot be shown. An empty caption keeps the
    // picker's own. With appendToList, a text ending in ";" gets the folder added to the list;
    // otherwise the folder replaces the text.
    void Browse(QComboBox* box, const QString& caption, bool appendToList, const QString& fallback);
    // Shows the message in the prompt and hands the box to the user with its text selected.
    void ShowFailure(const QString& message, QComboBox* box);
    // The controls in the order Tab visits them.
    QList<QWidget*> TabOrder() const;

    QLabel* PromptTitle = nullptr;
    QLabel* PromptLabel = nullptr;
    QLabel* DataLabel = nullptr;
    QComboBox* DataCb = nullptr;
    QPushButton* SetDataBn = nullptr;
    QLabel* DataMemo = nullptr;
    QLabel* UserLabel = nullptr;
    QComboBox* UserCb = nullptr;
    QPushButton* SetUserBn = nullptr;
    QLabel* UserMemo = nullptr;
    QLabel* ExeTitle = nullptr;
    QLabel* ExeLabel = nullptr;
    QLabel* ExeMemo = nullptr;
};
