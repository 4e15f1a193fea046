// A snake boss's chain: laying it out, dragging it behind the head, its
// bounds, and its collision circles in the world.
#include "SnakeBossBody.h"

#include <algorithm>
#include <cmath>

#include "SpriteImage.h"

using namespace SnakeBossLayout;

namespace {

using namespace snake_angles;

// Moves a rear joint along the line to the joint in front until it lies one
// link behind it; the new bearing of the part.
double Drag(double frontX, double frontY, double link, double* rearX, double* rearY)
{
    const double dx = frontX - *rearX, dy = frontY - *rearY;
    // Turns the angle from the x axis into a bearing from the y axis. With the front at (0, 10),
    // the rear at (0, 0) and a link of 8, the bearing is 0, the distance 10 and the move 2, so the
    // rear ends at (0, 2).
    const double bearing = kPi / 2.0 - std::atan2(frontY - *rearY, frontX - *rearX);
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Negative when the joints are closer than one link, which pushes the rear joint back. If they
    // coincide, atan2 gives 0 and the rear is put one link away along the bearing of 90 degrees.
    const double move = distance - link;
    *rearX += move * std::sin(bearing);
    *rearY += move * std::cos(bearing);
    // Still right after the move, because the rear joint slid along the very line the bearing
    // describes.
    return bearing;
}

// Holds a part's bearing within `limit` of the part in front, the rear joint
// placed again one link behind the joint in front when it was held.
void Bend(double frontBearing, double limit, double jointX, double jointY, double link, double* bearing,
          double* rearX, double* rearY)
{
    // Bearings from Drag run from -90 to 270 degrees, so two nearly equal directions can differ by
    // almost a full turn; the difference has to be wrapped before it is compared.
    const double b = WrapPi(*bearing - frontBearing);
    // With a limit of 30 degrees and the part in front at 10, a bearing of 50 is 40 off and is
    // held at 40.
    if (b > limit)
        *bearing = frontBearing + limit;
    else if (b < -limit)
        *bearing = frontBearing - limit;
    else
        return;
    *rearX = jointX - link * std::sin(*bearing);
    *rearY = jointY - link * std::cos(*bearing);
}

// The largest reach of a part's circles below its count, enabled or not; and
// whether none of them is an explosion point.
template <uint32_t N>
double Extent(const SnakeBossCircles<N>& circles, uint32_t* noExplosionPoint)
{
    double extent = 0;
    *noExplosionPoint = 1;
    // Tests the array size as well as the record's count, so a count that is too large cannot read
    // past the circles. With no circles the extent is 0 and the flag stays 1.
    for (uint32_t i = 0; i < circles.count && i < N; i++)
    {
        // A circle at (3, 4) with radius 2 reaches 5 + 2 = 7 from the part's centre.
        extent = std::max(extent, std::sqrt(double(circles.x[i]) * circles.x[i] + double(circles.y[i]) * circles.y[i]) +
                                      circles.radius[i]);
        if (circles.explosionPoint[i] != 0)
            *noExplosionPoint = 0;
    }
    return extent;
}

} // namespace

// In part coordinates y points forward and x to the right. At a bearing of 90 degrees a point 5
// ahead lands at centreX + 5, and a point 5 to the right at centreY - 5.
void SnakeBossBody::ToWorld(double centreX, double centreY, double bearing, double x, double y, double* outX,
                            double* outY)
{
    const double c = std::cos(bearing), s = std::sin(bearing);
    *outX = centreX + c * x + s * y;
    *outY = centreY - s * x + c * y;
}

// Has to run before ComputeBounds, which widens the box by these extents. They depend only on the
// record, so movement does not change them.
void SnakeBossBody::MeasureExtents(const SnakeBossPropertiesResource& r)
{
    headExtent = Extent(r.headCircles, &headNoExplosionPoint);
    tailExtent = Extent(r.tailCircles, &tailNoExplosionPoint);
    unitExtent = Extent(r.unitCircles, &unitNoExplosionPoint);
    headExtentSquared = headExtent * headExtent;
    tailExtentSquared = tailExtent * tailExtent;
    unitExtentSquared = unitExtent * unitExtent;
}

