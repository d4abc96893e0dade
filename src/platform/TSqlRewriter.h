#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Reads an SQL statement as the program writes it and finds the tables it names (after FROM,
// JOIN, INTO and UPDATE), so that the store can attach just those files and put each table's
// qualified, quoted name in its place. The SQL words that are also taxonomy names ("Order",
// "Group") are quoted where they stand for a field rather than start an ORDER BY or GROUP BY,
// and so is any SQL word next to a "." (a qualified name).
class TSqlRewriter
{
public:
    explicit TSqlRewriter(const QString& sql);

    // The tables the statement names, each once, in the order of first mention.
    const QStringList& Tables() const { return FTables; }
    QString Rewrite(const std::function<QString(const QString& table)>& tableSql) const;

private:
    struct TToken
    {
        enum TKind
        {
            tkSpace,
            tkWord,
            tkQuoted,
            tkOther
        };
        TKind Kind = tkOther;
        QString Text; // as written
        QString Name; // the identifier a word or quoted name stands for
        bool Table = false;
        bool Quote = false;
    };

    void Tokenize(const QString& sql);
    void FindTables();
    void QuoteNames();
    int MarkTable(int s, bool columnListMayFollow);
    int MarkTableList(int s, bool commaList);
    TToken* Sig(int s);
    bool IsWord(int s, const char* word);
    bool IsPunct(int s, QChar c);

    QList<TToken> FTokens;
    QList<int> FSig; // indexes of the tokens that are neither space nor comment
    QStringList FTables;
};
