// The 'LYRT' tile layer reader on any bytes.
#include "TerrainLayerFuzz.h"

// Shapes the input into a tile layer record, then loads, writes and reloads it in each byte order,
// trapping if the second write differs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    terrain_fuzz::Check<TileLayer>(
        TerrainLayerRecord::kTileType, terrain_fuzz::Shape(TerrainLayerRecord::kTileType, data, size),
        [](TileLayer& l, MResource* r) { return l.InitializeLayerFromResource(r, 40000); },
        [](TileLayer& l, int order) { return l.GetTileLayerResource(40000, "Fuzz", order); });
    return 0;
}
