#pragma once

#include <QByteArray>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QPrinter;
class QToolBar;
class QUrl;
class TIniFiler;
class TLearnBrowser;
class TLearnTreeForm;
class TMainFormLink;
class TSession;
class TTable;

// Learn mode: the tutorial page viewer, served from the "Learn" table where it holds a page or
// picture, else from the learn directory.
class TLearnForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLearnForm(QWidget* parent);
    ~TLearnForm() override;

    // The table is opened on session, where the learn database is bound.
    void initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, QToolBar* learnTBar,
                    TLearnTreeForm* learnTree, TSession& session);
    void EnterMode();
    bool ExitMode();
    bool WriteIniFiler();
    void ReadIniFiler() {}
    // Loads the settings' location page.
    void LearnChanged();
    void BackBn();
    void FwdBn();
    void HomeBn();
    // Asks for the printer; printed to a file, the page goes to the export folder under its
    // title unless the user names another file.
    void PrintBn();
    // Prints the page shown, on printer's page range (all pages when it has none).
    void PrintPages(QPrinter& printer) const;
    // Selects the next occurrence of text in the page; false when the page has none.
    bool Find(const QString& text);
    void UpdateLearnTree();
    void CloseDataSets();
    void ForceToRoot();

    TLearnBrowser* WebBrowser = nullptr;

private:
    QString PageTitle() const;
    std::optional<QByteArray> LoadFromStream(const QString& src);
    void WebBrowserHistoryChange();
    void WebBrowserHotSpotTargetClick(const QUrl& url, bool& handled);

    TMainFormLink* FOndrelMainForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
    QToolBar* FLearnTBar = nullptr;
    QAction* FBackBn = nullptr;
    QAction* FFwdBn = nullptr;
    TLearnTreeForm* FLearnTree = nullptr;
    std::unique_ptr<TTable> FTable;
    QString FCurrentName;
    // While the databases close, pages are read from their files only.
    bool FServeFromTable = true;
};
