/*
 * Finds the table names in an SQL statement and rebuilds the statement with each table name
 * replaced by text from the caller. The constructor splits the SQL into tokens, including runs of
 * spaces and comments. FSig indexes the tokens that are not space, so neighbours can be found by
 * significant position. FindTables marks the names after FROM, JOIN, INTO and UPDATE. QuoteNames
 * then marks words that must be quoted as identifiers. Rewrite joins the tokens again, so spacing
 * and comments are kept as written.
 */
#include "TSqlRewriter.h"

#include "TTableSchema.h"

#include <sqlite3.h>

namespace {
bool wordChar(QChar c)
{
    // Any character above ASCII counts as part of a word.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c.unicode() > 127;
}

bool isKeyword(const QString& word)
{
    const QByteArray text = word.toUtf8();
    // sqlite3_keyword_check reports whether SQLite takes the text as a keyword.
    return sqlite3_keyword_check(text.constData(), int(text.size())) != 0;
}

// The end of a quoted run that starts at start with the character open and ends with close; a
// doubled close character stands for itself.
int quotedEnd(const QString& sql, int start, QChar close)
{
    int i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            // A doubled close character is skipped, as in 'it''s', except for "]", which has no
            // escape. A run that is never closed ends at the end of the SQL.
            if (i + 1 < sql.size() && sql[i + 1] == close && close != QLatin1Char(']')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return int(sql.size());
}
} // namespace

TSqlRewriter::TSqlRewriter(const QString& sql)
{
    // The order matters: FindTables works on FSig, which Tokenize builds, and QuoteNames skips the
    // tokens that FindTables marked.
    Tokenize(sql);
    FindTables();
    QuoteNames();
}

void TSqlRewriter::Tokenize(const QString& sql)
{
    int i = 0;
    const int n = int(sql.size());
    // Reading past the end gives a null QChar, so look-ahead needs no bounds checks.
    auto at = [&](int k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const QChar c = sql[i];
        TToken token;
        int end = i + 1;
        if (c.isSpace()) {
            token.Kind = TToken::tkSpace;
            while (end < n && sql[end].isSpace())
                ++end;
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            token.Kind = TToken::tkSpace;
            // A line comment stops before the newline, which becomes a space token of its own.
            while (end < n && sql[end] != QLatin1Char('\n'))
                ++end;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            token.Kind = TToken::tkSpace;
            const int close = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            // An unclosed block comment runs to the end.
            end = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'')) {
            end = quotedEnd(sql, i, c);
        } else if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && at(i + 1) == '\'') {
            // A blob literal such as x'0A' is one token; the quote search starts at its quote.
            end = quotedEnd(sql, i + 1, QLatin1Char('\''));
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            end = quotedEnd(sql, i, close);
            token.Kind = TToken::tkQuoted;
            // Strips the opening and closing characters and undoes doubling, so "a""b" gives the
            // name a"b.
            QString name = sql.mid(i + 1, end - i - 2);
            if (close != QLatin1Char(']'))
                name.replace(QString(2, close), QString(close));
            token.Name = name;
        } else if (c.isDigit() || (c == QLatin1Char('.') && at(i + 1).isDigit())) {
            // A number takes in letters, dots and a sign after e or E, so 1.5e-3 and 0x1F are one
            // token each.
            while (end < n && (wordChar(sql[end]) || sql[end] == QLatin1Char('.') ||
                               ((sql[end] == QLatin1Char('+') || sql[end] == QLatin1Char('-')) &&
                                (sql[end - 1] == QLatin1Char('e') || sql[end - 1] == 'E'))))
                ++end;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$') ||
                    c == QLatin1Char('?')) &&
                   wordChar(at(i + 1))) {
            // Parameters such as :name, @x, $y and ?1 are single tokens, kept apart from words.
            while (end < n && wordChar(sql[end]))
                ++end;
        } else if (wordChar(c)) {
            token.Kind = TToken::tkWord;
            while (end < n && wordChar(sql[end]))
                ++end;
            token.Name = sql.mid(i, end - i);
        }
        // A token that no branch claimed is one character of its own, such as "(", "," or ".".
        token.Text = sql.mid(i, end - i);
        if (token.Kind != TToken::tkSpace)
            FSig << int(FTokens.size());
        FTokens << token;
        i = end;
    }
}

