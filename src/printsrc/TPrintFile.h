#pragma once

#include <QString>

class QPrinter;

// The PDF file a report goes to when the user prints to a file and names none: a name every
// common file system takes, in the folder the program keeps the user's exports in.
class TPrintFile
{
public:
    // The name with each character that a file name on a common file system may not hold, or
    // that a shell or file manager trips over (control characters), made "-".
    static QString SafeName(const QString& name);
    // Offers folder/SafeName(name).pdf as the printer's file unless it has one already, which
    // the user chose; the printer chosen and the kind of output stay as they were.
    static void Suggest(QPrinter& printer, const QString& folder, const QString& name);
};
