#pragma once

#include "TEditPage.h"

class TRichEdit98Editor;

// The species' reference notes, written in the same small word processor as the user's notes.
class TNotesPage : public TEditPage
{
    Q_OBJECT
public:
    explicit TNotesPage(QWidget* parent);

    QString Title() const override { return tr("No&tes"); }
    void Load(const TSpeciesRecord& record) override;
    void Store(TSpeciesRecord& record) const override;
    bool ShowProblem(const TRecordProblem& problem) override;

    TRichEdit98Editor* NotesEditor = nullptr;

private:
    // The notes as loaded: written back untouched unless the user changed them.
    QByteArray FLoaded;
};
