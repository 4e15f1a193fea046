// The object pools as the item indicator searches them: each source visits
// the active objects of its pool in the pool's order (the carrier while it is
// active), with what the indicator weighs of each: the radar-hidden flag of
// enemy aircraft and helicopters, the state of bosses and ground units, the
// component flag of goodies, and the names it may show.
#pragma once

#include "OverlayServices.h"
#include "PoolWalk.h"

struct World;

// The sources over the pools of `w`; the world keeps its own
// (`World::indicatorTargets`), which its item indicator is handed.
IndicatorTargetSources WorldIndicatorTargets(const World& w);

// What the kinds' indicator walks share (each kind's walk lives in its own
// file under kinds/ and is named by its row).
namespace indicator_targets {

using pool_walk::Walk;

// The fields every source fills alike; the visitor may not keep `target`.
IndicatorTarget Target(double x, double y, const void* object);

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

} // namespace indicator_targets
