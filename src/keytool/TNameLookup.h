#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Names that stand for codes, found as a person types them: case and surrounding spaces do not
// count, and the code itself may be given in digits. A name that is not there raises EKeyUsage
// naming what was looked for and the nearest names.
class TNameLookup
{
public:
    // what names the kind of thing in messages, e.g. "cross-section state"; where, when given,
    // follows the name, e.g. "in group Default".
    explicit TNameLookup(QString what, bool codes = true, QString where = QString());

    void Add(int code, const QString& name);
    int Find(const QString& text) const;
    // The names closest to text in edit distance, nearest first; ties in the order added.
    QStringList Nearest(const QString& text, int count = 3) const;
    QStringList Names() const;

    static int Distance(const QString& a, const QString& b);

private:
    // When no name is near, a list this short is given whole.
    static constexpr size_t cListed = 30;

    QString FWhat;
    QString FWhere;
    bool FCodes = true;
    std::vector<std::pair<QString, int>> FNames;
};
