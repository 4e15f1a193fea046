#include "IndicatorTargets.h"

#include "Carrier.h"
#include "EnemyRogueList.h"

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

void VisitTargets(IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context)
{
    if (source == kEnemyRogueTargets)
    {
        VisitRogues(visit, context);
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
