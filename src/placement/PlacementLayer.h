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
// The formats' common stored form is described in PlacementLayerRecord.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "AmbientSoundLayer.h"
#include "ExtraLayer.h"
#include "MResource.h"
#include "ParticleLayer.h"
#include "PlacementLayerRecord.h"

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
