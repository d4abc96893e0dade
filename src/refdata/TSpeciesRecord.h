#pragma once

#include "core/Vocabulary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// A sub-class, order or family as a species names it. Id 0 with a Latin name is a taxon named
// in place: saving the species adds it to its level's table under the next free id.
struct TTaxon
{
    int Id = 0;
    QString Latin;
    QString Common;

    bool IsNew() const { return Id == 0; }
    bool operator==(const TTaxon&) const = default;
};

// One reference picture of a species: the JPEG bytes as the tables hold them, and its caption.
struct TRecordPicture
{
    QByteArray Jpeg;
    QString Caption;

    bool operator==(const TRecordPicture&) const = default;
};

// Everything one reference species is in the tables, gathered from all of them: the row of
// "species" with its three taxa, its notes, its four picture pages and its distribution map.
// A plain value: TSpeciesReader fills it, the editor changes it, TSpeciesWriter saves it.
class TSpeciesRecord
{
public:
    // The features with a usual state and variations: xct to Profile, by TDiagFeature.
    static constexpr int cFirstFeature = dfXct;
    static constexpr int cLastFeature = dfProfile;
    // The picture pages, in the order the editor and Look show them.
    static const QList<TDiagFeature>& PicturePages();
    static constexpr int cPageCount = 4;
    // The most pictures a page holds: the image fields of one record.
    static constexpr int cMaxPictures = cMaxImages;

    // 0 until the species has been saved.
    int Id = 0;
    QString Latin;
    QString Common;
    TTaxon SubClass;
    TTaxon Order;
    TTaxon Family;

    // By feature (index dfXct to dfProfile; the others are unused): the usual state, or for
    // diameter and length the maximum in microns and millimetres. Empty until chosen; 0 is
    // the explicit choice "Unknown" (stored as "not recorded").
    std::array<std::optional<int>, cLastFeature + 1> Usual{};
    // By feature: the coded set of the states that also occur (for diameter and length, of
    // their size classes).
    std::array<int32_t, cLastFeature + 1> Variations{};
    // Coded states and regions where the species lives (1 = the whole country), and where it
    // is met now and then.
    int32_t Location = 0;
    int32_t LocationVariations = 0;
    // The distribution map, JPEG; TDistributionMap draws it from Location.
    QByteArray Map;
    // By picture page (index as PicturePages): at most cMaxPictures each, in order.
    std::array<QList<TRecordPicture>, cPageCount> Pictures{};
    // The notes as the notes editor writes them (rich text).
    QByteArray Notes;

    // The pictures of one page (dfXct, dfMedulla, dfCuticle, dfProfile); raises for another.
    QList<TRecordPicture>& PicturesOf(TDiagFeature page);
    const QList<TRecordPicture>& PicturesOf(TDiagFeature page) const;
    static int PageIndex(TDiagFeature page);

    bool operator==(const TSpeciesRecord&) const = default;
};
