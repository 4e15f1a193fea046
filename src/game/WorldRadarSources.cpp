// The world's families as the radar and the tutorial prompts see them. Each
// kind's walk of its points, and of the targets it offers the prompts, is
// named by its row (in the kind's own file under kinds/); the radar's
// sources hand each family the kinds that show as its blips.
#include "RadarPoints.h"
#include "Radar.h"
#include "TutorialPrompts.h"
#include "World.h"
#include "WorldKinds.h"

void radar_points::Point(RadarObjectVisitor visitor, void* context, double x, double y, uint32_t variant)
{
    RadarObject object;
    object.x = x;
    object.y = y;
    object.variant = variant;
    visitor(context, object);
}

bool radar_points::Offer(TutorialTargetVisitor visitor, void* context, double x, double y, double radius)
{
    TutorialTarget target;
    target.x = target.highlightX = x;
    target.y = target.highlightY = y;
    target.radius = radius;
    return visitor(context, target);
}

namespace {

// Every kind that shows as the family's blips, in the table's order.
void VisitFamily(const World& w, RadarFamily family, RadarObjectVisitor visitor, void* context)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.radarFamily == family && kind.radarVisit != nullptr)
            kind.radarVisit(w, visitor, context);
}

// Every kind the prompts look for as `family`, in the table's order, until
// the visitor has found its own.
void VisitTutorialTargets(const World& w, TutorialTargetFamily family, TutorialTargetVisitor visitor, void* context)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.tutorialFamily == family && kind.tutorialVisit != nullptr && kind.tutorialVisit(w, visitor, context))
            return;
}

} // namespace

RadarSources WorldRadarSources(const World& w)
{
    return RadarSources{&VisitFamily, &w};
}
const TutorialTargetSources worldTutorialTargetSources{&VisitTutorialTargets};
