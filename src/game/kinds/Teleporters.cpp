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

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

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
    .radar = {40, RadarBlipShape::Point, Radar::kBlipTeleporter},
    .radarVisit = radar_kinds::Teleporters,
    .prompt = {20, kTutorialTeleporters, kTutorialOwnRadius},
    .tutorialVisit = tutorial_kinds::Teleporters,
    .droneType = soundSourceTeleporter,
    .droneCount = SlotCount<kTeleporters>,
    .droneObject = drone_kinds::TeleporterObject,
};
