#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

// The command line of the key: a sub-command, its arguments and options written "--name=value",
// "--name value" or, for a switch, "--name"; "-h" is short for "--help". Raises EKeyUsage for an
// option it does not know (with the nearest names), a value missing, empty or given to a switch,
// or an option given twice.
class TKeyOptions
{
public:
    struct TOption
    {
        const char* FName;
        // Empty for a switch.
        const char* FValue;
        const char* FHelp;
        // Sets a search criterion, so only the commands that match take it.
        bool FCriterion;
        // The one-letter form, or 0.
        char FShort = 0;
        // The commands that take it, separated by spaces, or nullptr when it is not theirs
        // alone.
        const char* FCommand = nullptr;
    };

    static const std::vector<TOption>& Options();
    // The option as the help lists it, e.g. "--group=NAME" or "-h, --help".
    static QString Synopsis(const TOption& option);

    void Parse(const QStringList& args);

    // The first word that is not an option; empty when there is none.
    QString Command() const { return FCommand; }
    QStringList Arguments() const { return FArguments; }
    bool Has(const QString& name) const { return FValues.contains(name); }
    QString Value(const QString& name) const { return FValues.value(name); }
    // The names of the options given, in the order given.
    QStringList Given() const { return FGiven; }

private:
    static const TOption& find(const QString& typed);
    void add(const TOption& option, const QString& value);

    QString FCommand;
    QStringList FArguments;
    QMap<QString, QString> FValues;
    QStringList FGiven;
};
