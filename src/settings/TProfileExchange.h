#pragma once

#include <QString>

#include <optional>
#include <type_traits>

class TIniFile;

// Reads or writes the keys of a profile through one list of calls, so that the order of the
// keys, their value forms and their defaults are stated once for both directions.
// Reading: each value is read with its current contents as the default, so an absent or
// unreadable key leaves it unchanged. Writing: a section is erased when it starts, so a key
// that is not written disappears; a key with an omit value is written only when it differs.
class TProfileExchange
{
public:
    TProfileExchange(TIniFile& ini, bool writing) : FIni(ini), FWriting(writing) {}

    bool Writing() const { return FWriting; }

    void Section(const QString& name);
    void Int(const QString& key, int& value, std::optional<int> omitWhen = std::nullopt);
    void Bool(const QString& key, bool& value, std::optional<bool> omitWhen = std::nullopt);
    void Text(const QString& key, QString& value, std::optional<QString> omitWhen = std::nullopt);
    // Enumerations are stored by ordinal; a stored number out of range is taken as it is.
    template <class E> void Enum(const QString& key, E& value)
    {
        static_assert(std::is_same_v<std::underlying_type_t<E>, int>,
                      "a stored enumeration needs the fixed underlying type int");
        int ordinal = int(value);
        Int(key, ordinal);
        value = E(ordinal);
    }

private:
    TIniFile& FIni;
    bool FWriting;
    QString FSection;
};
