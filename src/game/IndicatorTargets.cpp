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

// Every ground boss in the pool with its state and name; the indicator keeps
// those alive or hit.
void VisitGroundBosses(const World& w, IndicatorTargetVisitor visit, void* context)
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
void VisitRogues(const World& w, IndicatorTargetVisitor visit, void* context)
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
void VisitSnakeBosses(const World& w, IndicatorTargetVisitor visit, void* context)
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
void VisitAirBosses(const World& w, IndicatorTargetVisitor visit, void* context)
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
void VisitGroundUnits(const World& w, IndicatorTargetVisitor visit, void* context)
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
void VisitGoodies(const World& w, IndicatorTargetVisitor visit, void* context)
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

void VisitCarrier(const World& w, IndicatorTargetVisitor visit, void* context)
{
    const Carrier* deck = &w.carrier;
    if (deck != nullptr && deck->active != 0)
        visit(context, Target(deck->x, deck->y, deck));
}

void VisitTargets(const void* owner, IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context)
{
    if (owner == nullptr)
        return;
    const World& w = *static_cast<const World*>(owner);
    switch (source)
    {
    case kEnemyAircraftTargets:
        VisitEnemyCraft(&w.enemyAircraftList, visit, context);
        break;
    case kEnemyHelicopterTargets:
        VisitEnemyCraft(&w.enemyHelicopterList, visit, context);
        break;
    case kCarrierTargets:
        VisitCarrier(w, visit, context);
        break;
    case kEnemyRogueTargets:
        VisitRogues(w, visit, context);
        break;
    case kGroundBossTargets:
        VisitGroundBosses(w, visit, context);
        break;
    case kSnakeBossTargets:
        VisitSnakeBosses(w, visit, context);
        break;
    case kBossTargets:
        VisitAirBosses(w, visit, context);
        break;
    case kGroundUnitTargets:
        VisitGroundUnits(w, visit, context);
        break;
    case kGoodyTargets:
        VisitGoodies(w, visit, context);
        break;
    default:
        break;
    }
}

} // namespace

IndicatorTargetSources WorldIndicatorTargets(const World& w)
{
    return IndicatorTargetSources{&VisitTargets, &w};
}
