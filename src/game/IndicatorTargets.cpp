#include "IndicatorTargets.h"

#include "Carrier.h"

namespace {

void VisitTargets(IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context)
{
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