// The front joint must already be set, since the whole chain is hung back from it. A sprite 100
// long with margins of 10 in front and 20 behind gives a link of 70, with the centre 40 behind the
// front joint and 30 ahead of the rear one.
void SnakeBossBody::LayOut(const SnakeBossPropertiesResource& r, const SnakeBossImages& images, uint32_t headReady,
                           uint32_t unitReady, uint32_t tailReady, double heading)
{
    const double s = std::sin(heading), c = std::cos(heading);
    // A part's link (its length less both margins) and the distances from
    // its front and rear to its centre; no length without a ready sprite.
    auto lengths = [](const SpriteImage* image, uint32_t ready, float front, float rear, double* imageLength,
                      double* link, double* frontToCentre, double* rearToCentre) {
        *imageLength = image != nullptr && ready != 0 ? image->scaledFrameHeight : 0.0;
        *link = *imageLength - front - rear;
        *frontToCentre = *imageLength / 2 - front;
        *rearToCentre = *imageLength / 2 - rear;
    };
    // The head.
    lengths(images.headImage, headReady, r.headFrontMargin, r.headRearMargin, &headImageLength, &headLinkLength,
            &headFrontToCentre, &headRearToCentre);
    headBearing = heading;
    headRearX = frontX - headLinkLength * s;
    headRearY = frontY - headLinkLength * c;
    headCentreX = headRearX + headRearToCentre * s;
    headCentreY = headRearY + headRearToCentre * c;
    // The units, in a line behind the head.
    lengths(images.unitImage, unitReady, r.unitFrontMargin, r.unitRearMargin, &unitImageLength, &unitLinkLength,
            &unitFrontToCentre, &unitRearToCentre);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    // The joint is where the next part attaches: it starts at the head's rear and moves to the
    // rear of each unit laid out.
    double jointX = headRearX, jointY = headRearY;
    for (uint32_t k = 0; k < unitCount; k++)
    {
        SnakeBossLink& unit = units[k];
        unit.bearing = heading;
        unit.rearX = jointX - unitLinkLength * s;
        unit.rearY = jointY - unitLinkLength * c;
        unit.centreX = unit.rearX + unitRearToCentre * s;
        unit.centreY = unit.rearY + unitRearToCentre * c;
        // The limit runs from the first value towards the last, divided by the unit count: from 10
        // to 30 degrees over 4 units gives 10, 15, 20 and 25, so the last value itself is not
        // reached. The cast keeps the division from being done in integers.
        unit.bendLimit =
            (r.bendLimitFirst + (r.bendLimitLast - r.bendLimitFirst) * double(k) / unitCount) * kRadiansPerDegree;
        unit.linkLength = unitLinkLength;
        jointX = unit.rearX;
        jointY = unit.rearY;
    }
    // The tail.
    lengths(images.tailImage, tailReady, r.tailFrontMargin, r.tailRearMargin, &tailImageLength, &tailLinkLength,
            &tailFrontToCentre, &tailRearToCentre);
    tailBearing = heading;
    // With no units the joint is still the head's rear, so the tail attaches directly to the head.
    tailRearX = jointX - tailLinkLength * s;
    tailRearY = jointY - tailLinkLength * c;
    tailCentreX = tailRearX + tailRearToCentre * s;
    tailCentreY = tailRearY + tailRearToCentre * c;
}

// Call it after the front joint has moved. The parts are worked from front to back because each is
// pulled by the rear joint of the one ahead, which must already have its new place. The link
// lengths come from LayOut.
void SnakeBossBody::Follow(const SnakeBossPropertiesResource& r)
{
    headBearing = Drag(frontX, frontY, headLinkLength, &headRearX, &headRearY);
    headCentreX = headRearX + headRearToCentre * std::sin(headBearing);
    headCentreY = headRearY + headRearToCentre * std::cos(headBearing);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    double jointX = headRearX, jointY = headRearY, frontBearing = headBearing;
    for (uint32_t k = 0; k < unitCount; k++)
    {
        SnakeBossLink& unit = units[k];
        unit.bearing = Drag(jointX, jointY, unit.linkLength, &unit.rearX, &unit.rearY);
        if (r.bendLimited == 1)
            Bend(frontBearing, unit.bendLimit, jointX, jointY, unit.linkLength, &unit.bearing, &unit.rearX,
                 &unit.rearY);
        // The centre is worked out after the bend, which may have changed both the bearing and the
        // rear joint.
        unit.centreX = unit.rearX + unitRearToCentre * std::sin(unit.bearing);
        unit.centreY = unit.rearY + unitRearToCentre * std::cos(unit.bearing);
        jointX = unit.rearX;
        jointY = unit.rearY;
        // Taken after the bend, so the next part is limited against the bearing this unit really
        // has.
        frontBearing = unit.bearing;
    }
    // The tail is always held within a bend limit.
    tailBearing = Drag(jointX, jointY, tailLinkLength, &tailRearX, &tailRearY);
    // The tail shares the last unit's limit; without units it takes the record's first limit,
    // converted here from degrees.
    const double limit = unitCount > 0 ? units[unitCount - 1].bendLimit : r.bendLimitFirst * kPi / 180.0;
    Bend(frontBearing, limit, jointX, jointY, tailLinkLength, &tailBearing, &tailRearX, &tailRearY);
    tailCentreX = tailRearX + tailRearToCentre * std::sin(tailBearing);
    tailCentreY = tailRearY + tailRearToCentre * std::cos(tailBearing);
}

