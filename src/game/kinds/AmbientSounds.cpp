#include <algorithm>

#include "AmbientSoundLayer.h"
#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kAmbientSounds = [](auto& w) { return &w.layers.ambientSoundLayer; };

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

// Only the emitters the layer can hand out by index.
uint32_t AmbientEmitterCount(const World& w)
{
    return w.layers.ambientSoundLayer.initialized != 0
               ? std::min(w.layers.ambientSoundLayer.emitterCount(), AmbientSoundLayer::kTableSize)
               : 0;
}

// An emitter of the map's ambient sound layer: heard while its sound was found.
bool AmbientEmitterObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const AmbientSoundLayer::AmbientSoundLayerEmitter* emitter = w.layers.ambientSoundLayer[index];
    if (emitter == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = emitter->soundFound == 1;
    out->hasDrone = out->alive;
    out->x = emitter->x;
    out->y = emitter->y;
    out->soundIndex = emitter->soundIndex;
    out->rangePercent = emitter->strength;
    out->volumePercent = emitter->volume;
    return true;
}

} // namespace

// The map's ambient sound emitters: heard, never stepped or drawn here.
constinit const WorldKind world_kinds::AmbientSounds = {
    .name = "ambient sounds",
    .pool = PoolOf<kAmbientSounds>,
    .lendClock = LendClock<kAmbientSounds>,
    .droneType = soundSourceAmbient,
    .droneCount = AmbientEmitterCount,
    .droneObject = AmbientEmitterObject,
};
