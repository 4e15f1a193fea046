/*
 * Answers whether a point lies in the carrier's safe square, and packs the carrier for a launch:
 * presence, position and heading stay live pointers, while the sizes are copied as they are now.
 */
#include "CarrierFacts.h"

#include <cmath>

bool CarrierFacts::InSafeZone(double px, double py) const
{
    if (!Known())
        return false;
    const double half = *safeZoneHalfSize;
    // The edge counts as inside.
    return half >= 0.0 && std::fabs(px - *x) <= half && std::fabs(py - *y) <= half;
}

CarrierLaunch CarrierLaunchValues(const CarrierFacts& carrier)
{
    CarrierLaunch launch;
    if (!carrier.Known())
        return launch;
    launch.present = carrier.present;
    launch.x = carrier.x;
    launch.y = carrier.y;
    launch.heading = carrier.heading;
    launch.halfSize = *carrier.boundingRadius;
    launch.minX = *carrier.boxLeft;
    launch.maxX = *carrier.boxRight;
    launch.minY = *carrier.boxBottom;
    launch.maxY = *carrier.boxTop;
    return launch;
}
