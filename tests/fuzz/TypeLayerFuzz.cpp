// The 'LYRW' type layer reader on any bytes, with a placement and a water
// test on what it loads.
#include "RandomNumber.h"
#include "TerrainLayerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    terrain_fuzz::Check<TypeLayer>(
        TerrainLayerRecord::kTypeLayerType, terrain_fuzz::Shape(TerrainLayerRecord::kTypeLayerType, data, size),
        [](TypeLayer& l, MResource* r) {
            if (!l.InitializeLayerFromResource(r))
                return false;
            double x = 0, y = 0;
            RandomGenerator random;
            l.GetRandomAvailableTypeArea(random, TypeLayer::kOutsideEnemyArea, &x, &y);
            l.IsWaterLocation(x, y);
            return true;
        },
        [](TypeLayer& l, int order) { return l.GetTypeLayerResource(80000, "Fuzz", order); });
    return 0;
}
