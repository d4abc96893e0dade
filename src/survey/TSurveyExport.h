#pragma once

#include <QByteArray>
#include <QString>

class TSurveyFile;

// A survey written for analysis elsewhere: the hairs or the samples as CSV, one row each under a
// header naming every column, and the occurrences as Darwin Core CSV, one row per species (or
// "one of" set) per sample, as a biodiversity portal imports them.
class TSurveyExport
{
public:
    enum TFormat
    {
        efHairs,
        efSamples,
        efDarwinCore
    };

    static QByteArray Bytes(TSurveyFile& file, TFormat format);
    // Writes the export in one step: the file at path is the old one or the whole new one.
    static void Save(TSurveyFile& file, TFormat format, const QString& path);

    // The Darwin Core terms the occurrence file has as its header, in its order.
    static QStringList DarwinCoreTerms();
};
