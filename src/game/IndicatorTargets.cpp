#include "IndicatorTargets.h"

#include "Carrier.h"
#include "EnemyRogueList.h"
#include "SnakeBossList.h"

namespace {

// The live rogues with their pilots' names.
void VisitRogues(IndicatorTargetVisitor visit, void* context)
{
    const EnemyRogueList* pool = EnemyRogueList::enemyRogueList;
    if (pool == nullptr || pool->initialized == 0)
        return;
    for (const auto* rogue = pool->firstObject; rogue != nullptr; rogue = rogue->nextInList)
    {
        if (rogue->active == 0)
            continue;
        IndicatorTarget target;
        target.x = rogue->x;
        target.y = rogue->y;
        target.hasName = static_cast<int32_t>(rogue->hasNickname);
        target.name = rogue->properties.nickname;
        target.object = rogue;
        visit(context, target);
    }
}

// Every snake boss in its pool, by its head; the indicator keeps those alive or hit.
void VisitSnakeBosses(IndicatorTargetVisitor visit, void* context)
{
    const SnakeBossList* pool = SnakeBossList::snakeBossList;
    if (pool == nullptr || pool->initialized == 0)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (boss->active != 1)
            continue;
        IndicatorTarget target;
        target.x = boss->frontX;
        target.y = boss->frontY;
        target.state = static_cast<int32_t>(boss->state);
        target.hasName = boss->properties.indicatorLabelOn == 1 ? 1 : 0;
        target.name = boss->properties.indicatorLabel;
        target.object = boss;
        visit(context, target);
    }
}

void VisitTargets(IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context)
{
    if (source == kEnemyRogueTargets)
    {
        VisitRogues(visit, context);
        return;
    }
    if (source == kSnakeBossTargets)
    {
        VisitSnakeBosses(visit, context);
        return;
    }
    if (source != kCarrierTargets || Carrier::carrier == nullptr || Carrier::carrier->active == 0)
        return;
    IndicatorTarget target;
    target.x = Carrier::carrier->x;
    target.y = Carrier::carrier->y;
    target.object = Carrier::carrier;
    visit(context, target);
}

} // namespace

const IndicatorTargetSources indicatorTargetSources = {&VisitTargets};
