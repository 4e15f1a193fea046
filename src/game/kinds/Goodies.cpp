#include "KindRow.h"
#include "LevelObjects.h"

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

// The goodies follow the carrier while it carries them.
void Wire(World& w)
{
    w.goodies.collisions = &w.field;
    w.goodies.hud = &w.hud;
    w.goodies.tables = w.tables;
    w.goodies.Initialize();
    w.goodies.carrierLinked = 1;
    w.goodies.carrierActive = &w.carrier.active;
    w.goodies.carrierX = &w.carrier.x;
    w.goodies.carrierY = &w.carrier.y;
}

// Every goody of the pool is out of play at once; the pool's update then
// empties the active list.
void EmptyGoodies(GoodyList& pool)
{
    for (uint16_t i = 0; i < pool.numberAllocated; ++i)
    {
        Goody* goody = pool.GetObject(i);
        goody->state = Goody::kInactive;
        goody->objectActive = false;
    }
    pool.Update();
}

void Empty(World& w)
{
    EmptyGoodies(w.goodies);
}

// The level's goodies, 128 units inside the map's edges.
void Start(World& w, const GameLevel& level)
{
    StartAtRandomPoints(w, level.goodies, 128, [&w](uint32_t record, double x, double y) {
        w.goodies.StartGoody(record, x, y, 32.0, false, nullptr);
    });
}

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Goodies = {
    .name = "goodies",
    .pool = PoolOf<kGoodies>,
    .lend = LendPlayerAndEffects<kGoodies>,
    .wire = {40, Wire},
    .reset = {140, Clear<kGoodies>},
    .empty = {70, Empty},
    .start = {20, Start},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kGoodies>,
    .collisions = kGoodyCollisions,
    .shown = HasObjects<kGoodies>,
    .glows = {DrawLayer::Air, 40, "goody glows", false, Glows<kGoodies>},
    .bodies = {DrawLayer::Air, 41, "goodies", false, Bodies<kGoodies>},
    .radarFamily = kRadarGoodies,
    .radarVisit = radar_kinds::Goodies,
    .tutorialFamily = kTutorialTargetGoodies,
    .tutorialVisit = tutorial_kinds::Goodies,
    .indicatorSource = kGoodyTargets,
    .indicatorVisit = indicator_kinds::Goodies,
    .droneType = soundSourceGoody,
    .droneCount = SlotCount<kGoodies>,
    .droneObject = drone_kinds::GoodyObject,
    .script = script_kinds::Goodies,
};
