#include "KindRow.h"

#include <cmath>

#include "CollisionMeetings.h"

using namespace kind_row;

namespace {

constexpr auto kCarrier = [](auto& w) { return &w.carrier; };

// The carrier takes landings until the warp point opens; the enemies read
// its presence through a flag of their own kind.
void StepCarrier(World& w)
{
    AllowCarrierLandings(w.carrier, w.step.gameLevelMode < LevelWarpPointReady);
    w.carrier.Update();
    w.carrier.RefreshPresence();
}

bool CarrierShown(const World& w)
{
    return w.carrier.active != 0;
}

constexpr KindCollision kCarrierCollisions[] = {{.family = kCollisionCarrier}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// An enemy shot against the carrier: inside one of its circles it hits at
// the contact point with its whole power and ends with its impact. A bomb
// hits where it lands. During a takeoff or landing run nothing touches it.
void ProjectileMeetsCarrier(World& w, Projectile& projectile)
{
    const Carrier* deck = &w.carrier;
    if (deck->active == 0 || !meeting::IsEnemySide(projectile) || !meeting::CanHit(projectile))
        return;
    const double px = projectile.positionX, py = projectile.positionY, r = deck->boundingRadius;
    double cx = 0.0, cy = 0.0;
    if (std::fabs(px - deck->x) > r || std::fabs(py - deck->y) > r || !deck->IsColliding(px, py, 0.0, &cx, &cy))
        return;
    DamageCarrier(w, meeting::Power(projectile), cx, cy);
    if (projectile.projectileType != ProjectilePropertiesResource::kBomb)
        projectile.Terminate(true);
}

void EnemyShotCarrier(World& w, Projectile& shot)
{
    ProjectileMeetsCarrier(w, shot);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// The carrier sails over the low distortions.
constinit const WorldKind world_kinds::Carrier = {
    .name = "carrier",
    .pool = PoolOf<kCarrier>,
    .lendClock = LendGenerator<kCarrier>,
    .lend = lend_kinds::Carrier,
    .wire = {90, wire_kinds::Carrier},
    .reset = {20, reset_kinds::Carrier},
    .empty = {60, empty_kinds::Carrier},
    .start = {10, start_kinds::Carrier},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepCarrier,
    .collisions = kCarrierCollisions,
    .enemyShotMeets = EnemyShotCarrier,
    .shown = CarrierShown,
    .bodies = {DrawLayer::Surface, 10, "carrier", false, Bodies<kCarrier>},
    .radarFamily = kRadarCarrier,
    .radarVisit = radar_kinds::CarrierDeck,
    .indicatorSource = kCarrierTargets,
    .indicatorVisit = indicator_kinds::CarrierDeck,
    .droneType = soundSourceCarrier,
    .droneCount = drone_kinds::CarrierCount,
    .droneObject = drone_kinds::CarrierObject,
    .script = script_kinds::Carrier,
};