// Needs the current part centres and the measured extents, so it follows LayOut or Follow and
// MeasureExtents.
void SnakeBossBody::ComputeBounds(uint32_t unitCount)
{
    // Starting from the front joint keeps that point inside the box, even if no circle reaches it.
    boundsMinX = boundsMaxX = frontX;
    boundsMinY = boundsMaxY = frontY;
    auto widen = [&](double x, double y, double extent) {
        boundsMinX = std::min(boundsMinX, x - extent);
        boundsMaxX = std::max(boundsMaxX, x + extent);
        boundsMinY = std::min(boundsMinY, y - extent);
        boundsMaxY = std::max(boundsMaxY, y + extent);
    };
    widen(headCentreX, headCentreY, headExtent);
    // The count comes from the caller, so it is capped against the array here.
    for (uint32_t k = 0; k < unitCount && k < kMaxUnits; k++)
        widen(units[k].centreX, units[k].centreY, unitExtent);
    widen(tailCentreX, tailCentreY, tailExtent);
    boundingCentreX = (boundsMinX + boundsMaxX) / 2;
    boundingCentreY = (boundsMinY + boundsMaxY) / 2;
    // Half the longer side of the box plus one extent of each kind: a box of 200 by 100 with
    // extents of 20, 15 and 10 gives 100 + 45 = 145.
    boundingRadius =
        std::max(boundsMaxX - boundsMinX, boundsMaxY - boundsMinY) / 2 + headExtent + tailExtent + unitExtent;
    boundingRadiusSquared = boundingRadius * boundingRadius;
}

// Subtracts the offset, as when the origin itself moves by (x, y). Bearings and lengths do not
// depend on the origin; the bounds keep their old values until ComputeBounds runs again.
void SnakeBossBody::Shift(double x, double y)
{
    frontX -= x;
    frontY -= y;
    headRearX -= x;
    headRearY -= y;
    headCentreX -= x;
    headCentreY -= y;
    // Takes in units past the record's count as well, so the whole array stays in one frame.
    for (SnakeBossLink& unit : units)
    {
        unit.rearX -= x;
        unit.rearY -= y;
        unit.centreX -= x;
        unit.centreY -= y;
    }
    tailRearX -= x;
    tailRearY -= y;
    tailCentreX -= x;
    tailCentreY -= y;
}

// On false the outputs are left untouched, so a caller must check the result before using them.
bool SnakeBossBody::HeadCircle(const SnakeBossPropertiesResource& r, uint32_t circle, double* x, double* y) const
{
    const auto& c = r.headCircles;
    if (circle >= CircleCount(c) || c.used[circle] != 1)
        return false;
    ToWorld(headCentreX, headCentreY, headBearing, c.x[circle], c.y[circle], x, y);
    return true;
}

bool SnakeBossBody::UnitCircle(const SnakeBossPropertiesResource& r, uint32_t unit, uint32_t circle, double* x,
                               double* y) const
{
    const auto& c = r.unitCircles;
    // The range tests come first, so the used flag is read only for a circle that exists.
    if (unit >= std::min(r.unitCount, kMaxUnits) || circle >= CircleCount(c) || c.used[circle] != 1)
        return false;
    ToWorld(units[unit].centreX, units[unit].centreY, units[unit].bearing, c.x[circle], c.y[circle], x, y);
    return true;
}

bool SnakeBossBody::TailCircle(const SnakeBossPropertiesResource& r, uint32_t circle, double* x, double* y) const
{
    const auto& c = r.tailCircles;
    if (circle >= CircleCount(c) || c.used[circle] != 1)
        return false;
    ToWorld(tailCentreX, tailCentreY, tailBearing, c.x[circle], c.y[circle], x, y);
    return true;
}

// Counts unused circles too, so an index keeps its meaning whichever circles are switched on. With
// 3 on the head, 2 on the tail and 4 units of 2 the total is 13.
uint32_t SnakeBossBody::CircleTotal(const SnakeBossPropertiesResource& r)
{
    return CircleCount(r.headCircles) + CircleCount(r.tailCircles) +
           std::min(r.unitCount, kMaxUnits) * CircleCount(r.unitCircles);
}

// Indexes run through the head, then the tail, then unit by unit. A false result below the total
// means an unused circle, so a caller walking the indexes must go on past it.
bool SnakeBossBody::CircleInformation(const SnakeBossPropertiesResource& record, uint32_t index, double* x, double* y,
                                      double* radius) const
{
    const uint32_t h = CircleCount(record.headCircles), t = CircleCount(record.tailCircles);
    const uint32_t c = CircleCount(record.unitCircles);
    double wx = 0, wy = 0, r = 0;
    bool found = false;
    if (index < h)
    {
        found = HeadCircle(record, index, &wx, &wy);
        r = record.headCircles.radius[index];
    }
    else if (index < h + t)
    {
        found = TailCircle(record, index - h, &wx, &wy);
        r = record.tailCircles.radius[index - h];
    }
    else if (c != 0 && index < CircleTotal(record))
    {
        // With 3 head and 2 tail circles and 2 per unit, index 9 leaves 4, which is circle 0 of
        // unit 2. The test for zero circles per unit protects the division.
        const uint32_t rest = index - h - t;
        found = UnitCircle(record, rest / c, rest % c, &wx, &wy);
        r = record.unitCircles.radius[rest % c];
    }
    if (!found)
        return false;
    // A null pointer means the caller does not want that value; nothing is written unless the
    // circle was found.
    if (x != nullptr)
        *x = wx;
    if (y != nullptr)
        *y = wy;
    if (radius != nullptr)
        *radius = r;
    return true;
}
