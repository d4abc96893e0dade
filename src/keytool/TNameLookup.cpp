#include "TNameLookup.h"

#include "EKeyUsage.h"
#include "core/Common.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// A name in double quotes, as a C string writes it, so that names holding commas (such as
// "Continuous, narrow") stay apart from the commas between them.
QString quoted(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString quotedList(const QStringList& names)
{
    QStringList quotedNames;
    for (const QString& name : names)
        quotedNames << quoted(name);
    return quotedNames.join(QStringLiteral(", "));
}

// The test of equals with the typed text already trimmed and in capitals: a species may be
// looked for among tens of thousands of names, and a name in plain ASCII, as nearly all are, is
// compared without a capitalised copy of it.
bool sameName(const QString& name, const QString& wanted)
{
    const QString trimmed = btrim(name);
    const bool ascii =
        std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return trimmed.toUpper() == wanted;
    return std::equal(
        trimmed.begin(), trimmed.end(), wanted.begin(), wanted.end(), [](QChar c, QChar upper) {
            const char16_t u = c.unicode();
            return (u >= u'a' && u <= u'z' ? u - (u'a' - u'A') : u) == upper.unicode();
        });
}

} // namespace

TNameLookup::TNameLookup(QString what, bool codes, QString where)
    : FWhat(std::move(what)), FWhere(std::move(where)), FCodes(codes)
{
}

void TNameLookup::Add(int code, const QString& name)
{
    if (!name.trimmed().isEmpty())
        FNames.emplace_back(name, code);
}

int TNameLookup::Find(const QString& text) const
{
    const QString wanted = btrim(text).toUpper();
    for (const auto& [name, code] : FNames)
        if (sameName(name, wanted))
            return code;
    bool number = false;
    const int code = text.trimmed().toInt(&number);
    if (FCodes && number &&
        std::any_of(FNames.begin(), FNames.end(), [&](const auto& n) { return n.second == code; }))
        return code;
    QString message = QStringLiteral("unknown %1 %2").arg(FWhat, quoted(text));
    if (!FWhere.isEmpty())
        message += QLatin1Char(' ') + FWhere;
    const QStringList nearest = Nearest(text);
    if (!nearest.isEmpty())
        message += QStringLiteral("; nearest: ") + quotedList(nearest);
    else if (FNames.size() <= cListed)
        message += QStringLiteral("; known: ") + quotedList(Names());
    throw EKeyUsage(message);
}

QStringList TNameLookup::Names() const
{
    QStringList names;
    for (const auto& [name, code] : FNames)
        names << name;
    return names;
}

// Names that hold the text come first, then the others by edit distance; a name that
// needs more than a third of its letters changed is no suggestion.
QStringList TNameLookup::Nearest(const QString& text, int count) const
{
    const QString wanted = text.trimmed().toLower();
    std::vector<std::tuple<bool, int, size_t>> ranked;
    for (size_t i = 0; i < FNames.size(); ++i) {
        const QString name = FNames[i].first.toLower();
        const bool holds = !wanted.isEmpty() && name.contains(wanted);
        const int distance = Distance(wanted, name);
        if (holds || distance <= std::max(wanted.size(), name.size()) / 3)
            ranked.emplace_back(!holds, distance, i);
    }
    std::sort(ranked.begin(), ranked.end());
    QStringList names;
    for (const auto& [notHeld, distance, index] : ranked) {
        if (names.size() >= count)
            break;
        if (!names.contains(FNames[index].first))
            names << FNames[index].first;
    }
    return names;
}

// Levenshtein distance over one row of the table.
int TNameLookup::Distance(const QString& a, const QString& b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 0; i < a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i) + 1;
        for (qsizetype j = 0; j < b.size(); ++j) {
            const int above = row[size_t(j) + 1];
            const int cost = a[i] == b[j] ? 0 : 1;
            row[size_t(j) + 1] = std::min({above + 1, row[size_t(j)] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row.back();
}
