#include "WorldPools.h"

#include "AirBarrierLayer.h"
#include "AirBarrierList.h"
#include "AmbientSoundLayer.h"
#include "BackgroundLayer.h"
#include "BossList.h"
#include "CloudList.h"
#include "CollisionDetection.h"
#include "Carrier.h"
#include "DebrisList.h"
#include "DoodadList.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "ExtraLayer.h"
#include "GroundBossList.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "GoodyList.h"
#include "Logger.h"
#include "MapBarrierLayer.h"
#include "MapManager.h"
#include "MessageList.h"
#include "ParticleLayer.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "SnakeBossList.h"
#include "TeleporterList.h"
#include "TileLayer.h"
#include "World.h"
#include "WorldEffects.h"
#include "WorldKinds.h"
#include "WorldTables.h"

namespace {

template <class Element, class Pool>
bool Prepare(Pool* pool)
{
    if (pool == nullptr)
        return false;
    if (pool->LinkedObjectList<Element>::initialized)
        return true;
    return pool->Initialize();
}

} // namespace

// Each kind's row lends its pool what it reaches: the pools its objects
// start or release objects into, the carrier they keep clear of or launch from, the player's
// aircraft they steer, aim or count by, and the effects' table for the
// particles and debris they throw.
void LendWorldPools(World& w)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.lend != nullptr)
            kind.lend(w);
    // The player's aircraft, and the level's clock of its world's game
    // control, to the radar.
    w.radar.playerAircraftList = &w.playerAircraftList;
    w.radar.gameControl = &w.control;
    // The mega weapon special's gun throws its effects like every pool.
    w.goodyMegaWeapon.effects = &w.effects;
    // The generator the map's layers reseed when they are set up and draw
    // their random starts (decorations' frames, emitters' phases) from.
    const MapLayers layers = w.layers.Map();
    for (LentGenerator* layer : {&layers.bottom->random, &layers.middle->random, &layers.top->random,
                                 &layers.tile->random, &layers.extra->random, &layers.particle->random,
                                 &layers.ambientSound->random})
        layer->lent = &w.random;
}

// Each kind's row gives its pool its settings: the world's tables, the
// collision field its objects enter, the HUD they speak through, the goodies
// they drop. The pools the menus use too are made ready here; the others by
// the first game.
void WireWorldPools(World& w)
{
    for (const WorldKind* kind : WorldKindsByWireRank())
        kind->wire.run(w);
}

bool PrepareWorldPools(World& w)
{
    bool ready = true;
    for (const WorldKind* kind : WorldKindsByPrepareRank())
        ready = kind->prepare.run(w) && ready;
    // The in-game messages are the effects', no kind's.
    ready = Prepare<Message>(w.effects.messages) && ready;
    if (!ready)
        LOG_MESSAGE("Not every object pool of the world could be made ready.");
    return ready;
}
