/*
 * Edits a species' location as FPlaces, a set of state and region codes, plus a whole-country
 * check box. The list, map clicks and SetCoded each change FPlaces; FillPlaces then rebuilds the
 * list from it, and DrawPreview redraws the picture from Coded(). FFilling keeps the list's
 * itemChanged signals during a rebuild from feeding back into FPlaces. The radio buttons switch
 * both map and list between states and regions through the page's own copy of the map settings.
 * Load and Store convert to and from the record's Location code and its map.
 */
#include "TWherePage.h"

#include "core/FeatureCode.h"
#include "maps/TDistributionMap.h"
#include "maps/TPlaceOverlap.h"
#include "refdata/TRecordProblem.h"
#include "refdata/TSpeciesRecord.h"
#include "searchsrc/TImageMapForm.h"
#include "settings/TIniFiler.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int cPreviewWidth = 240;
} // namespace

TWherePage::TWherePage(const TIniFiler& iniFiler, QWidget* parent)
    : TEditPage(parent), FMapSettings(std::make_unique<TIniFiler>())
{
    setObjectName("WherePage");
    // The copy is taken before the mode is changed, and FMapDefn is built from the copy so that
    // its place names follow the map this page shows.
    FMapSettings->assign(&iniFiler);
    FMapSettings->FMode = mdSearch;
    FMapDefn.initialise(FMapSettings.get());

    StatesRb = new QRadioButton(tr("&States"), this);
    StatesRb->setObjectName("StatesRb");
    RegionsRb = new QRadioButton(tr("&Regions"), this);
    RegionsRb->setObjectName("RegionsRb");
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(StatesRb);
    kinds->addButton(RegionsRb);
    WholeCb = new QCheckBox(tr("Th&e whole country"), this);
    WholeCb->setObjectName("WholeCb");
    PlacesLb = new QListWidget(this);
    PlacesLb->setObjectName("PlacesLb");
    PlacesLb->setAccessibleName(tr("Places"));
    auto* fillNote = new QLabel(tr("Ticking a region ticks the states it lies in."), this);
    fillNote->setWordWrap(true);
    Map = new TImageMapForm(this);
    // The first callback reports no location as current; the second sends each map click to
    // Toggle.
    Map->Initialise(this, FMapSettings.get(), &FMapDefn,
                    {[] { return int(lsNone); }, [this](int loc) { Toggle(loc); }});
    Map->setMinimumSize(240, 200);
    PreviewLb = new QLabel(this);
    PreviewLb->setObjectName("PreviewLb");
    PreviewLb->setAlignment(Qt::AlignCenter);
    PreviewLb->setAccessibleName(tr("Distribution map"));

    auto* left = new QVBoxLayout;
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(StatesRb);
    kindRow->addWidget(RegionsRb);
    left->addLayout(kindRow);
    left->addWidget(WholeCb);
    left->addWidget(PlacesLb, 1);
    left->addWidget(fillNote);
    auto* right = new QVBoxLayout;
    right->addWidget(Map, 1);
    auto* caption = new QLabel(tr("The distribution map Look will show:"), this);
    right->addWidget(caption);
    right->addWidget(PreviewLb);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addLayout(right, 1);

    // Ticking Regions unticks States, so this one handler, called with false, also covers the
    // region map.
    connect(StatesRb, &QRadioButton::toggled, this, [this](bool on) { ShowMapKind(on); });
    connect(WholeCb, &QCheckBox::toggled, this, &TWherePage::WholeChanged);
    connect(PlacesLb, &QListWidget::itemChanged, this, &TWherePage::PlaceChanged);
    // Done after the connections, so the toggled signal runs ShowMapKind and fills the list for
    // the state map.
    StatesRb->setChecked(true);
}

TWherePage::~TWherePage() = default;

void TWherePage::ShowMapKind(bool stateMap)
{
    // The list's range and the map's names follow this setting, so it must be set before
    // FillPlaces.
    FMapSettings->FLocStateMap = stateMap;
    FillPlaces();
    Map->ResizeMap();
    Map->Layout();
}

