#include "KindRow.h"

#include <cmath>

#include "CollisionMeetings.h"

using namespace kind_row;

namespace {

constexpr auto kGoodies = [](auto& w) { return &w.goodies; };

// Its making ready, clearing and starting.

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
