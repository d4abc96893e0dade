/*
 * Parses the key's command line against a fixed table of options. Parse walks the words once. The
 * first word that is not an option becomes the command and later ones its arguments. Each option
 * is resolved by find, given its value from after "=" or from the next word, and recorded by add,
 * which refuses repeats. takesNextWord consults TKeyCommands so that a value that may be left out
 * never swallows a command name. Options and Synopsis also serve the help text.
 */
#include "TKeyOptions.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TNameLookup.h"

const std::vector<TKeyOptions::TOption>& TKeyOptions::Options()
{
    // Built on the first call and kept for the program's life, so the references find returns into
    // this vector stay valid throughout.
    static const std::vector<TOption> options = {
        {"data", "DIR", "the data directory, instead of the profile's", false},
        {"user", "DIR", "the user directory, instead of $VELLORAUSER's", false},
        {"json", "", "write JSON instead of text", false},
        {"group", "NAME", "work on the species of this species group", false},
        {"cross-section", "STATE", "the cross-section seen, by name or code", true},
        {"medulla", "STATE", "the medulla seen", true},
        {"scale-pattern", "STATE", "the scale pattern seen", true},
        {"scale-separation", "STATE", "the scale separation seen", true},
        {"scale-edges", "STATE", "the scale edges seen", true},
        {"diameter", "MICRONS", "the diameter measured", true},
        {"length", "MM", "the length measured", true},
        {"hair-tip", "STATE", "the hair tip seen", true},
        {"profile", "STATE", "the profile seen", true},
        {"state", "NAME", "the map of states; NAME: where the sample was found", true, 0, nullptr,
         true},
        {"region", "NAME", "the map of regions; NAME: where the sample was found", true, 0, nullptr,
         true},
        {"fuzzy", "", "variations match too; the location is ignored", true},
        {"tolerance", "N", "keep species failing up to N criteria (0 to 9)", true},
        {"format", "FORMAT", "how key writes (text, html, json), or survey export (csv, dwc)",
         false, 0, "key survey"},
        {"hairs", "", "survey export as CSV: a row per hair (the default)", false, 0, "survey"},
        {"samples", "", "survey export as CSV: a row per sample", false, 0, "survey"},
        {"map", "PAIRS", "which field a column (or feature a character) holds: NAME=FIELD,...",
         false, 0, "import-table import-sdd"},
        {"create-taxa", "", "create the sub-classes, orders and families the file names", false, 0,
         "import-table import-sdd"},
        {"help", "", "show this help and exit", false, 'h'},
        {"version", "", "show the version and exit", false},
    };
    return options;
}

QString TKeyOptions::Synopsis(const TOption& option)
{
    // Example: an entry named "group" with value "NAME" gives "--group=NAME". A switch such as
    // "json" stays "--json". An entry with a short form, such as help, gives "-h, --help".
    QString text = QStringLiteral("--") + QLatin1String(option.FName);
    if (option.FValueOptional)
        text += QStringLiteral("[=%1]").arg(QLatin1String(option.FValue));
    else if (*option.FValue)
        text += QLatin1Char('=') + QLatin1String(option.FValue);
    if (option.FShort)
        text = QStringLiteral("-%1, %2").arg(QChar::fromLatin1(option.FShort)).arg(text);
    return text;
}

// typed is the option as written, dashes included, so that the message shows it so.
const TKeyOptions::TOption& TKeyOptions::find(const QString& typed)
{
    const std::vector<TOption>& options = Options();
    // Short forms are matched exactly and first, because the name lookup below knows only the long
    // "--" names.
    for (const TOption& option : options)
        if (option.FShort && typed == QStringLiteral("-%1").arg(QChar::fromLatin1(option.FShort)))
            return option;
    // Each long form is added with its index, so the number Find gives back selects the entry by
    // position.
    TNameLookup lookup(QStringLiteral("option"), false);
    for (size_t i = 0; i < options.size(); ++i)
        lookup.Add(int(i), QStringLiteral("--") + QLatin1String(options[i].FName));
    return options.at(size_t(lookup.Find(typed)));
}

void TKeyOptions::add(const TOption& option, const QString& value)
{
    // A repeat is refused even with the same value, and a switch given twice is refused too.
    if (FValues.contains(option.FName))
        throw EKeyUsage(QStringLiteral("option --%1 is given twice").arg(option.FName));
    FValues.insert(option.FName, value);
    // FValues is a sorted map and loses the order, so FGiven keeps the order in which the options
    // were given.
    FGiven << option.FName;
}

// A value that may be left out is never an option, and never a command, so that "--region match"
// chooses the map for the command after it.
bool TKeyOptions::takesNextWord(const TOption& option, const QStringList& args, qsizetype next)
{
    // With no word left, an optional value is simply left out. A required one stays empty and is
    // refused by Parse.
    if (next >= args.size())
        return false;
    // A required value takes the next word whatever it is, even one starting with "-".
    if (!option.FValueOptional)
        return true;
    const QString& word = args[next];
    if (word.startsWith(QLatin1Char('-')))
        return false;
    for (const TKeyCommands::TCommand& command : TKeyCommands::Commands())
        if (word == QLatin1String(command.FName))
            return false;
    return true;
}

// A lone "-" is an argument, as it is to most tools.
void TKeyOptions::Parse(const QStringList& args)
{
    bool optionsEnd = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Once "--" was seen, a word is positional, as is any word not starting with "-" or a lone
        // "-". The first positional word becomes the command and the rest become arguments, in
        // order.
        if (optionsEnd || !arg.startsWith(QLatin1Char('-')) || arg == QStringLiteral("-")) {
            if (FCommand.isEmpty())
                FCommand = arg;
            else
                FArguments << arg;
            continue;
        }
        if (arg == QStringLiteral("--")) {
            optionsEnd = true;
            continue;
        }
        // equalsAt is -1 when there is no "=", and left(-1) returns the whole string. So "--json"
        // and "--group=x" both reach find with just the name.
        const qsizetype equalsAt = arg.indexOf(QLatin1Char('='));
        const TOption& option = find(arg.left(equalsAt));
        // Messages use the long form even when the option was typed as "-h".
        const QString shown = QStringLiteral("--") + QLatin1String(option.FName);
        // A switch: "--json=1" is refused, while "--json" is recorded with an empty value so that
        // Has sees it.
        if (*option.FValue == 0) {
            if (equalsAt >= 0)
                throw EKeyUsage(QStringLiteral("option %1 takes no value").arg(shown));
            add(option, QString());
            continue;
        }
        QString value;
        if (equalsAt >= 0)
            value = arg.mid(equalsAt + 1);
        else if (takesNextWord(option, args, i + 1))
            value = args[++i];
        else if (option.FValueOptional) {
            add(option, QString());
            continue;
        }
        // An empty value is most often a shell variable that was never set.
        if (value.trimmed().isEmpty())
            throw EKeyUsage(
                QStringLiteral("option %1 needs a value (%1=%2)").arg(shown, option.FValue));
        add(option, value);
    }
}
