#include <cmath>
#include <cstring>

#include "CollisionMeetings.h"
#include "GoodyList.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "LevelObjects.h"
#include "PoolWalk.h"
#include "RadarPoints.h"
#include "WorldDroneSources.h"

using namespace kind_row;

namespace {

constexpr auto kGoodies = [](auto& w) { return &w.goodies; };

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

// A shot of the player itself (not of its side's escorts) against a goody
// that can be shot; the invincible-goodies cheat lets every shot through.
void ProjectileMeetsGoody(World& w, Projectile& projectile, uint16_t index)
{
    const int32_t* invincible = w.tables->cheats.invincibleGoodies;
    GoodyList* pool = &w.goodies;
    if (projectile.owner != Projectile::kProjectileOwnerPlayer || (invincible != nullptr && *invincible != 0) ||
        !pool->initialized)
        return;
    Goody* goody = pool->GetClampedObject(index);
    if (goody == nullptr || !goody->objectActive || goody->state != Goody::kActive ||
        goody->properties.canBeShotFlag != 1)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    if (!meeting::WithinBounds(px, py, goody->x, goody->y, goody->radius, goody->radiusSquared))
        return;
    double ix = 0.0, iy = 0.0;
    ComputeImpact(goody->x, goody->y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    DamageGoody(w, goody, meeting::Power(projectile), ix, iy);
    projectile.Terminate(false);
}

// The goody named by an entry when the ship can take it: linked in its
// pool, active and fully faded in.
Goody* LiveGoody(World& w, uint16_t index)
{
    GoodyList* pool = &w.goodies;
    if (!pool->initialized)
        return nullptr;
    Goody* goody = pool->GetClampedObject(index);
    if (goody == nullptr || !GoodyList::SlotOf(goody)->linked || !goody->CanBeCollected())
        return nullptr;
    return goody;
}

// The controlled aircraft touching a goody: the goody's own radius bounds the
// box, the sum of the squared radii the circle.
void ShipMeetsGoody(World& w, const PlayerAircraft& ship, double x, double y, uint16_t index)
{
    Goody* goody = LiveGoody(w, index);
    if (goody == nullptr)
        return;
    const double gx = goody->x, gy = goody->y;
    const double R = goody->radius;
    const double dx = x - gx, dy = y - gy;
    if (std::fabs(dx) > R || std::fabs(dy) > R ||
        dx * dx + dy * dy > goody->radiusSquared + static_cast<double>(ship.collisionRadiusSquared))
        return;
    w.sources.goodyPickUp(w, true, goody, gx, gy);
}

void ShotGoody(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsGoody(w, shot, index);
}

void ShipGoody(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsGoody(w, ship, x, y, index);
}

// Goodies, teleporters and air barriers take the ship whatever its state.
constexpr KindCollision kGoodyCollisions[] = {
    {.family = kCollisionGoody,
     .shotMeets = ShotGoody,
     .shipAlways = true,
     .shipMeets = ShipGoody}};

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using drone_sources::PlacedObject;
using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Offer;
using radar_points::Point;

// Active goodies; a time-machine component is variant 1.
void RadarGoodies(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.goodies, [&](const Goody& goody) {
        if (goody.objectActive)
            Point(visitor, context, goody.x, goody.y,
                  goody.properties.componentFlag == 1 && goody.properties.componentCount != 0 ? 1 : 0);
        return false;
    });
}

// The goodies the tutorial may point at: active and arrived, in pool order,
// until the visitor has found its goody.
bool TutorialGoodies(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.goodies, [&](const Goody& goody) {
        found = goody.objectActive && goody.arrivalDone == 1 && Offer(visitor, context, goody.x, goody.y, goody.radius);
        return found;
    });
    return found;
}

// Every active goody, once: its component flag tells the indicator which of
// the two goody arrows it counts for. Its name is the record's second text
// with that text's flag; a text that fills its field without an end is
// refused, so the label never reads past the goody's record.
void IndicatorGoodies(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.goodies, [&](const Goody& goody) {
        if (goody.objectActive)
        {
            IndicatorTarget target = Target(goody.x, goody.y, &goody);
            target.timeMachineComponent = goody.properties.componentFlag == 1 ? 1 : 0;
            const char* text = goody.properties.secondText;
            if (goody.properties.secondTextFlag == 1 &&
                std::memchr(text, '\0', sizeof goody.properties.secondText) != nullptr)
            {
                target.hasName = 1;
                target.name = text;
            }
            visit(context, target);
        }
        return false;
    });
}

bool GoodyObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return PlacedObject(&w.goodies, index, &GoodyPropertiesResource::loopingSoundFlag,
                        &GoodyPropertiesResource::loopingSoundIndex, out);
}

// A wave's goody, at the height the world places goodies at; it starts its
// own arrival.
bool StartWaveGoody(World& w, uint32_t kind, double x, double y)
{
    GoodyList* pool = &w.goodies;
    return pool->StartGoody(kind, x, y, 32.0, false, nullptr);
}

void ScriptGoodies(LevelScriptWorld& hooks)
{
    hooks.startGoody = &StartWaveGoody;
}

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
    .radar = {110, RadarBlipShape::Point, Radar::kBlipGoody, Radar::kBlipComponent},
    .radarVisit = RadarGoodies,
    .prompt = {10, kTutorialGoodies, kTutorialOwnRadius},
    .tutorialVisit = TutorialGoodies,
    .indicatorSource = kGoodyTargets,
    .indicatorVisit = IndicatorGoodies,
    .droneType = soundSourceGoody,
    .droneCount = SlotCount<kGoodies>,
    .droneObject = GoodyObject,
    .script = ScriptGoodies,
};
