#pragma once

#include "core/TByteSet.h"

#include <QWidget>

class QFrame;
class TIniFiler;
class TLearnFindForm;
class TLearnForm;
class TLearnTreeView;
class TMainFormLink;

// The left pane of Learn mode: the finder above the tree of tutorial pages.
class TLearnTreeForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLearnTreeForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TLearnForm* learn, TIniFiler* iniFiler);
    // Opens the page of a node, given its name path, in the viewer.
    void LearnChanged(const QString& namePath);
    // Selects the node of the page the viewer has opened.
    void ChangeLearn(const QString& path, const QString& name);
    void UpdateDisplay(const TByteSet& codes);
    void RefreshDisplay();

    TLearnTreeView* TreeView() const { return FLearnTreeView; }
    TLearnFindForm* FindLearn() const { return FFindLearn; }

    QFrame* TopPanel = nullptr;
    QFrame* BotPanel = nullptr;

private:
    TIniFiler* FIniFiler = nullptr;
    TLearnTreeView* FLearnTreeView = nullptr;
    TMainFormLink* FOndrelMainForm = nullptr;
    TLearnForm* FLearn = nullptr;
    TLearnFindForm* FFindLearn = nullptr;
};
