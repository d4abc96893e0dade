/*
 * Keeps one table of a name for scripts and a heading for people for each finding kind; its row
 * order is the order All returns and so the order the report lists kinds in, and each lookup scans
 * that table.
 */
#include "TCheckKinds.h"

namespace {
struct TKindWords
{
    TCheckKind Kind;
    const char* Name;
    const char* Heading;
};

const TKindWords cKinds[] = {
    {ckNames, "names", "Names that break the rules"},
    {ckIds, "ids", "Ids near the limit"},
    {ckRanges, "ranges", "Measurements missing or out of order"},
    {ckExactSets, "not-told-apart-exact", "Species not told apart by exact matching"},
    {ckFuzzySets, "not-told-apart-fuzzy", "Species not told apart by fuzzy matching"},
    {ckUnknown, "unknown-features", "Features left unknown"},
    {ckPictures, "no-pictures", "Picture pages without pictures"},
    {ckStatePictures, "no-state-picture", "States without a picture"},
    {ckMap, "no-map", "Species without a distribution map"},
    {ckNotes, "no-notes", "Species without notes"},
};

// A linear scan; a kind with no row gets the first row's words.
const TKindWords& wordsOf(TCheckKind kind)
{
    for (const TKindWords& words : cKinds)
        if (words.Kind == kind)
            return words;
    return cKinds[0];
}
} // namespace

const QList<TCheckKind>& TCheckKinds::All()
{
    // Built once on the first call, in the table's row order.
    static const QList<TCheckKind> kinds = [] {
        QList<TCheckKind> all;
        for (const TKindWords& words : cKinds)
            all << words.Kind;
        return all;
    }();
    return kinds;
}

QString TCheckKinds::Heading(TCheckKind kind)
{
    return QString::fromLatin1(wordsOf(kind).Heading);
}

QString TCheckKinds::Name(TCheckKind kind)
{
    return QString::fromLatin1(wordsOf(kind).Name);
}

QString TCheckKinds::SeverityName(TCheckSeverity severity)
{
    // Any severity other than csError is written as "warning".
    return severity == csError ? QStringLiteral("error") : QStringLiteral("warning");
}
