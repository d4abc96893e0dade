/*
 * Maps each picture page to its slot in Pictures by its place in PicturePages: dfXct 0, dfMedulla
 * 1, dfCuticle 2, dfProfile 3. Any other feature raises EVelloraError instead of indexing past the
 * array.
 */
#include "TSpeciesRecord.h"

#include "core/EVelloraError.h"

const QList<TDiagFeature>& TSpeciesRecord::PicturePages()
{
    static const QList<TDiagFeature> pages{dfXct, dfMedulla, dfCuticle, dfProfile};
    return pages;
}

int TSpeciesRecord::PageIndex(TDiagFeature page)
{
    const int index = int(PicturePages().indexOf(page));
    if (index < 0)
        throw EVelloraError(
            QStringLiteral("TSpeciesRecord.PageIndex: feature %1 has no pictures").arg(page));
    return index;
}

QList<TRecordPicture>& TSpeciesRecord::PicturesOf(TDiagFeature page)
{
    return Pictures[size_t(PageIndex(page))];
}

const QList<TRecordPicture>& TSpeciesRecord::PicturesOf(TDiagFeature page) const
{
    return Pictures[size_t(PageIndex(page))];
}
