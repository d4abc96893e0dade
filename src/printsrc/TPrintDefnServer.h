#pragma once

#include "data/TNotesDefnServer.h"

#include <QTextDocument>
#include <memory>

class TGroupDiagnoser;
class TTable;

// The species descriptions of a report: for one species its reference notes, or a heading
// line of its names when those are left out; its hair characteristics under that heading; and
// the user's own notes under "Notes", and what the user measured on recorded images identified
// as the species.
class TPrintDefnServer : public TNotesDefnServer
{
public:
    TPrintDefnServer();
    ~TPrintDefnServer() override;

    QString GetDefnString() override;

    // The parts of a description besides its heading.
    struct TParts
    {
        bool notes = true;
        bool userNotes = false;
        bool hair = true;
        // What tells the species from the others of the group.
        bool diagnosis = false;
        // The line of the species' names before notes that do not open with them; a caller
        // that names the species itself leaves it out.
        bool names = true;
    };

    // Appends the description of species id at the end of target. Raises EVelloraError when
    // the species, or its reference notes while those are wanted, cannot be found.
    void GetData(int id, QTextDocument& target, const TParts& parts);
    // Whether species id has a record of reference notes; one made outside the program may not.
    bool HasNotes(int id);
    // Loads the current record's reference notes, or the user's notes, into the scratch
    // document; the number of lines they hold, 0 for none.
    int GetNotes();
    int GetUserNotes();

private:
    [[noreturn]] void NotFound(const char* operation, const char* what, int id) const;
    void WriteNames(QTextDocument& target) const;
    void WriteNotes(QTextDocument& target, const TParts& parts);
    bool NotesOpenWithTheName() const;
    // The hair characteristics and what tells the species apart, as the parts ask.
    void WriteCharacteristics(QTextDocument& target, const TParts& parts);
    void WriteImageMeasures(QTextDocument& target);
    void WriteHair(QTextDocument& target);
    void WriteDiagnosis(QTextDocument& target, int id);
    int32_t RecordValue(const QString& field) const;
    void WriteUserNotes(QTextDocument& target);
    int LoadBlob(const TTable& table, const QString& field);

    // The blob being copied is read into this scratch document first, as the user would see it.
    QTextDocument FEdit;
    // Made on the first report that asks for it; keeps the group's states between species.
    std::unique_ptr<TGroupDiagnoser> FDiagnoser;
};
