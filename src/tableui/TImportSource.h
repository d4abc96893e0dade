#pragma once

#include "tableio/TCsvTable.h"
#include "tableio/TTablePreview.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What the import window brings species in from: items (a spreadsheet's columns, a
// document's characters) each mapped to one of a list of choices, then a preview in the layout
// of a table, then the write. The window shows and changes it; the source does the work.
class TImportSource
{
public:
    using TProgress = std::function<void(int done, int total)>;

    virtual ~TImportSource() = default;

    // The heading of the items' column in the mapping step: "Column", "Character".
    virtual QString ItemWord() const = 0;
    virtual int Count() const = 0;
    virtual QString Name(int item) const = 0;
    // A value of the item, for the user to recognise it.
    virtual QString Example(int item) const = 0;
    // What an item may be mapped to; the first choice leaves it out.
    virtual QStringList Choices() const = 0;
    // The choices the item can take, by their index in Choices; all of them unless said.
    virtual QList<int> Allowed(int item) const;
    virtual int Choice(int item) const = 0;
    // Raises EVelloraError when the item cannot take the choice.
    virtual void SetChoice(int item, int choice) = 0;
    // What keeps the mapping from being used; empty when it can be.
    virtual QStringList MappingProblems() const { return {}; }
    // What the import leaves out, in plain words, for the preview.
    virtual QStringList LeftOut() const { return {}; }

    // The rows as the preview shows them (the first the headings), and the problems that name
    // them.
    virtual TCsvTable Table() = 0;
    virtual TTablePreview Preview(const TProgress& progress) = 0;
    virtual QList<int> Write(const TTablePreview& preview, const TProgress& progress) = 0;
};
