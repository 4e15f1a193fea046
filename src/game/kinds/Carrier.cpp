#include "Carrier.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "RadarPoints.h"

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
    .lend = lend_kinds::Carrier,
    .wire = {90, wire_kinds::Carrier},
    .reset = {20, reset_kinds::Carrier},
    .empty = {60, empty_kinds::Carrier},
    .start = {10, start_kinds::Carrier},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepCarrier,
    .collisions = kCarrierCollisions,
    .enemyShotMeets = collision_kinds::EnemyShotCarrier,
    .shown = CarrierShown,
    .bodies = {DrawLayer::Surface, 10, "carrier", false, Bodies<kCarrier>},
    .radarFamily = kRadarCarrier,
    .radarVisit = RadarCarrierDeck,
    .indicatorSource = kCarrierTargets,
    .indicatorVisit = IndicatorCarrierDeck,
    .droneType = soundSourceCarrier,
    .droneCount = CarrierCount,
    .droneObject = CarrierObject,
    .script = ScriptCarrier,
};
