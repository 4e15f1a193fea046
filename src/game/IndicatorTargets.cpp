#include "IndicatorTargets.h"

#include "Carrier.h"
#include "GroundBossList.h"

namespace {

// Every ground boss in the pool with its state and name; the indicator keeps
// those alive or hit.
void VisitGroundBosses(IndicatorTargetVisitor visit, void* context)
{
    const GroundBossList* pool = GroundBossList::groundBossList;
    if (pool == nullptr || !pool->initialized)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->objectActive)
            continue;
        IndicatorTarget target;
        target.x = boss->x;
        target.y = boss->y;
        target.state = static_cast<int32_t>(boss->state);
        target.hasName = boss->properties.indicatorLabelOn == 1 ? 1 : 0;
        target.name = boss->properties.indicatorLabel;
        target.object = boss;
        visit(context, target);
    }
}

void VisitTargets(IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context)
{
    if (source == kGroundBossTargets)
    {
        VisitGroundBosses(visit, context);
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
