#pragma once

#include <QString>
#include <functional>

class QPrinter;

// Prints to a PDF file without harm to the file there before. Qt's PDF writer does not report
// a write that failed, so the pages go to a scratch file in a work folder beside the file
// first; only a file that is whole (it ends with the PDF trailer) then takes the place of the
// printer's file, in one step.
class TPdfOutput
{
public:
    using TPages = std::function<void(QPrinter& printer)>;

    // Whether the printer writes a PDF file, rather than sending its pages to a printer or to a
    // print preview.
    static bool WritesFile(const QPrinter& printer);
    // Prints the pages onto the printer. When it writes a PDF file and the file cannot be
    // written whole, the file is left as it was and EVelloraError names `who` (the caller's
    // class and operation), the file and the reason. The printer keeps its file name.
    static void Print(QPrinter& printer, const TPages& pages, const QString& who);

private:
    static void PrintInto(QPrinter& printer, const TPages& pages, const QString& scratchFile);
    static bool EndsWhole(const QString& scratchFile);
};
