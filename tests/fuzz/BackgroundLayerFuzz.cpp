// The 'LYRB' background mesh reader on any bytes.
#include "TerrainLayerFuzz.h"

// Passes the input through Shape for the background type, then gives the shared check two
// callbacks, one loading a layer, one writing it back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    terrain_fuzz::Check<BackgroundLayer>(
        TerrainLayerRecord::kBackgroundType, terrain_fuzz::Shape(TerrainLayerRecord::kBackgroundType, data, size),
        [](BackgroundLayer& l, MResource* r) { return l.InitializeLayerFromResource(r, 30000); },
        [](BackgroundLayer& l, int order) { return l.GetBackgroundLayerResource(10000, "Fuzz", order); });
    return 0;
}