void TWherePage::FillPlaces()
{
    FFilling = true;
    PlacesLb->clear();
    const bool stateMap = FMapSettings->FLocStateMap;
    // States run from lsNSW to lsTAS and regions from lsNECoast to lsXTas; places of the other
    // kind stay in FPlaces but are not listed.
    const int first = stateMap ? lsNSW : lsNECoast;
    const int last = stateMap ? lsTAS : lsXTas;
    for (int loc = first; loc <= last; ++loc) {
        auto* item = new QListWidgetItem(FMapDefn.LocationToName(TLocation(loc)), PlacesLb);
        item->setData(Qt::UserRole, loc);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(FPlaces.contains(loc) ? Qt::Checked : Qt::Unchecked);
    }
    PlacesLb->setCurrentRow(0);
    // While the whole country is ticked the list is greyed out, but FPlaces keeps its ticks for
    // when it is cleared.
    PlacesLb->setEnabled(!WholeCb->isChecked());
    FFilling = false;
}

// A click on the map ticks or clears the place; beside the map, the whole country; on
// "Unknown", no place at all.
void TWherePage::Toggle(int loc)
{
    if (loc == lsAust) {
        WholeCb->toggle();
        return;
    }
    if (loc == lsNone) {
        SetCoded(0);
        return;
    }
    // Single places ignore clicks while the whole country is ticked.
    if (WholeCb->isChecked())
        return;
    if (FPlaces.contains(loc))
        FPlaces.exclude(loc);
    else
        Include(loc);
    // Refilled so the list shows the change, including any states a region brought in.
    FillPlaces();
    DrawPreview();
}

void TWherePage::PlaceChanged()
{
    if (FFilling)
        return;
    // Only places on the current list are read, so places of the other map kept in FPlaces are
    // untouched.
    for (int row = 0; row < PlacesLb->count(); ++row) {
        const QListWidgetItem* item = PlacesLb->item(row);
        const int loc = item->data(Qt::UserRole).toInt();
        // Include runs only for a newly ticked place, so a region's states are added when it is
        // ticked and not again after the user clears them.
        if (item->checkState() == Qt::Checked && !FPlaces.contains(loc))
            Include(loc);
        else if (item->checkState() != Qt::Checked)
            FPlaces.exclude(loc);
    }
    DrawPreview();
}

// A region ticked brings the states it lies in, so that a search by state finds the species
// too; they show on the state list, where they can be cleared.
void TWherePage::Include(int loc)
{
    FPlaces.include(loc);
    // Codes below lsNECoast bring no other places.
    if (loc < lsNECoast)
        return;
    const TByteSet states =
        DecodeFeatureSet(dfLocation, TPlaceOverlap::StatesOf(EncodeFeatureInt(dfLocation, loc)));
    FPlaces += states;
}

void TWherePage::WholeChanged()
{
    PlacesLb->setEnabled(!WholeCb->isChecked());
    DrawPreview();
}

int32_t TWherePage::Coded() const
{
    // The whole country gives the everywhere code whatever FPlaces holds.
    if (WholeCb->isChecked())
        return LocationEverywhere();
    TLocationSet places = FPlaces;
    // lsAust is held only by the check box, never in the coded set of places.
    places.exclude(lsAust);
    return EncodeFeatureSet(dfLocation, places);
}

void TWherePage::SetCoded(int32_t coded)
{
    FFilling = true;
    // When the whole-country bit is set, the single places are dropped.
    const bool whole = (coded & EncodeFeatureInt(dfLocation, lsAust)) != 0;
    WholeCb->setChecked(whole);
    FPlaces = whole ? TLocationSet() : DecodeFeatureSet(dfLocation, coded);
    FFilling = false;
    FillPlaces();
    DrawPreview();
}

void TWherePage::DrawPreview()
{
    const qreal ratio = devicePixelRatioF();
    // Scaled to the preview width in device pixels and marked with the ratio, so at ratio 2 a
    // 480-pixel picture shows 240 pixels wide.
    QPixmap preview = QPixmap::fromImage(TDistributionMap::Picture(Coded()).scaledToWidth(
        int(cPreviewWidth * ratio), Qt::SmoothTransformation));
    preview.setDevicePixelRatio(ratio);
    PreviewLb->setPixmap(preview);
}

void TWherePage::Load(const TSpeciesRecord& record)
{
    SetCoded(record.Location);
}

// The map is drawn again only when the places changed: one drawn elsewhere stays as it was.
void TWherePage::Store(TSpeciesRecord& record) const
{
    const int32_t coded = Coded();
    // An empty map forces a new one even when the code is unchanged.
    if (coded == record.Location && !record.Map.isEmpty())
        return;
    record.Location = coded;
    record.Map = TDistributionMap::Jpeg(coded);
}

bool TWherePage::ShowProblem(const TRecordProblem& problem)
{
    if (problem.Field != rfLocation)
        return false;
    (WholeCb->isChecked() ? static_cast<QWidget*>(WholeCb) : PlacesLb)->setFocus();
    return true;
}
