// What the kinds' walks for the radar and the tutorial prompts share: a
// point or a collision circle handed to the radar's visitor, and one target
// offered to the prompts' visitor. Each kind's walks live in its own file
// under kinds/ and are named by its row; WorldRadarSources.cpp hands the
// radar and the prompts the kinds of each family.
#pragma once

#include <cstdint>

#include "Radar.h"
#include "TutorialPrompts.h"

namespace radar_points {

void Point(RadarObjectVisitor visitor, void* context, double x, double y, uint32_t variant = 0);

// A collision circle with its radius, when the owner has one in that slot.
template <typename Owner>
void Circle(RadarObjectVisitor visitor, void* context, const Owner& owner, uint32_t circle)
{
    RadarObject object;
    if (owner.GetCollisionCircleInformation(circle, &object.x, &object.y, &object.radius))
        visitor(context, object);
}

// Offers one target to the tutorial; true when the visitor has found its own.
bool Offer(TutorialTargetVisitor visitor, void* context, double x, double y, double radius);

} // namespace radar_points
