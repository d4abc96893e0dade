/*
 * Builds the help texts from the tables of commands and options. The full help joins fixed prose
 * with one aligned line for each command and each option, while a command's own help lists only
 * the options that Applies lets through. commandLine and optionLine lay out each entry as a padded
 * left column followed by its one-line help. Applies checks the option's own list of commands
 * first, then what kind of option it is, against the flags the command carries.
 */
#include "TKeyHelp.h"

#include <QCoreApplication>

namespace {

QString commandLine(const TKeyCommands::TCommand& command)
{
    // Name and arguments are joined with a space and then trimmed, so a command that takes no
    // arguments leaves no trailing space before the padding.
    const QString synopsis =
        QStringLiteral("%1 %2")
            .arg(QLatin1String(command.FName), QLatin1String(command.FArguments))
            .trimmed();
    // A field width of -22 pads the synopsis on the right to 22 characters, which left-aligns the
    // help column; a longer synopsis is not cut but pushes its help further along the line.
    return QStringLiteral("  %1  %2\n").arg(synopsis, -22).arg(QLatin1String(command.FHelp));
}

// Options get a wider column, 26 characters, padded on the right the same way; the left-hand text
// comes from TKeyOptions::Synopsis, not from the option's name.
QString optionLine(const TKeyOptions::TOption& option)
{
    return QStringLiteral("  %1  %2\n")
        .arg(TKeyOptions::Synopsis(option), -26)
        .arg(QLatin1String(option.FHelp));
}

// Only options named exactly "state" or "region" count here, compared with case.
bool isMapOption(const TKeyOptions::TOption& option)
{
    const QLatin1String name(option.FName);
    return name == QLatin1String("state") || name == QLatin1String("region");
}

} // namespace

// The directories and --json apply to every command, so that one alias serves them all.
bool TKeyHelp::Applies(const TKeyOptions::TOption& option, const TKeyCommands::TCommand& command)
{
    // An option that lists its commands is decided by that list alone, whatever its other flags
    // say: FCommand is split on single spaces and the command's name must be one of the words, so
    // "key diagnose" reaches those two commands and no others.
    if (option.FCommand)
        return QString::fromLatin1(option.FCommand)
            .split(QLatin1Char(' '))
            .contains(QLatin1String(command.FName));
    // This is tested before FCriterion, so state and region go to commands that take either
    // criteria or places, even if they are also marked as criteria.
    if (isMapOption(option))
        return command.FCriteria || command.FPlaces;
    // A criterion option reaches only the commands that take criteria.
    if (option.FCriterion)
        return command.FCriteria;
    // group goes only to commands that work on a set of species.
    if (QLatin1String(option.FName) == QLatin1String("group"))
        return command.FSpecies;
    // Every option not caught above applies to every command; this default is what carries the
    // directory options and --json everywhere.
    return true;
}

// The number comes from whatever version the application has set on QCoreApplication.
QString TKeyHelp::VersionText()
{
    return QStringLiteral("vellora-key %1\n").arg(QCoreApplication::applicationVersion());
}

