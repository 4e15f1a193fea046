#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kAmbientSounds = [](auto& w) { return &w.layers.ambientSoundLayer; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// The map's ambient sound emitters: heard, never stepped or drawn here.
constinit const WorldKind world_kinds::AmbientSounds = {
    .name = "ambient sounds",
    .pool = PoolOf<kAmbientSounds>,
    .lendClock = LendClock<kAmbientSounds>,
    .droneType = soundSourceAmbient,
    .droneCount = drone_kinds::AmbientEmitterCount,
    .droneObject = drone_kinds::AmbientEmitterObject,
};
