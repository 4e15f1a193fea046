#include "KindRow.h"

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
    .radarVisit = radar_kinds::Teleporters,
    .tutorialFamily = kTutorialTargetTeleporters,
    .tutorialVisit = tutorial_kinds::Teleporters,
    .droneType = soundSourceTeleporter,
    .droneCount = SlotCount<kTeleporters>,
    .droneObject = drone_kinds::TeleporterObject,
};
