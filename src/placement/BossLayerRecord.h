// The stored boss placement layer ('LYRO'): the versioned header, six blocks
// of slots (ground bosses, air bosses, snake bosses, rogues, second-wave
// ground bosses, teleporters), 536 reserved bytes carried unchanged. It is
// exactly the layer's memory image; one field table describes it for the
// reader, the writer, the byte-order swapper and the data builder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PlacementLayerRecord.h"
#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

namespace BossLayerRecord {

// One kind's slots: the "any on" word, then the flags, x and y of every
// stored slot. A slot is on only when its flag is exactly 1.
template <uint32_t Slots>
struct Block
{
    uint32_t anyPlacementOn;
    uint32_t placementOn[Slots];
    float x[Slots];
    float y[Slots];
};
static_assert(sizeof(Block<8>) == 100);
static_assert(sizeof(Block<32>) == 388);

struct Record
{
    VersionedRecordHeader header;
    Block<8> groundBoss;
    Block<8> airBoss;
    Block<8> snakeBoss;
    Block<8> rogue;
    Block<8> extraGroundBoss;
    Block<32> teleporter;
    uint8_t reserved[536];
};
static_assert(sizeof(Record) == 1456);
static_assert(offsetof(Record, groundBoss) == 32);
static_assert(offsetof(Record, airBoss) == 132);
static_assert(offsetof(Record, rogue) == 332);
static_assert(offsetof(Record, teleporter) == 532);
static_assert(offsetof(Record, teleporter.x) == 664);
static_assert(offsetof(Record, teleporter.y) == 792);
static_assert(offsetof(Record, reserved) == 920);
static_assert(sizeof(Record) == PlacementLayerRecord::kBoss.recordsOffset);

#define BOSS_LAYER_BLOCK(member)                                                                                    \
    RECORD_FIELD(Record, member.anyPlacementOn, ResourceLayout::kSwapAlways),                                      \
        RECORD_ARRAY(Record, member.placementOn, ResourceLayout::kSwapAlways),                                     \
        RECORD_ARRAY(Record, member.x, ResourceLayout::kSwapAlways),                                               \
        RECORD_ARRAY(Record, member.y, ResourceLayout::kSwapAlways)

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(Record, header.recordType, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, header.versionTag, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, header.version, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(Record, header.reserved, ResourceLayout::kSwapAlways),
    RECORD_FIELD(Record, header.terminator, ResourceLayout::kSwapAlways),
    BOSS_LAYER_BLOCK(groundBoss),
    BOSS_LAYER_BLOCK(airBoss),
    BOSS_LAYER_BLOCK(snakeBoss),
    BOSS_LAYER_BLOCK(rogue),
    BOSS_LAYER_BLOCK(extraGroundBoss),
    BOSS_LAYER_BLOCK(teleporter),
    RECORD_ARRAY(Record, reserved, ResourceLayout::kText),
};
#undef BOSS_LAYER_BLOCK
static_assert(RecordLayout::Fits(kFields, sizeof(Record)));

inline constexpr uint32_t kType = FourCharCode("LYRO");
inline constexpr uint32_t kSize = sizeof(Record);

// Writes `record` as stored bytes (kSize of them) with a fresh header, in
// ResourceLayout::ByteOrder `byteOrder`.
void Write(const Record& record, int byteOrder, uint8_t* bytes);

} // namespace BossLayerRecord
