/*
 * Builds each species record from the species table plus one table each for notes, maps and every
 * picture page, read side by side. Each extra table is wrapped in a cursor that moves forward to
 * the row whose id matches the species, so the walk relies on every table rising by the same id.
 */
#include "TRecordWalk.h"

#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TSpeciesRecord.h"
#include "settings/TIniFiler.h"

#include <memory>
#include <vector>

namespace {
// A table of hair data keyed by the packed species id, read alongside the species table.
class TAlongside
{
public:
    using TRead = std::function<void(const TTable& table, TSpeciesRecord& record)>;

    TAlongside(TSession& session, const QString& name, TRead read)
        : FTable(session, cHairDataDb, name), FRead(std::move(read))
    {
        FTable.Open();
        FTable.First();
    }

    // The ids of both tables rise, so the cursor only ever moves on.
    void ReadInto(TSpeciesRecord& record)
    {
        // The other tables key their rows by the packed id, so the species id is packed before
        // comparing.
        const int packed = TIniFiler::PackLevelId(ltSpecies, record.Id);
        const TField& id = FTable.FieldByName(QStringLiteral("id"));
        // Rows below the species, with no species of their own, are passed over; a species with no
        // row leaves the cursor in place and the record's data from this table unset.
        while (!FTable.Eof() && id.AsInteger() < packed)
            FTable.Next();
        if (!FTable.Eof() && id.AsInteger() == packed)
            FRead(FTable, record);
    }

private:
    TTable FTable;
    TRead FRead;
};
} // namespace

void TRecordWalk::Walk(TDefnServer& defnServer, const TVisit& visit)
{
    TSession& session = defnServer.GetServer()->Session();
    std::vector<std::unique_ptr<TAlongside>> hairData;
    hairData.push_back(std::make_unique<TAlongside>(session, TTableLayouts::Notes().Name,
                                                    &TSpeciesReader::ReadNotes));
    hairData.push_back(std::make_unique<TAlongside>(session, TTableLayouts::LocationImage().Name,
                                                    &TSpeciesReader::ReadMap));
    for (TDiagFeature page : TSpeciesRecord::PicturePages())
        hairData.push_back(
            std::make_unique<TAlongside>(session, TTableLayouts::ReferenceImage(page).Name,
                                         [page](const TTable& images, TSpeciesRecord& record) {
                                             TSpeciesReader::ReadPictures(images, page, record);
                                         }));
    TTable species(session, cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    for (species.First(); !species.Eof(); species.Next()) {
        TSpeciesRecord record;
        TSpeciesReader::ReadSpeciesRow(species, record);
        for (const auto& table : hairData)
            table->ReadInto(record);
        // Stops at once on false, leaving the remaining rows unread.
        if (!visit(record))
            return;
    }
}
