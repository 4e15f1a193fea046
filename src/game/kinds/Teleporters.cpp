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

// Teleporters stand over the low distortions and under everything airborne.
constinit const WorldKind world_kinds::Teleporters = {
    .name = "teleporters",
    .pool = PoolOf<kTeleporters>,
    .lend = LendPlayerAndEffects<kTeleporters>,
    .wire = {50, wire_kinds::Teleporters},
    .reset = {120, Clear<kTeleporters>},
    .empty = {120, empty_kinds::Teleporters},
    .start = {40, start_kinds::Teleporters},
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
