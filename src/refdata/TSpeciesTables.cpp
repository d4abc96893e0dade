/*
 * Lists the table layouts that hold a reference species and attaches them to a joint transaction.
 * Package returns species, the three level tables, then Keyed without its leading species layout,
 * so that table appears only once. AddTo must run before the transaction starts and Open after it,
 * and each opened table is bound to it.
 */
#include "TSpeciesTables.h"

#include "TSpeciesRecord.h"
#include "data/TTableLayouts.h"
#include "platform/TJointTransaction.h"
#include "platform/TTable.h"

QList<TTableLayout> TSpeciesTables::Package()
{
    QList<TTableLayout> layouts{TTableLayouts::Species()};
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        layouts << TTableLayouts::Level(level);
    return layouts + Keyed().mid(1);
}

QList<TTableLayout> TSpeciesTables::Keyed()
{
    QList<TTableLayout> layouts{TTableLayouts::Species(), TTableLayouts::Notes()};
    for (TDiagFeature page : TSpeciesRecord::PicturePages())
        layouts << TTableLayouts::ReferenceImage(page);
    return layouts << TTableLayouts::LocationImage();
}

void TSpeciesTables::AddTo(TJointTransaction& joint, const QList<TTableLayout>& layouts)
{
    for (const TTableLayout& layout : layouts)
        joint.AddTable(layout.Database, layout.Name);
}

std::unique_ptr<TTable> TSpeciesTables::Open(TSession& session, TJointTransaction& joint,
                                             const TTableLayout& layout)
{
    auto table = std::make_unique<TTable>(session, layout.Database, layout.Name);
    table->SetJoint(&joint);
    table->Open();
    return table;
}
