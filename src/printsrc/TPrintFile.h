#pragma once

#include <QString>

class QPrinter;
class TIniFiler;

// The PDF file a report goes to when the user prints to a file and names none: a name every
// common file system takes, in the folder the program keeps the user's exports in.
class TPrintFile
{
public:
    // The name with each character that a file name on a common file system may not hold, or
    // that a shell or file manager trips over (control characters), made "-".
    static QString SafeName(const QString& name);
    // The settings' export folder, made if missing; the home folder when it cannot be made, so
    // that a print can still go where the user says.
    static QString Folder(const TIniFiler& settings);
    // Offers folder/SafeName(name).pdf as the printer's file unless it has one already, which
    // the user chose; the printer chosen and the kind of output stay as they were.
    static void Suggest(QPrinter& printer, const QString& folder, const QString& name);
};
