#pragma once

#include "core/Vocabulary.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class TBaseDefnServer;
class TDefnServer;
class TDefnStrings;
class TGroupDiagnoser;
class TIniFiler;
class TMainFormLink;
class TPrintDefnServer;
class TSpeciesList;

// The key as the published web site reads it: the features with their states and the words
// the search uses for them, the outlines of both location maps, and every species of the loaded
// group as columns of the same numbers the program matches, so that the page's match, ranking
// and reasons agree with the program's. The species' own pages (names, notes, what tells them
// apart) are kept apart, one entry per species, and read when a page is opened.
class TWebKeyData
{
public:
    // Told how many species are done of how many; false stops the work.
    using TProgress = std::function<bool(int done, int total)>;

    // words is a started service whose criteria texts the search shows (the search's own).
    TWebKeyData(TMainFormLink& mainForm, TIniFiler& iniFiler, TDefnServer& defnServer,
                TBaseDefnServer& words);
    ~TWebKeyData();
    TWebKeyData(const TWebKeyData&) = delete;
    TWebKeyData& operator=(const TWebKeyData&) = delete;

    // The key's data; pictures names each state's drawing by feature and state, as the site
    // writes them (an absent entry leaves the state without one).
    QJsonObject Key(const QString& group,
                    const std::map<std::pair<int, int>, QString>& pictures) const;
    // The page of one species: names, its characteristics as lines, the notes as paragraphs of
    // runs of text with their emphasis, and what tells it from the others of the group.
    QJsonObject SpeciesPage(int index);
    // The dichotomous key to the whole group, exact matching on the state map; empty when the
    // group holds fewer than two species or progress stopped it.
    QJsonObject DichotomousKey(const TProgress& progress) const;

    const TSpeciesList& Species() const;
    TDefnServer& DefnServer() const { return FDefnServer; }
    // The words and drawings of the features, as the search shows them.
    TDefnStrings& Strings() const;

private:
    QJsonObject features(const std::map<std::pair<int, int>, QString>& pictures) const;
    QJsonObject location() const;
    QJsonObject speciesColumns() const;

    TIniFiler& FIniFiler;
    TDefnServer& FDefnServer;
    TBaseDefnServer& FWords;
    std::unique_ptr<TPrintDefnServer> FPrint;
    std::unique_ptr<TGroupDiagnoser> FDiagnoser;
};
