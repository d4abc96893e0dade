#pragma once

#include <QDialog>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QTextDocument;
class QTimer;
class TGroupKey;
class TIniFiler;
class TTreeDefnServer;

// "Print a key for this group": a dichotomous key to the species of the current group, or to
// those the search leaves, in exact or fuzzy matching (the current setting first), shown as it
// will print, and printed, previewed, saved as PDF, RTF
// or one HTML file that opens in any browser, or copied. A long key shows its first page as soon
// as it is built and is written on while the dialog answers; Cancel (or Escape) then goes back to
// the key shown before.
class TKeyPrintForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKeyPrintForm(QWidget* parent);
    ~TKeyPrintForm() override;

    // Starts with the species the search leaves when it leaves some but not all.
    void Initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer);

    // The key written to a file in one step; EVelloraError when it cannot be, and any file
    // there before is left as it was.
    void SavePdf(const QString& fileName) const;
    void SaveRtf(const QString& fileName) const;
    void SaveHtml(const QString& fileName) const;
    const QTextDocument& Document() const;

    QRadioButton* GroupRb = nullptr;
    QRadioButton* InPlayRb = nullptr;
    QRadioButton* ExactRb = nullptr;
    QRadioButton* FuzzyRb = nullptr;
    QTextBrowser* KeyView = nullptr;
    QLabel* StatusLbl = nullptr;
    // Shown while a key is written.
    QPushButton* CancelBn = nullptr;
    QPushButton* PrintBn = nullptr;
    QPushButton* PreviewBn = nullptr;
    QPushButton* PdfBn = nullptr;
    QPushButton* RtfBn = nullptr;
    QPushButton* HtmlBn = nullptr;
    QPushButton* CopyBn = nullptr;
    QPushButton* HelpBn = nullptr;
    QPushButton* CloseBn = nullptr;

protected:
    void reject() override;

private:
    struct TWriting;

    QPushButton* AddButton(const QString& name, const QString& text);
    // A titled box of two choices, one stop for Tab; choosing either builds the key again.
    QGroupBox* AddChoice(const QString& title, QButtonGroup*& group, QRadioButton* first,
                         QRadioButton* second);
    // Builds the key of the choice, with progress shown once it takes a while; a build the
    // user cancels leaves the key shown before, and its choice, as they were.
    void BuildKey();
    std::unique_ptr<TGroupKey> MakeKey(bool inPlayOnly, bool fuzzy);
    void KeepLastKey();
    // Shows the new key; a long one from its first parts at once, while the whole is written
    // part by part between the window's events, its choices and output waiting until it is
    // whole.
    void StartWriting(std::unique_ptr<TGroupKey> key, bool inPlayOnly, bool fuzzy);
    void WriteMore();
    void FinishWriting();
    // Shows the whole key in place of its first parts, or of the key before.
    void ShowWhole(QTextDocument* whole, bool afterFirstPage);
    // The key being written goes, and the one before is shown again.
    void DropWriting();
    void CancelWriting();
    void ShowKeyStatus();
    void EnableOutput(bool on);
    void PrintOrPreview(bool preview);
    // Asks for a file of the kind, the key's title offered as its name, then saves it there.
    void SaveAs(const QString& suffix, const QString& filter,
                void (TKeyPrintForm::*save)(const QString&) const);
    void CopyBnClick();
    void HelpBnClick();
    // Runs a user action; a failure is shown in the error box named after the operation.
    template <class Action> void Guarded(const char* operation, Action action);

    TIniFiler* FIniFiler = nullptr;             // not owned
    TTreeDefnServer* FTreeDefnServer = nullptr; // not owned
    QButtonGroup* FChoice = nullptr;
    QButtonGroup* FMatching = nullptr;
    std::unique_ptr<TGroupKey> FKey;
    // The choices FKey was built for.
    bool FKeyInPlay = false;
    bool FKeyFuzzy = false;
    // FKey's document (owned by this dialog, as every document the view shows).
    QTextDocument* FDocument = nullptr;
    std::unique_ptr<TWriting> FWriting;
    QTimer* FWriteTimer = nullptr;
};
