#include "TKeyTool.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TKeyCriteria.h"
#include "TKeyData.h"
#include "TKeyHelp.h"
#include "TKeyMediaProgram.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyVocabulary.h"
#include "core/Common.h"
#include "platform/TMappedReads.h"

#include <cstdio>

namespace {
const char* const cProgram = "vellora-key";

// Every line carries the program's name, so that a script sorting the error stream by it
// keeps the lines of a message together; a control character in a name it quotes is shown.
void printError(const QString& message)
{
    QString text = message.trimmed();
    for (const QString& line :
         text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
        std::fprintf(stderr, "%s: %s\n", cProgram,
                     ShowControlChars(line).toLocal8Bit().constData());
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
    for (const TKeyOptions::TOption& option : TKeyOptions::Options())
        if (options.Has(option.FName) && !TKeyHelp::Applies(option, command))
            throw EKeyUsage(QStringLiteral("option --%1 does not apply to %2")
                                .arg(QLatin1String(option.FName), QLatin1String(command.FName)));
}

void writeText(const QString& text)
{
    TKeyOutput output(false);
    output.Text(text);
    output.Write(stdout);
}

// The help asked for by "help [COMMAND]", "COMMAND --help" or "--help", or the version;
// false when neither was asked for.
bool writeAbout(const TKeyOptions& options)
{
    const TKeyCommands::TCommand* command =
        options.Command().isEmpty() ? nullptr : &TKeyCommands::Find(options.Command());
    if (command && !command->FRun && !command->FMedia && !command->FRunOnFile) {
        checkArguments(*command, options);
        const QStringList about = options.Arguments();
        writeText(about.isEmpty() ? TKeyHelp::Text()
                                  : TKeyHelp::CommandText(TKeyCommands::Find(about.first())));
        return true;
    }
    if (options.Has(QStringLiteral("help")))
        writeText(command ? TKeyHelp::CommandText(*command) : TKeyHelp::Text());
    else if (options.Has(QStringLiteral("version")))
        writeText(TKeyHelp::VersionText());
    else
        return false;
    return true;
}
} // namespace

int TKeyTool::Run(const QStringList& args, TMediaFind media)
{
    try {
        return run(args, media);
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

int TKeyTool::run(const QStringList& args, TMediaFind media)
{
    TKeyOptions options;
    options.Parse(args);
    if (writeAbout(options))
        return 0;
    if (options.Command().isEmpty())
        throw EKeyUsage(QStringLiteral("no command given; \"%1 --help\" lists them")
                            .arg(QLatin1String(cProgram)));
    const TKeyCommands::TCommand& command = TKeyCommands::Find(options.Command());
    checkArguments(command, options);
    if (command.FRunOnFile) {
        TKeyOutput output(options.Has(QStringLiteral("json")));
        command.FRunOnFile(options, output);
        output.Write(stdout);
        return 0;
    }
    // Handed over before anything is read, so that the data is opened once.
    if (command.FMedia && !media)
        TKeyMediaProgram::Exec(args);

    // Most commands only read the tables, and a match reads most of the species table: mapped,
    // its pages cost neither a system call nor a copy each. SQLite keeps the map in step with
    // the writes of the two import commands.
    TMappedReads::Enable(QByteArrayLiteral(
        "vellora-key: a table file could not be read: it was cut short while it was read, or "
        "the disk failed"));
    TKeyData data;
    data.Open(options.Value(QStringLiteral("user")), options.Value(QStringLiteral("data")));
    TKeyVocabulary vocabulary;
    vocabulary.Read(data.Search(), *data.DefnServer().GetDefn());
    if (command.FSpecies)
        data.UseGroup(options.Value(QStringLiteral("group")));
    if (command.FCriteria)
        TKeyCriteria::Apply(options, vocabulary, data);
    else if (command.FPlaces)
        TKeyCriteria::ChooseMap(options, data, QLatin1String(command.FName));
    if (command.FSpecies)
        data.Match(command.FListOnly);

    TKeyOutput output(options.Has(QStringLiteral("json")));
    const TKeyCommands::TRun& answer =
        command.FMedia ? media(QLatin1String(command.FName)) : command.FRun;
    answer({data, vocabulary, options}, output);
    for (const QString& warning : data.Warnings())
        printError(warning);
    output.Write(stdout);
    return output.Status();
}
