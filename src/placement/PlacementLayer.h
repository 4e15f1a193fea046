// The seven placement layers of a map: decorations ('LYRX', ExtraLayer.h), ground units
// ('LYRG', GroundUnitLayer.h), air barriers ('LYRR'), map barriers ('LYRM'), particle emitters
// ('LYRP', ParticleLayer.h), ambient sound emitters ('LYRS',
// AmbientSoundLayer.h) and boss placements ('LYRO', BossLayer.h).
//
// The map barrier, ground unit, air barrier, boss, decoration, particle and ambient sound
// layers have their own files. The objects the other layers place are not part of the game yet, so each holds
// no placements: it is set up empty, accepts a stored record whose header and
// counts are sound (and refuses any other with a log line), and writes an
// empty record of its format. A map thus always has its twelve layers, and the
// layer managers keep the stored records unchanged.
//
// Every format starts with the versioned record header; the counted ones
// follow it with a count and four more words, their records starting at a
// fixed offset; the boss layer has a fixed size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "AmbientSoundLayer.h"
#include "ExtraLayer.h"
#include "MResource.h"
#include "ParticleLayer.h"
#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

namespace PlacementLayerRecord {

// The header of the counted formats.
struct CountedHeader
{
    VersionedRecordHeader header;
    uint32_t count;
    uint32_t words[4];
};
static_assert(sizeof(CountedHeader) == 52);
static_assert(offsetof(CountedHeader, count) == 32);
static_assert(offsetof(CountedHeader, words) == 36);

namespace CountedHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(CountedHeader, count, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(CountedHeader, words, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(CountedHeader)));
} // namespace CountedHeaderLayout

struct Format
{
    uint32_t type;
    const char* word;        // names the layer in log lines
    uint32_t recordsOffset;  // where the records start (the fixed size of the boss layer)
    uint32_t recordSize;     // the smallest record; 0: a fixed-size format without a count
    bool reseeds;            // setting the layer up reseeds its generator from the clock
};

inline constexpr Format kGroundUnit{FourCharCode("LYRG"), "ground unit", 564, 152, false};
inline constexpr Format kAirBarrier{FourCharCode("LYRR"), "air barrier", 564, 144, false};
inline constexpr Format kMapBarrier{FourCharCode("LYRM"), "map barrier", 564, 148, false};
inline constexpr Format kBoss{FourCharCode("LYRO"), "boss", 1456, 0, false};

// Checks a stored record of `format` whose numbers are in the other byte
// order when `swap` is set: its header, its length and that its count of
// records fits it. Logs the reason and answers false otherwise; the count
// goes to `outCount`.
bool Check(const Format& format, const uint8_t* data, uint32_t length, bool swap, uint32_t* outCount);

// A new empty record of `format` in ResourceLayout::ByteOrder `byteOrder`,
// owned by the caller; null when memory runs out.
MResource* WriteEmpty(const Format& format, uint32_t resourceID, const char* description, int byteOrder);

} // namespace PlacementLayerRecord

// One placement layer; see the top of the file.
class PlacementLayer
{
public:
    explicit PlacementLayer(const PlacementLayerRecord::Format& format) : format(format) {}

    // Sets the layer up empty.
    bool InitializeLayer();
    // Sets the layer up from a stored record (in the byte order of the
    // container that held it).
    bool InitializeLayerFromResource(const MResource* resource);
    // The layer in its format, a new resource the caller owns (host order,
    // or the chosen ResourceLayout::ByteOrder); null when not set up.
    MResource* GetLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    uint32_t initialized = 0;
    // Placements in the stored record the layer was set up from.
    uint32_t storedCount = 0;
    // The world's generator (none: the layer's own), which a layer whose
    // format asks for it reseeds from the clock when it is set up.
    LentGenerator random;
    const PlacementLayerRecord::Format& format;
};

#define ORVEX_PLACEMENT_LAYER(Class, Format, Get)                                                            \
    class Class : public PlacementLayer                                                                       \
    {                                                                                                         \
    public:                                                                                                   \
        Class() : PlacementLayer(PlacementLayerRecord::Format) {}                                             \
        MResource* Get(uint32_t resourceID, const char* description) const                                   \
        {                                                                                                     \
            return GetLayerResource(resourceID, description);                                                 \
        }                                                                                                     \
    }

#undef ORVEX_PLACEMENT_LAYER

// Every layer has its own file.
#include "AirBarrierLayer.h"
#include "BossLayer.h"
#include "GroundUnitLayer.h"
#include "MapBarrierLayer.h"