// The examples start with "$ " and the environment has a heading of its own, so that the
// manual page made from this text keeps each example on its line and has its ENVIRONMENT.
QString TKeyHelp::Text()
{
    // Fixed prose comes first, then the generated lists of commands and options, then the exit
    // status, environment and examples, in the order the help prints them.
    QString text = QStringLiteral(
        "Usage: vellora-key [OPTION]... COMMAND [ARGUMENT]...\n"
        "Answer questions about the Vellora hair key: the features and their states,\n"
        "the species that match a description of a hair, the features best looked at\n"
        "next, why a species is excluded, how species differ, a species' description,\n"
        "and the whole key as an SDD document. The data and user directories are found\n"
        "as the program finds them, and nothing is written to either but by\n"
        "import-table and import-sdd, which add species to the data directory; when one\n"
        "is missing or incomplete, the message names it. Before the program has made a\n"
        "user directory, everything but a species group of your own can be asked.\n"
        "\n"
        "export-sdd writes the pictures of the document into a folder beside it, named\n"
        "as the file without \".xml\" and with \".media\" (key.sdd.media for key.sdd.xml);\n"
        "\"export-sdd -\" writes the document alone to the standard output. On a\n"
        "terminal, export-sdd shows on the standard error how many species it has\n"
        "written.\n"
        "\n"
        "export-package writes the species named, or else those of the group, with\n"
        "their taxa, notes, pictures and maps, into a package (.vpk) that the\n"
        "program's \"Import new species\" reads into another data directory.\n"
        "\n"
        "check reports the species the key cannot tell apart, features left unknown,\n"
        "picture pages and states without pictures, species without a map or notes,\n"
        "names that break the rules, measurements missing and ids near the limit,\n"
        "each with its species; its exit status is 3 when it finds errors.\n"
        "\n"
        "survey reads a survey file that the program keeps, and neither changes it nor\n"
        "needs the data: list gives its samples, show the hairs of one sample or of all,\n"
        "results the samples and hairs of each species, and export writes the hairs or\n"
        "the samples as CSV, or the occurrences as Darwin Core CSV, to the standard\n"
        "output.\n"
        "\n"
        "A SPECIES is named by its Latin or common name or its id; a STATE by its name\n"
        "or its code, as the features command lists them. Names are matched without\n"
        "regard to case. Matching is exact unless --fuzzy is given; fuzzy matching\n"
        "ignores the location, as the program does.\n"
        "\n"
        "The location is matched on the map of states or of regions that your profile\n"
        "chooses, as the program's Search and Look show it; before the program has\n"
        "made a profile, on its default, the map of regions. --state or --region alone\n"
        "chooses the map; with a place, as --region=NAME or --region NAME, it also\n"
        "keeps only the species found there. match, best, why, diagnose and key say\n"
        "which map they used (\"locationMap\" in JSON); describe and differences take\n"
        "either alone, to name places on that map.\n"
        "\n"
        "diagnose and key work on the species in play: the whole group unless criteria\n"
        "are given. A feature a species has no record of tells it from none, and the\n"
        "measurements tell no species apart, since a measured value passes every species\n"
        "whose largest hairs reach it. key writes to FILE, or to the standard output\n"
        "without one; its HTML form is one file, drawings included, whose leads link to\n"
        "the couplets they go to.\n"
        "\n"
        "Commands:\n");
    // One line for each command, in the order Commands() returns them.
    for (const TKeyCommands::TCommand& command : TKeyCommands::Commands())
        text += commandLine(command);
    text += QStringLiteral("\nOptions:\n");
    // The full help lists every option, unfiltered, unlike CommandText.
    for (const TKeyOptions::TOption& option : TKeyOptions::Options())
        text += optionLine(option);
    // The exit codes here are only text, so any change to the codes the commands return has to be
    // made here as well.
    text += QStringLiteral(
        "\n"
        "Exit status:\n"
        "  0  the answer was written\n"
        "  1  the data could not be read or the answer not written\n"
        "  2  an unknown command, option or name, a missing argument, or a data or\n"
        "     user directory that is missing or incomplete\n"
        "  3  check found errors in the reference data\n"
        "\n"
        "Environment:\n"
        "  VELLORAUSER  the user directory when --user is not given; without either,\n"
        "               the one the installer recorded, as the program finds it\n"
        "\n"
        "Examples:\n"
        "  $ vellora-key match --cross-section=Oval --medulla=Absent --state=Victoria\n"
        "  $ vellora-key --json best --fuzzy --diameter=60\n"
        "  $ vellora-key differences \"Vombatus ursinus\" \"Lasiorhinus latifrons\"\n"
        "  $ vellora-key help why\n"
        "  $ vellora-key diagnose \"Thylacinus cynocephalus\" --fuzzy\n"
        "  $ vellora-key key --state\n"
        "  $ vellora-key key --format=html key.html\n"
        "  $ vellora-key export-package wombats.vpk --group=Wombats\n"
        "  $ vellora-key survey export dingo.vsurvey --format=dwc\n");
    return text;
}

// Heading, summary sentence, filtered options and a pointer to the full help, in that order.
QString TKeyHelp::CommandText(const TKeyCommands::TCommand& command)
{
    // Built like commandLine's synopsis but without padding; trimming drops the trailing space
    // when FArguments is empty.
    QString text = QStringLiteral("Usage: vellora-key [OPTION]... %1 %2")
                       .arg(QLatin1String(command.FName), QLatin1String(command.FArguments))
                       .trimmed();
    const QString what = QLatin1String(command.FHelp);
    // The help's first letter is raised to upper case and a full stop added, so a help of "list
    // the features" becomes "List the features.".
    text += QStringLiteral("\n%1%2.\n\nOptions:\n").arg(what.left(1).toUpper(), what.mid(1));
    // Only the options for which Applies holds for this command are listed.
    for (const TKeyOptions::TOption& option : TKeyOptions::Options())
        if (Applies(option, command))
            text += optionLine(option);
    return text + QStringLiteral("\n\"vellora-key --help\" tells how species and states are named, "
                                 "and the exit status.\n");
}
