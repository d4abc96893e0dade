#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

// The command line of the key: a sub-command, its arguments and options written "--name=value",
// "--name value" or, for a switch, "--name". Raises EKeyUsage for an option it does not know
// (with the nearest names), a value missing or given to a switch, or an option given twice.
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
    };

    static const std::vector<TOption>& Options();

    void Parse(const QStringList& args);

    // The first word that is not an option; empty when there is none.
    QString Command() const { return FCommand; }
    QStringList Arguments() const { return FArguments; }
    bool Has(const QString& name) const { return FValues.contains(name); }
    QString Value(const QString& name) const { return FValues.value(name); }
    // The names of the options given, in the order given.
    QStringList Given() const { return FGiven; }

private:
    static const TOption& find(const QString& name);

    QString FCommand;
    QStringList FArguments;
    QMap<QString, QString> FValues;
    QStringList FGiven;
};
