#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kGoodies = [](auto& w) { return &w.goodies; };

// Goodies, teleporters and air barriers take the ship whatever its state.
constexpr KindCollision kGoodyCollisions[] = {
    {.family = kCollisionGoody,
     .shotMeets = collision_kinds::ShotGoody,
     .shipAlways = true,
     .shipMeets = collision_kinds::ShipGoody}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Goodies = {
    .name = "goodies",
    .pool = PoolOf<kGoodies>,
    .lend = LendPlayerAndEffects<kGoodies>,
    .wire = {40, wire_kinds::Goodies},
    .reset = {140, Clear<kGoodies>},
    .empty = {70, empty_kinds::Goodies},
    .start = {20, start_kinds::Goodies},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kGoodies>,
    .collisions = kGoodyCollisions,
    .shown = HasObjects<kGoodies>,
    .glows = {DrawLayer::Air, 40, "goody glows", false, Glows<kGoodies>},
    .bodies = {DrawLayer::Air, 41, "goodies", false, Bodies<kGoodies>},
    .radar = {110, RadarBlipShape::Point, Radar::kBlipGoody, Radar::kBlipComponent},
    .radarVisit = radar_kinds::Goodies,
    .prompt = {10, kTutorialGoodies, kTutorialOwnRadius},
    .tutorialVisit = tutorial_kinds::Goodies,
    .indicatorSource = kGoodyTargets,
    .indicatorVisit = indicator_kinds::Goodies,
    .droneType = soundSourceGoody,
    .droneCount = SlotCount<kGoodies>,
    .droneObject = drone_kinds::GoodyObject,
    .script = script_kinds::Goodies,
};
