#pragma once

#include "data/TNotesDefnServer.h"

#include <QTextDocument>
#include <memory>

class TTable;

// The species descriptions of a report: for one species its reference notes, or a heading
// line of its names when those are left out, and the user's own notes under "Notes".
class TPrintDefnServer : public TNotesDefnServer
{
public:
    TPrintDefnServer();
    ~TPrintDefnServer() override;

    QString GetDefnString() override;

    // Appends the description of species id at the end of target. Raises EVelloraError when
    // the species, or its reference notes while those are wanted, cannot be found.
    void GetData(int id, QTextDocument& target, bool notes, bool userNotes);
    // Loads the current record's reference notes, or the user's notes, into the scratch
    // document; the number of lines they hold, 0 for none.
    int GetNotes();
    int GetUserNotes();

private:
    [[noreturn]] void NotFound(const char* operation, const char* what, int id) const;
    void WriteNames(QTextDocument& target) const;
    void WriteUserNotes(QTextDocument& target);
    int LoadBlob(const TTable& table, const QString& field);

    // The blob being copied is read into this scratch document first, as the user would see it.
    QTextDocument FEdit;
};
