#pragma once

#include <QString>

class QWidget;
class TIniFiler;

// The road for a data folder the user cannot change (as where the system's package installs
// it): before the first change to the reference data, the user is asked once whether to make
// a private copy and use it. The copy runs with progress and can be cancelled; the Data path is
// switched only once the copy is whole, the old folder staying in the list of recent ones.
class TPrivateDataCopy
{
public:
    enum TOutcome
    {
        pcChangeable, // the folder in use could be changed already
        pcCopied,     // a private copy is now the data folder: the databases must be reopened
        pcCancelled   // the user said No, cancelled the copy or it failed: do nothing
    };

    static TOutcome MakeChangeable(QWidget* parent, TIniFiler& iniFiler);

    static QString Question(const QString& folder, const QString& copy);
    // A question of the private-copy road, Yes by default; true on Yes.
    static bool AskYes(QWidget* parent, const QString& text, const char* name);

private:
    static bool CopyWithProgress(QWidget* parent, const QString& from, const QString& to);
};
