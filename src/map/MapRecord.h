// The stored form of a map, 'BMAP': its four texts, the size of its bottom
// background grid and the resource IDs of its twelve layers. One struct and
// one field table, shared by the map manager's reader and the data builder.
//
// A map is addressed by its index N: its record is 1000 + N and its layer of
// each kind base + N. The layer ID fields always hold base + N; layers are
// looked up by computing the ID, and the fields are rewritten whenever a
// map's layers are built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "RecordEditing.h"
#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

namespace MapRecord {

constexpr uint32_t kType = FourCharCode("BMAP");
// A scenario's maps are addressed by a map index 0 to kMaximumMaps - 1, whose
// record has the ID kFirstMapID + index: the one map ID range, which the map
// reader and the level records share.
constexpr uint32_t kFirstMapID = 1000;
constexpr uint32_t kMaximumMaps = 100;
constexpr uint32_t kLastMapID = kFirstMapID + kMaximumMaps - 1;
constexpr uint32_t kTextSize = 256;

// The twelve layers of a map, in the order they are built and stored.
enum LayerKind : uint32_t
{
    kBottomLayer,
    kMiddleLayer,
    kTopLayer,
    kTileLayer,
    kExtraLayer,
    kGroundUnitLayer,
    kAirBarrierLayer,
    kTypeLayer,
    kParticleLayer,
    kBossLayer,
    kAmbientSoundLayer,
    kMapBarrierLayer,
    kLayerKinds
};

// The resource ID base and type of each kind (the particle and boss layers
// share their numbers; their types keep them apart).
constexpr uint32_t kLayerBases[kLayerKinds] = {10000, 20000, 30000, 40000, 50000,  60000,
                                               70000, 80000, 90000, 90000, 100000, 110000};
constexpr uint32_t kLayerTypes[kLayerKinds] = {
    FourCharCode("LYRB"), FourCharCode("LYRB"), FourCharCode("LYRB"), FourCharCode("LYRT"),
    FourCharCode("LYRX"), FourCharCode("LYRG"), FourCharCode("LYRR"), FourCharCode("LYRW"),
    FourCharCode("LYRP"), FourCharCode("LYRO"), FourCharCode("LYRS"), FourCharCode("LYRM")};

struct MapPropertiesResource
{
    VersionedRecordHeader header;
    char name[kTextSize];
    char description[kTextSize];
    char location[kTextSize];
    char author[kTextSize];
    uint32_t horizontalNodes;
    uint32_t verticalNodes;
    uint32_t triangleWidth;
    uint32_t triangleHeight;
    uint32_t layerIDs[kLayerKinds];
    uint32_t reserved[13];
};
static_assert(sizeof(MapPropertiesResource) == 1172);
static_assert(offsetof(MapPropertiesResource, name) == 32);
static_assert(offsetof(MapPropertiesResource, author) == 800);
static_assert(offsetof(MapPropertiesResource, horizontalNodes) == 1056);
static_assert(offsetof(MapPropertiesResource, layerIDs) == 1072);
static_assert(offsetof(MapPropertiesResource, reserved) == 1120);

// Every field of the record, the versioned header first.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RecordLayout::Words(offsetof(MapPropertiesResource, header), offsetof(MapPropertiesResource, name)),
    RECORD_FIELD(MapPropertiesResource, name, ResourceLayout::kText),
    RECORD_FIELD(MapPropertiesResource, description, ResourceLayout::kText),
    RECORD_FIELD(MapPropertiesResource, location, ResourceLayout::kText),
    RECORD_FIELD(MapPropertiesResource, author, ResourceLayout::kText),
    RECORD_FIELD(MapPropertiesResource, horizontalNodes, ResourceLayout::kSwapAlways),
    RECORD_FIELD(MapPropertiesResource, verticalNodes, ResourceLayout::kSwapAlways),
    RECORD_FIELD(MapPropertiesResource, triangleWidth, ResourceLayout::kSwapAlways),
    RECORD_FIELD(MapPropertiesResource, triangleHeight, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MapPropertiesResource, layerIDs, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(MapPropertiesResource, reserved, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(MapPropertiesResource)));
// The record's own fields, which the reading pattern converts after the header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

// The twelve layer IDs, renumbered under their layers' types; never listed
// (a level lists each layer through its manager).
#define MAP_LAYER(kind)                                                                                  \
    record_editing::TranslatedOnly(record_editing::Ref(                                                 \
        kLayerTypes[kind], uint32_t(offsetof(MapPropertiesResource, layerIDs) + 4 * (kind))))
inline constexpr record_editing::Reference kMapReferences[] = {
    MAP_LAYER(kBottomLayer),     MAP_LAYER(kMiddleLayer),   MAP_LAYER(kTopLayer),        MAP_LAYER(kTileLayer),
    MAP_LAYER(kExtraLayer),      MAP_LAYER(kGroundUnitLayer), MAP_LAYER(kAirBarrierLayer), MAP_LAYER(kTypeLayer),
    MAP_LAYER(kParticleLayer),   MAP_LAYER(kBossLayer),     MAP_LAYER(kAmbientSoundLayer), MAP_LAYER(kMapBarrierLayer),
};
#undef MAP_LAYER
static_assert(record_editing::Fits(kMapReferences, sizeof(MapPropertiesResource)));

// What the duplicate test compares: the four texts, the grid and the layer IDs.
inline constexpr record_editing::Stretch kMapComparedStretches[] = {
    record_editing::Text(offsetof(MapPropertiesResource, name), kTextSize),
    record_editing::Text(offsetof(MapPropertiesResource, description), kTextSize),
    record_editing::Text(offsetof(MapPropertiesResource, location), kTextSize),
    record_editing::Text(offsetof(MapPropertiesResource, author), kTextSize),
    record_editing::Words(offsetof(MapPropertiesResource, horizontalNodes),
                          offsetof(MapPropertiesResource, reserved) - offsetof(MapPropertiesResource, horizontalNodes)),
};
static_assert(record_editing::Fits(kMapComparedStretches, sizeof(MapPropertiesResource)));

constexpr uint32_t LayerResourceID(LayerKind kind, uint32_t mapIndex)
{
    return kLayerBases[kind] + mapIndex;
}

// A new map record of index N in the host's order: current header, texts cut
// to 255 characters and zero-filled, the grid, the twelve layer IDs.
MapPropertiesResource Make(uint32_t mapIndex, const char* name, const char* description, const char* location,
                           const char* author, uint32_t horizontalNodes, uint32_t verticalNodes,
                           uint32_t triangleWidth, uint32_t triangleHeight);

// Writes the layer IDs of index N into a record.
void SetLayerIDs(MapPropertiesResource* record, uint32_t mapIndex);

// Stores a record (host order) at `data` (1172 bytes) in the chosen
// ResourceLayout::ByteOrder.
void Store(const MapPropertiesResource& record, int byteOrder, void* data);

} // namespace MapRecord
