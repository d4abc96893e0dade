#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Reads the few shapes of declared SQL that a table layout needs (a size in brackets, the name of
// a key constraint), where a regular expression would cost every process that opens a table the
// compiling of its pattern. Spaces and word characters are ASCII ones.
class TDeclScanner
{
public:
    TDeclScanner(QStringView text, qsizetype from) : FText(text), FPos(from) {}

    // Skips spaces; false when there were none.
    bool Spaces();
    bool Char(char c);
    // The word, without regard to case.
    bool Keyword(QLatin1StringView word);
    QStringView Digits();
    // A name in double quotes, its doubled quotes made single, or a run of word characters;
    // nothing when there is neither.
    std::optional<QString> Name();

private:
    template <typename Pred> QStringView run(Pred pred);

    QStringView FText;
    qsizetype FPos;
};
