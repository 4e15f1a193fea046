// The world's kinds as the radar and the tutorial prompts see them. Each
// kind's walk of its points, and of the targets it offers the prompts, is
// named by its row (in the kind's own file under kinds/); the radar's
// sources walk the kinds on the radar in the order of their ranks and hand
// each point on with its kind's blips.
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

// A kind's points on their way to the radar, with the kind's blips.
struct KindPoints
{
    const RadarBlips* blips;
    RadarPointVisitor visitor;
    void* context;
};

void ForwardPoint(void* context, const RadarObject& object)
{
    const KindPoints& points = *static_cast<const KindPoints*>(context);
    points.visitor(points.context, *points.blips, object);
}

// Every kind on the radar, in the order of an update.
void VisitKinds(const World& w, RadarPointVisitor visitor, void* context)
{
    for (const WorldKind* kind : WorldKindsByRadarRank())
        if (kind->radarVisit != nullptr)
        {
            KindPoints points{&kind->radar, visitor, context};
            kind->radarVisit(w, &ForwardPoint, &points);
        }
}

// Every kind the prompt `type` points at, in the table's order, until the
// visitor has found its own.
void VisitTutorialTargets(const World& w, TutorialPromptType type, TutorialTargetVisitor visitor, void* context)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.prompt.rank != 0 && kind.prompt.type == type && kind.tutorialVisit != nullptr &&
            kind.tutorialVisit(w, visitor, context))
            return;
}

} // namespace

RadarSources WorldRadarSources(const World& w)
{
    return RadarSources{&VisitKinds, &w};
}
const TutorialTargetSources worldTutorialTargetSources{&VisitTutorialTargets};
