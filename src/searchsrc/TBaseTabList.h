#pragma once

#include <QString>

#include <memory>
#include <vector>

class QTextEdit;
class QWidget;
class TBaseDefnServer;
class TBaseTab;
class TIniFiler;
class TTwainForm;

// The tabs of a mode form, entry i serving page i of the form's page control. The form calls
// it by page index: a negative index (no page) or one past the built tabs does nothing.
class TBaseTabList
{
public:
    TBaseTabList();
    virtual ~TBaseTabList();
    TBaseTabList(const TBaseTabList&) = delete;
    TBaseTabList& operator=(const TBaseTabList&) = delete;

    void initialise(QWidget* form, TBaseDefnServer* baseDefnServer);

    int Count() const { return int(FItems.size()); }
    // The tab serving page index; none for an index that names no tab.
    TBaseTab* Tab(int index) const;

    virtual int AddTab();
    virtual int AddNotesTab(QTextEdit* notesEdit);
    // A page showing the map, which fills locationTab.
    virtual void AddLocationTab(QWidget* locationTab);
    virtual void SelectChanged(int index);
    // False during start-up without asking the tab; a failure is shown and answers false.
    virtual bool PostEdits(int index);
    // Lays the tab out with its content hidden; without force only when it is not laid out.
    virtual void Layout(int index, bool force);
    // Showing first lets pending window messages run.
    virtual void Hide(int index, bool hideit);

    void WriteIniFiler();
    void ReadIniFiler();
    void EnterMode();
    void ExitMode();
    void ResetSearch();
    void ShowCriteria();
    void ResetImages();
    void ResetFlags(int index);
    // Every tab is to be laid out again when next shown (the form's size changed).
    void UnLayAll();
    // The Compare option was toggled: the compare side of the picture page at index opens or
    // closes.
    void TwainBnClick(int index);
    // A command of the recorded-images toolbar, given to the compare panel of the page at
    // index; nothing for a page without one.
    void TwainCommand(int index, void (TTwainForm::*command)());

protected:
    // Takes a tab that is made and initialised; the adding operations build their tab in a
    // unique_ptr so that one failing half-way is freed and leaves the list as it was.
    int Append(std::unique_ptr<TBaseTab> tab);
    QString ClassName() const;

    QWidget* FForm = nullptr;                   // not owned
    TBaseDefnServer* FBaseDefnServer = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr;             // not owned

private:
    void ForEach(void (TBaseTab::*op)());

    std::vector<std::unique_ptr<TBaseTab>> FItems;
};
