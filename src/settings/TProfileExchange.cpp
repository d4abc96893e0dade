/*
 * Moves each key between a variable and the ini file, in the direction fixed at construction.
 * Every key goes to the section most recently named by Section, so Section must be called before
 * the keys.
 */
#include "TProfileExchange.h"

#include "TIniFile.h"

void TProfileExchange::Section(const QString& name)
{
    FSection = name;
    if (FWriting)
        FIni.EraseSection(name);
}

void TProfileExchange::Int(const QString& key, int& value, std::optional<int> omitWhen)
{
    if (!FWriting)
        value = FIni.ReadInteger(FSection, key, value);
    else if (value != omitWhen)
        FIni.WriteInteger(FSection, key, value);
}

void TProfileExchange::Bool(const QString& key, bool& value, std::optional<bool> omitWhen)
{
    if (!FWriting)
        value = FIni.ReadBool(FSection, key, value);
    else if (value != omitWhen)
        FIni.WriteBool(FSection, key, value);
}

void TProfileExchange::Text(const QString& key, QString& value, std::optional<QString> omitWhen)
{
    if (!FWriting)
        value = FIni.ReadString(FSection, key, value);
    else if (value != omitWhen)
        FIni.WriteString(FSection, key, value);
}
