#include "KindRow.h"
#include "PoolWalk.h"
#include "RadarPoints.h"
#include "TeleporterList.h"
#include "WorldDroneSources.h"

using namespace kind_row;

namespace {

constexpr auto kTeleporters = [](auto& w) { return &w.teleporterList; };

constexpr KindCollision kTeleporterCollisions[] = {
    {.family = kCollisionTeleporter,
     .shotMeets = collision_kinds::ShotTeleporter,
     .shipAlways = true,
     .shipMeets = collision_kinds::ShipTeleporter}};

// Its making ready, clearing and starting.

void Wire(World& w)
{
    w.teleporterList.complexity = &w.tables->conversions;
    w.teleporterList.collisions = &w.field;
    w.teleporterList.tables = w.tables;
    w.teleporterList.Initialize();
}

// Every teleporter of the pool is out of play at once; the pool's update
// then empties the active list.
void EmptyTeleporters(TeleporterList& pool)
{
    for (uint16_t i = 0; i < pool.numberAllocated; ++i)
    {
        Teleporter* teleporter = pool.GetObject(i);
        teleporter->state = Teleporter::kInactive;
        teleporter->objectActive = false;
    }
    pool.Update();
}

void Empty(World& w)
{
    EmptyTeleporters(w.teleporterList);
}

void Start(World& w, const GameLevel& level)
{
    uint32_t number = 0;
    for (uint32_t group = 0; group < level.teleporters.number; ++group)
        for (uint32_t k = 0; k < level.teleporters.groups[group].drawnCount; ++k, ++number)
        {
            double x = 0.0, y = 0.0;
            TeleporterStartPoint(w, number, &x, &y);
            const double heading = w.random.Angle();
            const GameLevel::Group& kind = level.teleporters.groups[group];
            // The group's resource ID is the number the destinations pair teleporters by.
            w.teleporterList.StartTeleporter(kind.resourceIndex, kind.resourceID, x, y, heading, 32.0, nullptr);
        }
}

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using drone_sources::PlacedObject;
using pool_walk::Walk;
using radar_points::Offer;
using radar_points::Point;

// Active teleporters, whatever their state.
void RadarTeleporters(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        if (teleporter.objectActive)
            Point(visitor, context, teleporter.x, teleporter.y);
        return false;
    });
}

// The teleporters the tutorial may point at: active, ready or hit, in pool
// order, until the visitor has found its teleporter.
bool TutorialTeleporters(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        found = teleporter.objectActive &&
                (teleporter.state == Teleporter::kReady || teleporter.state == Teleporter::kHit) &&
                Offer(visitor, context, teleporter.x, teleporter.y, teleporter.collisionRadius);
        return found;
    });
    return found;
}

bool TeleporterObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return PlacedObject(&w.teleporterList, index, &TeleporterPropertiesResource::droneSoundFlag,
                        &TeleporterPropertiesResource::droneSoundIndex, out);
}

} // namespace

void TeleporterStartPoint(World& w, uint32_t number, double* x, double* y)
{
    // The boss layer places the first twenty teleporters when their slot is
    // on; the others, and those of an empty slot, take a random point.
    if (w.layers.bossLayer.GetBossPlacementLocation(BossLayer::kTeleporter, number, x, y))
        return;
    const Collisions* field = &w.field;
    *x = Uniform(w.random, field->mapMinX + 512, field->mapMaxX - 512);
    *y = Uniform(w.random, field->mapMinY + 512, field->mapMaxY - 512);
}

// Teleporters stand over the low distortions and under everything airborne.
constinit const WorldKind world_kinds::Teleporters = {
    .name = "teleporters",
    .pool = PoolOf<kTeleporters>,
    .lend = LendPlayerAndEffects<kTeleporters>,
    .wire = {50, Wire},
    .reset = {120, Clear<kTeleporters>},
    .empty = {120, Empty},
    .start = {40, Start},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kTeleporters>,
    .collisions = kTeleporterCollisions,
    .shown = HasObjects<kTeleporters>,
    .glows = {DrawLayer::Surface, 20, "teleporter glows", false, Glows<kTeleporters>},
    .bodies = {DrawLayer::Surface, 21, "teleporters", false, Bodies<kTeleporters>},
    .radarFamily = kRadarTeleporters,
    .radarVisit = RadarTeleporters,
    .tutorialFamily = kTutorialTargetTeleporters,
    .tutorialVisit = TutorialTeleporters,
    .droneType = soundSourceTeleporter,
    .droneCount = SlotCount<kTeleporters>,
    .droneObject = TeleporterObject,
};
