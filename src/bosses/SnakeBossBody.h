// The chain of a snake boss: the head's front point (which the boss's motion
// moves), and the head, up to 25 body units and the tail, each dragged one
// link behind the part in front and, where the record says so, held within a
// bend limit; the parts' collision circles in the world, their reach, and the
// bounding circle around the whole chain.
//
// Units: positions in map units; bearings in radians with 0 along +y. A point
// (x, y) in a part's own frame (x to its right, y forward) lies in the world
// at centre + (x cos b + y sin b, -x sin b + y cos b).
#pragma once

#include <cstdint>

#include "SnakeBossRecord.h"

// The angles the chain and the motion turn by, and a turn brought back
// within one half turn either way.
namespace snake_angles {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;

inline double WrapPi(double angle)
{
    if (angle > kPi)
        angle -= kTwoPi;
    else if (angle < -kPi)
        angle += kTwoPi;
    return angle;
}
} // namespace snake_angles

// The parts a hit, a circle, a mount or a target can belong to.
enum class SnakeBossPart : uint32_t
{
    kNone = 0,
    kHead = 1,
    kUnit = 2,
    kTail = 3
};

// Where one body unit lies.
struct SnakeBossLink
{
    double rearX = 0, rearY = 0;
    double bearing = 0;
    double bendLimit = 0; // radians
    double linkLength = 0;
    double centreX = 0, centreY = 0;
};

class SnakeBossBody
{
public:
    // A point of a part's frame in the world.
    static void ToWorld(double centreX, double centreY, double bearing, double x, double y, double* outX, double* outY);
    // The circles of a part below its count.
    template <uint32_t N>
    static uint32_t CircleCount(const SnakeBossCircles<N>& circles)
    {
        return circles.count < N ? circles.count : N;
    }

    // Every part's reach from its circles, and whether it has explosion points.
    void MeasureExtents(const SnakeBossPropertiesResource& record);
    // The chain in a straight line behind the front point along `heading`; a
    // part whose sprite is not ready has no length.
    void LayOut(const SnakeBossPropertiesResource& record, const SnakeBossImages& images, uint32_t headReady,
                uint32_t unitReady, uint32_t tailReady, double heading);
    // Drags every part one link behind the one in front (the tail is always
    // held within a bend limit).
    void Follow(const SnakeBossPropertiesResource& record);
    // The bounding box and circle of the first `unitCount` units and the ends.
    void ComputeBounds(uint32_t unitCount);
    // Moves the whole chain by (-x, -y).
    void Shift(double x, double y);

    // A circle of a part in the world: false when it does not exist or is off.
    bool HeadCircle(const SnakeBossPropertiesResource& record, uint32_t circle, double* x, double* y) const;
    bool UnitCircle(const SnakeBossPropertiesResource& record, uint32_t unit, uint32_t circle, double* x,
                    double* y) const;
    bool TailCircle(const SnakeBossPropertiesResource& record, uint32_t circle, double* x, double* y) const;
    // Every part's circles counted, enabled or not: the head's, the tail's,
    // then each unit's in turn.
    static uint32_t CircleTotal(const SnakeBossPropertiesResource& record);
    // The place and radius of one circle of that count (null outputs are skipped).
    bool CircleInformation(const SnakeBossPropertiesResource& record, uint32_t index, double* x, double* y,
                           double* radius) const;

    // The head's front point.
    double frontX = 0, frontY = 0;
    // The units behind the head.
    SnakeBossLink units[SnakeBossLayout::kMaxUnits];
    double headRearX = 0, headRearY = 0;
    double headBearing = 0;
    double headImageLength = 0, headLinkLength = 0, headFrontToCentre = 0, headRearToCentre = 0;
    double headCentreX = 0, headCentreY = 0;
    double unitImageLength = 0, unitLinkLength = 0, unitFrontToCentre = 0, unitRearToCentre = 0;
    double tailRearX = 0, tailRearY = 0;
    double tailBearing = 0;
    double tailImageLength = 0, tailLinkLength = 0, tailFrontToCentre = 0, tailRearToCentre = 0;
    double tailCentreX = 0, tailCentreY = 0;

    // The bounding circle and the parts' collision extents.
    double boundsMinX = 0, boundsMaxX = 0, boundsMinY = 0, boundsMaxY = 0;
    double boundingCentreX = 0, boundingCentreY = 0;
    double headExtent = 0, unitExtent = 0, tailExtent = 0;
    double headExtentSquared = 0, unitExtentSquared = 0, tailExtentSquared = 0;
    double boundingRadius = 0, boundingRadiusSquared = 0;
    uint32_t headNoExplosionPoint = 1, unitNoExplosionPoint = 1, tailNoExplosionPoint = 1;
};
