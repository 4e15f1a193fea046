#include "IndicatorTargets.h"

#include "BossList.h"
#include "Carrier.h"

namespace {

// Every active air boss, with its pilot's name when it has one.
void VisitAirBosses(IndicatorTargetVisitor visit, void* context)
{
    const BossList* pool = BossList::bossList;
    if (pool == nullptr || pool->initialized == 0)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->objectActive)
            continue;
        IndicatorTarget target;
        target.x = boss->x;
        target.y = boss->y;
        target.state = static_cast<int32_t>(boss->state);
        target.hasName = boss->pilotNamed;
        target.name = boss->pilotName;
        target.object = boss;
        visit(context, target);
    }
}

void VisitTargets(IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context)
{
    if (source == kBossTargets)
    {
        VisitAirBosses(visit, context);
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
