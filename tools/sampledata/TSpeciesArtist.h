#pragma once

#include "TSampleSources.h"

#include <QImage>
#include <QList>
#include <QString>

struct TCaptionedImage
{
    QImage image;
    QString caption;
};

// Renders a species' reference pictures from its hair characteristics: for the cross-section,
// medulla, cuticle and profile, one micrograph of the usual form followed by up to three of
// the forms that also occur, each with its caption.
class TSpeciesArtist
{
public:
    explicit TSpeciesArtist(const TSampleSources& sources) : FSources(sources) {}

    // `feature` is dfXct, dfMedulla, dfCuticle or dfProfile.
    QList<TCaptionedImage> Images(const TSpeciesSource& species, TDiagFeature feature) const;

    static constexpr int cMaxPictures = 4;

private:
    // The keys of the usual state and then of the variations of one feature.
    QStringList Forms(const TSpeciesSource& species, TDiagFeature feature) const;
    QString Label(TDiagFeature feature, const QString& key) const;

    TCaptionedImage CrossSections(const TSpeciesSource& species, const QString& key,
                                  int index) const;
    TCaptionedImage Medulla(const TSpeciesSource& species, const QString& key, int index) const;
    TCaptionedImage Cuticle(const TSpeciesSource& species, const QString& pattern,
                            const QString& margin, const QString& distance, int index) const;
    TCaptionedImage Profile(const TSpeciesSource& species, const QString& profile,
                            const QString& tip, int index) const;

    const TSampleSources& FSources;
};
