#include "IndicatorTargets.h"
#include "World.h"

#include <cstring>

#include "BossList.h"
#include "Carrier.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "PoolWalk.h"
#include "SnakeBossList.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"

namespace {

using pool_walk::Walk;

// The fields every source fills alike; the visitor may not keep `target`.
IndicatorTarget Target(double x, double y, const void* object)
{
    IndicatorTarget target;
    target.x = x;
    target.y = y;
    target.object = object;
    return target;
}

// Enemy aircraft and helicopters carry the radar's hidden flag of their own
// copy of the record; the indicator passes over the hidden ones.
template <typename Pool>
void VisitEnemyCraft(const Pool* pool, IndicatorTargetVisitor visit, void* context)
{
    Walk(pool, [&](const auto& craft) {
        if (craft.active != 0)
        {
            IndicatorTarget target = Target(craft.x, craft.y, &craft);
            target.hiddenFromRadar = craft.properties.hiddenFromRadar == 1 ? 1 : 0;
            visit(context, target);
        }
        return false;
    });
}

} // namespace

namespace indicator_kinds {

void EnemyAircraft(const World& w, IndicatorTargetVisitor visit, void* context)
{
    VisitEnemyCraft(&w.enemyAircraftList, visit, context);
}

void Helicopters(const World& w, IndicatorTargetVisitor visit, void* context)
{
    VisitEnemyCraft(&w.enemyHelicopterList, visit, context);
}

// Every ground boss in the pool with its state and name; the indicator keeps
// those alive or hit.
void GroundBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        if (boss.objectActive)
        {
            IndicatorTarget target = Target(boss.x, boss.y, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.properties.indicatorLabelOn == 1 ? 1 : 0;
            target.name = boss.properties.indicatorLabel;
            visit(context, target);
        }
        return false;
    });
}

// The live rogues with their pilots' names.
void Rogues(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.enemyRogueList, [&](const EnemyRogue& rogue) {
        if (rogue.active != 0)
        {
            IndicatorTarget target = Target(rogue.x, rogue.y, &rogue);
            target.hasName = static_cast<int32_t>(rogue.hasNickname);
            target.name = rogue.properties.nickname;
            visit(context, target);
        }
        return false;
    });
}

// Every snake boss in its pool, by its head; the indicator keeps those alive or hit.
void SnakeBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.snakeBossList, [&](const SnakeBoss& boss) {
        if (boss.active == 1)
        {
            IndicatorTarget target = Target(boss.body.frontX, boss.body.frontY, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.properties.indicatorLabelOn == 1 ? 1 : 0;
            target.name = boss.properties.indicatorLabel;
            visit(context, target);
        }
        return false;
    });
}

// Every active air boss, with its pilot's name when it has one.
void AirBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        if (boss.objectActive)
        {
            IndicatorTarget target = Target(boss.x, boss.y, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.pilotNamed;
            target.name = boss.pilotName;
            visit(context, target);
        }
        return false;
    });
}

// Every active ground unit with its state; the indicator keeps those alive or
// hit. The ground unit record has no radar-hidden flag (the radar shows every
// unit not yet a wreck), so none is hidden.
void GroundUnits(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.groundUnitList, [&](const GroundUnit& unit) {
        if (unit.active != 0)
        {
            IndicatorTarget target = Target(unit.x, unit.y, &unit);
            target.state = unit.state;
            visit(context, target);
        }
        return false;
    });
}

// Every active goody, once: its component flag tells the indicator which of
// the two goody arrows it counts for. Its name is the record's second text
// with that text's flag; a text that fills its field without an end is
// refused, so the label never reads past the goody's record.
void Goodies(const World& w, IndicatorTargetVisitor visit, void* context)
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

void CarrierDeck(const World& w, IndicatorTargetVisitor visit, void* context)
{
    if (w.carrier.active != 0)
        visit(context, Target(w.carrier.x, w.carrier.y, &w.carrier));
}

} // namespace indicator_kinds

namespace {

// Every kind the indicator searches as `source`, in the table's order.
void VisitTargets(const void* owner, IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context)
{
    if (owner == nullptr)
        return;
    const World& w = *static_cast<const World*>(owner);
    for (const WorldKind& kind : WorldKinds())
        if (kind.indicatorSource == source && kind.indicatorVisit != nullptr)
            kind.indicatorVisit(w, visit, context);
}

} // namespace

IndicatorTargetSources WorldIndicatorTargets(const World& w)
{
    return IndicatorTargetSources{&VisitTargets, &w};
}
