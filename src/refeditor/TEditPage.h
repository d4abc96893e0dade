#pragma once

#include <QWidget>

class TSpeciesRecord;
struct TRecordProblem;

// One page of the species editor: it shows its part of the record and writes the user's
// changes back, and it can point the user at a problem that belongs to it.
class TEditPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QString Title() const = 0;
    virtual void Load(const TSpeciesRecord& record) = 0;
    virtual void Store(TSpeciesRecord& record) const = 0;
    // True when the problem is this page's: the control at fault then has the focus.
    virtual bool ShowProblem(const TRecordProblem& problem) = 0;
};