TSqlRewriter::TToken* TSqlRewriter::Sig(int s)
{
    // An index outside the range gives null, so callers can look at s - 1 and s + 1 freely.
    return s >= 0 && s < FSig.size() ? &FTokens[FSig[s]] : nullptr;
}

bool TSqlRewriter::IsWord(int s, const char* word)
{
    const TToken* token = Sig(s);
    return token && token->Kind == TToken::tkWord &&
           token->Name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool TSqlRewriter::IsPunct(int s, QChar c)
{
    const TToken* token = Sig(s);
    return token && token->Kind == TToken::tkOther && token->Text == QString(c);
}

// Marks the table name at s; returns the position after it, or s when none stands there.
int TSqlRewriter::MarkTable(int s, bool columnListMayFollow)
{
    TToken* token = Sig(s);
    if (!token || (token->Kind != TToken::tkWord && token->Kind != TToken::tkQuoted))
        return s;
    // A qualified name is not one of ours; a name followed by "(" after FROM is a function.
    if (IsPunct(s + 1, QLatin1Char('.')) || (!columnListMayFollow && IsPunct(s + 1, '(')))
        return s;
    token->Table = true;
    // Each name appears once in FTables, compared without regard to case.
    if (!FTables.contains(token->Name, Qt::CaseInsensitive))
        FTables << token->Name;
    return s + 1;
}

int TSqlRewriter::MarkTableList(int s, bool commaList)
{
    while (true) {
        const int after = MarkTable(s, false);
        if (after == s)
            return s;
        s = after;
        if (IsWord(s, "AS")) {
            // Skips AS and the alias after it.
            s += 2;
        } else if (const TToken* alias = Sig(s)) {
            // A bare alias is taken only when it is quoted or is not a keyword, so "FROM a WHERE"
            // does not take WHERE as an alias.
            if (alias->Kind == TToken::tkQuoted ||
                (alias->Kind == TToken::tkWord && !isKeyword(alias->Name)))
                ++s;
        }
        // Only FROM takes a comma list; JOIN names one table.
        if (!commaList || !IsPunct(s, QLatin1Char(',')))
            return s;
        ++s;
    }
}

void TSqlRewriter::FindTables()
{
    for (int s = 0; s < FSig.size(); ++s) {
        if (IsWord(s, "FROM") || IsWord(s, "JOIN")) {
            // Subtracting 1 lets the loop's ++s land on the first token the list did not consume.
            // In "FROM a x, b JOIN c", the list stops at JOIN, which the next turn then handles.
            s = MarkTableList(s + 1, IsWord(s, "FROM")) - 1;
        } else if (IsWord(s, "INTO")) {
            MarkTable(s + 1, true);
        } else if (IsWord(s, "UPDATE") && !IsWord(s - 1, "DO")) {
            // "UPDATE OR REPLACE t" has its table three positions on.
            MarkTable(IsWord(s + 1, "OR") ? s + 3 : s + 1, false);
        }
    }
}

void TSqlRewriter::QuoteNames()
{
    for (int s = 0; s < FSig.size(); ++s) {
        TToken* token = Sig(s);
        // Table tokens are skipped because Rewrite replaces them whole.
        if (token->Kind != TToken::tkWord || token->Table)
            continue;
        const bool clauseWord = IsWord(s, "ORDER") || IsWord(s, "GROUP");
        if (clauseWord)
            token->Quote = !IsWord(s + 1, "BY");
        else
            token->Quote = isKeyword(token->Name) &&
                           (IsPunct(s - 1, QLatin1Char('.')) || IsPunct(s + 1, QLatin1Char('.')));
    }
}

QString TSqlRewriter::Rewrite(const std::function<QString(const QString&)>& tableSql) const
{
    QString sql;
    for (const TToken& token : FTokens) {
        // Each marked table is replaced by whatever tableSql returns for its name.
        if (token.Table)
            sql += tableSql(token.Name);
        else if (token.Quote)
            sql += TTableSchema::Quote(token.Name);
        else
            sql += token.Text;
    }
    return sql;
}
