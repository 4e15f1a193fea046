#include <cmath>

#include "Carrier.h"
#include "CarrierManager.h"
#include "CollisionMeetings.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "RadarPoints.h"
#include "ShellServices.h"
#include "WorldFamilies.h"
#include "WorldTables.h"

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

void Lend(World& w)
{
    // The craft the carrier's turrets aim at.
    w.carrier.targetAircraft = &w.enemyAircraftList;
    w.carrier.targetHelicopters = &w.enemyHelicopterList;
    w.carrier.targetRogues = &w.enemyRogueList;
    w.carrier.targetBosses = &w.bossList;
    w.carrier.playerAircraftList = &w.playerAircraftList;
    w.carrier.effects = &w.effects;
    // Its losses and landings count into the world's statistics.
    w.carrier.statistics = &w.statistics;
}

void Wire(World& w)
{
    w.carrier.tables = w.tables;
    w.carrier.collisions = &w.field;
    w.carrier.hud = &w.hud;
    w.carrier.Initialize();
}

// A withdrawn carrier lets go of an aircraft on its deck: its row resets
// before the player's aircraft.
void Reset(World& w)
{
    ResetOverlay(&w.carrier);
}

void Empty(World& w)
{
    w.carrier.Withdraw();
}

// The level's carrier, when its record names one: it sails ahead of the
// player's start on the player's heading, far enough that the player does not
// start over its deck. (Emptying the pools takes the last level's carrier out
// of play, and with it its safe zone.)
constexpr double kCarrierLead = 512.0;

void Start(World& w, const GameLevel& level)
{
    const CarrierManager* records = WorldTables::Records(w.carrier.tables, &WorldRecords::carriers);
    ::Carrier* deck = &w.carrier;
    const PlayerAircraft* aircraft = Controlled(w);
    if (level.carrierPresent != 1 || records == nullptr || aircraft == nullptr || deck->initialized == 0)
        return;
    const CarrierPropertiesResource* record = records->GetCarrierRecord(level.carrierIndex);
    if (record == nullptr)
        return;
    const double x = aircraft->x + kCarrierLead * std::sin(aircraft->heading);
    const double y = aircraft->y + kCarrierLead * std::cos(aircraft->heading);
    const uint32_t difficulty = shellServices.difficulty != nullptr ? shellServices.difficulty() : 0;
    deck->StartCarrier(record, records->GetCarrierImages(level.carrierIndex), x, y, aircraft->heading, difficulty);
    // The pilot starts the level on its deck rather than behind it, where
    // flying straight on would land it at once.
    LaunchFromCarrier(*deck);
}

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

using indicator_targets::Target;
using radar_points::Circle;

// The carrier while it is in play: one point per collision circle.
void RadarCarrierDeck(const World& w, RadarObjectVisitor visitor, void* context)
{
    if (w.carrier.active == 0)
        return;
    for (uint32_t circle = 0; circle < CarrierLayout::kCircles; circle++)
        Circle(visitor, context, w.carrier, circle);
}

void IndicatorCarrierDeck(const World& w, IndicatorTargetVisitor visit, void* context)
{
    if (w.carrier.active != 0)
        visit(context, Target(w.carrier.x, w.carrier.y, &w.carrier));
}

// The world's one carrier.
uint32_t CarrierCount(const World&)
{
    return 1;
}

// The carrier's drone plays while it is in play; its state is the mode (the
// destroyed state ends the drone).
bool CarrierObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const Carrier* deck = &w.carrier;
    if (index != 0)
        return false;
    const CarrierPropertiesResource& record = deck->properties;
    *out = DroneSourceObject{};
    out->alive = deck->active != 0;
    out->mode = deck->state;
    out->hasDrone = record.droneSound.enabled == 1 && record.droneSound.index != Carrier::kNone;
    out->droneCategory = out->hasDrone ? record.droneSound.index : SoundLoops::kNoCategory;
    out->x = deck->x;
    out->y = deck->y;
    return true;
}

void ScriptCarrier(LevelScriptWorld& hooks)
{
    hooks.carrierLanded = [](World& w) { return CarrierLanded(w.carrier); };
}

} // namespace

// The carrier sails over the low distortions.
constinit const WorldKind world_kinds::Carrier = {
    .name = "carrier",
    .pool = PoolOf<kCarrier>,
    .lendClock = LendGenerator<kCarrier>,
    .lend = Lend,
    .wire = {90, Wire},
    .reset = {20, Reset},
    .empty = {60, Empty},
    .start = {10, Start},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepCarrier,
    .collisions = kCarrierCollisions,
    .enemyShotMeets = EnemyShotCarrier,
    .shown = CarrierShown,
    .bodies = {DrawLayer::Surface, 10, "carrier", false, Bodies<kCarrier>},
    .radar = {120, RadarBlipShape::Point, Radar::kBlipCarrier},
    .radarVisit = RadarCarrierDeck,
    .indicatorSource = kCarrierTargets,
    .indicatorVisit = IndicatorCarrierDeck,
    .droneType = soundSourceCarrier,
    .droneCount = CarrierCount,
    .droneObject = CarrierObject,
    .script = ScriptCarrier,
};
