#include "TKeyTool.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TKeyCriteria.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyVocabulary.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
const char* const cProgram = "vellora-key";

void printError(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", cProgram, message.toLocal8Bit().constData());
}

void checkArguments(const TKeyCommands::TCommand& command, const TKeyOptions& options)
{
    const int count = int(options.Arguments().size());
    const QString usage = QStringLiteral("usage: %1 %2 %3")
                              .arg(QLatin1String(cProgram), QLatin1String(command.FName),
                                   QLatin1String(command.FArguments))
                              .trimmed();
    if (count < command.FMinArguments)
        throw EKeyUsage(QStringLiteral("too few arguments for %1 (%2)").arg(command.FName, usage));
    if (count > command.FMaxArguments)
        throw EKeyUsage(QStringLiteral("too many arguments for %1, from \"%2\" on (%3)")
                            .arg(QLatin1String(command.FName),
                                 options.Arguments().at(command.FMaxArguments), usage));
    if (command.FCriteria)
        return;
    for (const TKeyOptions::TOption& option : TKeyOptions::Options())
        if (option.FCriterion && options.Has(option.FName))
            throw EKeyUsage(QStringLiteral("option --%1 does not apply to %2")
                                .arg(QLatin1String(option.FName), QLatin1String(command.FName)));
}
} // namespace

QString TKeyTool::VersionText()
{
    return QStringLiteral("%1 %2\n").arg(QLatin1String(cProgram),
                                         QCoreApplication::applicationVersion());
}

QString TKeyTool::HelpText()
{
    QString text = QStringLiteral(
        "Usage: vellora-key [OPTION]... COMMAND [ARGUMENT]...\n"
        "Answer questions about the Vellora hair key: the features and their states,\n"
        "the species that match a description of a hair, the features best looked at\n"
        "next, why a species is excluded, how species differ, a species' description,\n"
        "and the whole key as an SDD document. The data and user directories are found\n"
        "as the program finds them, and nothing is written to either; when one is\n"
        "missing or incomplete, the message names it. On a terminal, export-sdd shows\n"
        "on the standard error how many species it has written.\n"
        "\n"
        "A SPECIES is named by its Latin or common name or its id; a STATE by its name\n"
        "or its code, as the features command lists them. Names are matched without\n"
        "regard to case. Matching is exact unless --fuzzy is given.\n"
        "\n"
        "Commands:\n");
    for (const TKeyCommands::TCommand& command : TKeyCommands::Commands()) {
        const QString synopsis =
            QStringLiteral("%1 %2").arg(command.FName, command.FArguments).trimmed();
        text += QStringLiteral("  %1  %2\n").arg(synopsis, -22).arg(command.FHelp);
    }
    text += QStringLiteral("\nOptions:\n");
    for (const TKeyOptions::TOption& option : TKeyOptions::Options()) {
        const QString name = *option.FValue
                                 ? QStringLiteral("--%1=%2").arg(option.FName, option.FValue)
                                 : QStringLiteral("--%1").arg(option.FName);
        text += QStringLiteral("  %1  %2\n").arg(name, -26).arg(option.FHelp);
    }
    text += QStringLiteral(
        "\n"
        "Exit status:\n"
        "  0  the answer was written\n"
        "  1  the data could not be read or the answer not written\n"
        "  2  an unknown command, option or name, a missing argument, or no usable data\n"
        "\n"
        "Examples:\n"
        "  vellora-key match --cross-section=Oval --medulla=Absent --state=Victoria\n"
        "  vellora-key --json best --fuzzy --diameter=60\n"
        "  vellora-key differences \"Vombatus ursinus\" \"Lasiorhinus latifrons\"\n");
    return text;
}

int TKeyTool::Run(const QStringList& args)
{
    try {
        return run(args);
    } catch (const EKeyUsage& error) {
        printError(error.message());
        return 2;
    } catch (const EVelloraError& error) {
        printError(error.message());
        return 1;
    } catch (const std::exception& error) {
        printError(QString::fromLocal8Bit(error.what()));
        return 1;
    }
}

int TKeyTool::run(const QStringList& args)
{
    TKeyOptions options;
    options.Parse(args);
    if (options.Has(QStringLiteral("help")) || options.Has(QStringLiteral("version"))) {
        TKeyOutput output(false);
        output.Text(options.Has(QStringLiteral("help")) ? HelpText() : VersionText());
        output.Write(stdout);
        return 0;
    }
    if (options.Command().isEmpty())
        throw EKeyUsage(QStringLiteral("no command given; \"%1 --help\" lists them")
                            .arg(QLatin1String(cProgram)));
    const TKeyCommands::TCommand& command = TKeyCommands::Find(options.Command());
    checkArguments(command, options);

    TKeyData data;
    data.Open(options.Value(QStringLiteral("user")), options.Value(QStringLiteral("data")));
    TKeyVocabulary vocabulary;
    vocabulary.Read(data.Search(), *data.DefnServer().GetDefn());
    if (command.FSpecies)
        data.UseGroup(options.Value(QStringLiteral("group")));
    if (command.FCriteria)
        TKeyCriteria::Apply(options, vocabulary, data);

    TKeyOutput output(options.Has(QStringLiteral("json")));
    command.FRun({data, vocabulary, options}, output);
    for (const QString& warning : data.Warnings())
        printError(warning);
    output.Write(stdout);
    return 0;
}
