#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class TIntList;

// One species-group list file held as its bytes, line by line, so that a change touches only the
// lines of the ids it adds or removes: every other line keeps its text and its line end exactly.
// A line lists a species when, after optional blanks, it holds a signed decimal number followed
// by the end of the line or by a blank; whatever follows that blank is the user's note on the
// species and stays with it. Any other line ("1.5e3", "12;", words, blank lines) lists nothing
// and is never changed.
class TGroupFile
{
public:
    explicit TGroupFile(const QString& fName);

    // Loads the file; false when there is none, which is an empty group. Raises EVelloraError
    // naming `who` when the file cannot be read.
    bool Read(const QString& who);
    const QString& FileName() const { return FName; }

    // The ids of the lines that list one, in file order, repeats included.
    QList<int32_t> Ids() const;
    bool Lists(int32_t id) const;
    // The number (from 1) of the first line that is neither blank nor lists a species; 0 when
    // there is none.
    int FirstForeignLine() const;
    // Whether every line that is not blank holds an id and nothing else.
    bool Bare() const;

    // Gives each id not listed yet a line of its own, placed before the first line of a greater
    // id, or at the end.
    void Add(const QList<int32_t>& ids);
    // Drops every line that lists the id; false when none did.
    bool Remove(int32_t id);
    // Makes the file list exactly these ids: lines of other ids go, missing ids are added.
    void ListExactly(const TIntList& ids);

    QByteArray Bytes() const;
    // Replaces the file in one step when it was changed or did not exist; a failed write leaves
    // the old file and raises EVelloraError naming `who`.
    void Write(const QString& who);

private:
    struct TLine
    {
        QByteArray Text;
        QByteArray End;
        bool HasId = false;
        bool Bare = false;
        int32_t Id = 0;
    };
    static TLine Parse(const QByteArray& text, const QByteArray& end);
    static QList<TLine> Split(const QByteArray& bytes);

    QString FName;
    // A UTF-8 byte order mark before the first line belongs to the file, not to a line.
    bool FByteOrderMark = false;
    QList<TLine> FLines;
    bool FExists = false;
    bool FChanged = false;
};
