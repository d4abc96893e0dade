#pragma once

#include "core/TByteSet.h"
#include "core/Vocabulary.h"
#include "data/TStateLabels.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TDefn;
class TIniFiler;
class TSession;
class TTable;

// One line of a criteria or species description: a feature's name, a tab, the value in words
// and a line feed. The states are named by the labels of the feature's definition table.
class TDefnString
{
public:
    TDefnString();
    ~TDefnString();
    TDefnString(const TDefnString&) = delete;
    TDefnString& operator=(const TDefnString&) = delete;

    // Opens the feature's definition table on the session; the location has none.
    void initialise(TIniFiler* iniFiler, TDefn* defn, TSession& session, TDiagFeature df);
    void CloseDataSets();

    // The selected species' line: primary value f and, in brackets, the variations bs.
    QString ToString(int f, const TByteSet& bs);
    QString GetExact(int f);
    // " + label" for each variation, or the empty text when there is nothing to add.
    QString GetFuzzy(const TByteSet& bs);
    // The Search-mode line for the criterion value f.
    QString ToSearchString(int f);
    // A recorded value in words whatever is selected: a state's label, a measurement, or a
    // distribution. The display name of the feature is Name().
    QString ValueText(int f);
    // Every state of the feature's definition table, read through the table this line keeps
    // open; only for a feature that has one.
    TStateLabels StateLabels();
    // The JPEG drawing of a state; empty when the feature has no pictures or the state none.
    QByteArray StateDrawing(int state);
    QString Name() const { return FName; }

    TDiagFeature DiagFeature() const { return FDiagFeature; }

private:
    void prepare();
    bool speciesSelected() const;
    // Diameter, length and location: values that are not states of a definition table.
    bool measured() const;
    QString stateLabel(int state);
    [[noreturn]] void missingState(int state) const;
    static QString measurement(TDiagFeature df, int value);
    // ", measured on image 3 of sample 2" while the criterion f is the value measured there.
    QString measuredOn(int f) const;

    TIniFiler* FIniFiler = nullptr; // not owned
    TDefn* FDefn = nullptr;         // not owned
    TDiagFeature FDiagFeature = dfNone;
    std::unique_ptr<TTable> FTable;
    QString FName;
};
