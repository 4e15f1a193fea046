// The demo scenario's debris and explosion kinds ('DEBR' and 'EXPL' records,
// host order) and the debris sheet they draw, built on the demo particle
// kinds (1000 Spark, 1001 Smoke puff, 1002 Flash burst) and its sound
// category 1001 (Explosion).
#pragma once

#include <cstdint>
#include <vector>

#include "DebrisPropertiesResource.h"
#include "ExplosionPropertiesResource.h"
#include "SpriteArt.h"

namespace EffectKinds {

// A light metal shard, tumbling over 8 frames: the game tints it with a
// colour of the object that exploded.
constexpr uint32_t kDebrisShardSheet = 29002;

struct DebrisKind
{
    uint32_t id;
    const char* description;
    DebrisPropertiesResource record;
};
struct ExplosionKind
{
    uint32_t id;
    const char* description;
    ExplosionPropertiesResource record;
};

const std::vector<DebrisKind>& Debris();
const std::vector<ExplosionKind>& Explosions();
const SheetPlan& DebrisSheet();
void DebrisShard(const SheetPlan& plan, FontRasterizer& fonts, SpriteArt::Frames& frames);

} // namespace EffectKinds
