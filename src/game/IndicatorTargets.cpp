/*
 * Gives the item indicator a callback paired with the world's address; called with a source, it
 * runs the walk of each world kind registered under that source.
 */
#include "IndicatorTargets.h"
#include "World.h"
#include "WorldKinds.h"

IndicatorTarget indicator_targets::Target(double x, double y, const void* object)
{
    IndicatorTarget target;
    target.x = x;
    target.y = y;
    target.object = object;
    return target;
}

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
    // Only the address of the world is stored, so the world must outlive these sources.
    return IndicatorTargetSources{&VisitTargets, &w};
}
