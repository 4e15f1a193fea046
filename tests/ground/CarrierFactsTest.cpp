// The ground units know the world's carrier by the facts the world fills
// from it: they see where the carrier is and its safe zone when they look,
// however it moved since, and empty facts are no carrier at all.
#include <gtest/gtest.h>

#include "Carrier.h"
#include "CarrierFacts.h"

namespace {

TEST(CarrierFacts, EmptyFactsAreNoCarrier)
{
    const CarrierFacts none;
    EXPECT_FALSE(none.Known());
    EXPECT_FALSE(none.InSafeZone(0.0, 0.0));
    const CarrierLaunch launch = CarrierLaunchValues(none);
    EXPECT_EQ(launch.present, nullptr);
    EXPECT_EQ(launch.x, nullptr);
    EXPECT_EQ(launch.y, nullptr);
    EXPECT_EQ(launch.heading, nullptr);
    EXPECT_EQ(launch.halfSize, 0.0);
    EXPECT_EQ(launch.minX, 0.0);
    EXPECT_EQ(launch.maxY, 0.0);
}

// The safe zone is a square of the half size around the carrier's position,
// edges included; below 0 there is none. The facts answer as the carrier does.
TEST(CarrierFacts, TheSafeZoneIsWhereTheCarrierIsNow)
{
    struct Case
    {
        const char* name;
        double x, y;
        float half;
        double px, py;
        bool inside;
    };
    const Case cases[] = {
        {"no zone", 0.0, 0.0, -1.0f, 0.0, 0.0, false},
        {"the centre", 100.0, 50.0, 20.0f, 100.0, 50.0, true},
        {"a corner", 100.0, 50.0, 20.0f, 120.0, 30.0, true},
        {"just past the right edge", 100.0, 50.0, 20.0f, 120.5, 50.0, false},
        {"just below the bottom edge", 100.0, 50.0, 20.0f, 100.0, 29.5, false},
        {"a zone of no size, on the point", -40.0, 10.0, 0.0f, -40.0, 10.0, true},
        {"a zone of no size, beside it", -40.0, 10.0, 0.0f, -40.0, 10.25, false},
    };
    Carrier carrier;
    const CarrierFacts facts = CarrierFactsOf(carrier);
    ASSERT_TRUE(facts.Known());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The carrier moves after the facts were taken: they follow it.
        carrier.x = c.x;
        carrier.y = c.y;
        carrier.safeZoneHalfSize = c.half;
        EXPECT_EQ(facts.InSafeZone(c.px, c.py), c.inside);
        EXPECT_EQ(carrier.InSafeZone(c.px, c.py), c.inside);
    }
}

// A launch hands the new craft references to the carrier's presence, position
// and heading, and its box as it is at the launch.
TEST(CarrierFacts, ALaunchTakesTheBoxAtTheLaunchAndFollowsThePosition)
{
    Carrier carrier;
    const CarrierFacts facts = CarrierFactsOf(carrier);
    carrier.boundingRadius = 40.0f;
    carrier.boxLeft = -30.0f;
    carrier.boxRight = 35.0f;
    carrier.boxBottom = -60.0f;
    carrier.boxTop = 65.0f;
    const CarrierLaunch launch = CarrierLaunchValues(facts);
    EXPECT_EQ(launch.present, &carrier.present);
    EXPECT_EQ(launch.x, &carrier.x);
    EXPECT_EQ(launch.y, &carrier.y);
    EXPECT_EQ(launch.heading, &carrier.heading);
    EXPECT_EQ(launch.halfSize, 40.0);
    EXPECT_EQ(launch.minX, -30.0);
    EXPECT_EQ(launch.maxX, 35.0);
    EXPECT_EQ(launch.minY, -60.0);
    EXPECT_EQ(launch.maxY, 65.0);

    // The same values the carrier's own launch gives.
    const CarrierLaunch direct = CarrierLaunchValues(&carrier);
    EXPECT_EQ(direct.present, launch.present);
    EXPECT_EQ(direct.halfSize, launch.halfSize);
    EXPECT_EQ(direct.minX, launch.minX);
    EXPECT_EQ(direct.maxY, launch.maxY);

    // A later launch sees the box as it is then.
    carrier.boxLeft = -31.0f;
    carrier.boundingRadius = 41.0f;
    const CarrierLaunch later = CarrierLaunchValues(facts);
    EXPECT_EQ(later.minX, -31.0);
    EXPECT_EQ(later.halfSize, 41.0);
    EXPECT_EQ(launch.minX, -30.0) << "the first launch keeps its box";
}

} // namespace
