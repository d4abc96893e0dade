#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <cstdint>

class TKeyData;
class TKeyOptions;
class TKeyVocabulary;

// The search the options describe, set as the Search pages set it, and criteria in words.
class TKeyCriteria
{
public:
    // Exact matching unless --fuzzy, the tolerance, the map --state or --region chooses and every
    // criterion given, stored for the caller's one match. Raises EKeyUsage for a value it cannot
    // take.
    static void Apply(const TKeyOptions& options, const TKeyVocabulary& vocabulary, TKeyData& data);
    // The map --state or --region chooses, for a command that names places without matching on
    // them; a place given with either is refused.
    static void ChooseMap(const TKeyOptions& options, TKeyData& data, const QString& command);

    // The bits (1 << feature) of the criteria that are set.
    static uint32_t SetCriteria(TKeyData& data);
    // The criteria in mask: option, display name, value and the value in the summary's words;
    // a location that fuzzy matching ignores is marked so.
    static QJsonArray Describe(TKeyData& data, const TKeyVocabulary& vocabulary, uint32_t mask);
    // The same as lines "Name: words".
    static QStringList Lines(const QJsonArray& criteria);

    // The map the location is matched on and where it was chosen, as JSON members and as a line
    // "Location map: regions (from your profile)".
    static void AddMap(const TKeyData& data, QJsonObject& json);
    static QString MapLine(const TKeyData& data);
    // "states" or "regions".
    static QString MapWords(const TKeyData& data);
};
