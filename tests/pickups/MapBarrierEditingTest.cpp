// The map editor's operations on the map barrier layer: picking a placement's
// centre or end points, dragging them (the live barrier follows), adding,
// filling, moving and copying placements inside a rectangle.
#include <cmath>

#include "MapBarrierFixture.h"
#include "MapBarrierLayer.h"

namespace {

using namespace map_barrier_test;
using Placement = MapBarrierLayer::MapBarrierLayerMapBarrier;
// Passed to FillRectangularArea in place of a kind ID, this takes out the placements inside the
// rectangle.
constexpr uint32_t kRemoved = 0xFFFFFFFF;

// Every test starts from one placement of kind 1000, at index 0, running from (0, 0) to (400, 0)
// with a live barrier behind it. The tests edit it through the layer, then compare the placement's
// own numbers with those of the barrier.
class MapBarrierEditingTest : public MapBarrierFixture
{
protected:
    void SetUp() override
    {
        MapBarrierFixture::SetUp();
        ASSERT_TRUE(LoadRecords({WallRecord()}));
        ASSERT_TRUE(MakePool());
        // The layer borrows the pool and the tables, and needs both before the placement is added:
        // the kind is looked up through one and the barrier started in the other.
        layer.mapBarrierList = pool.get();
        layer.tables = &tables;
        ASSERT_TRUE(layer.InitializeLayer());
        ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, 0, 0, 400, 0));
    }
    MapBarrierLayer layer;
};

// The point (-6, 8) is 10 units from the first end, so it picks that end; (420, 0) is 20 from the
// second end and 220 from the centre, so it picks nothing.
TEST_F(MapBarrierEditingTest, PicksAnEndPointWithin16UnitsOrTheCentreWithin128)
{
    struct Case
    {
        double x, y;
        bool picked;
        MapBarrierLayer::Manipulator handle;
    };
    // The segment runs from (0, 0) to (400, 0), its centre at (200, 0).
    const Case cases[] = {
        {410, 0, true, MapBarrierLayer::kSecondEnd}, {-6, 8, true, MapBarrierLayer::kFirstEnd},
        {200, 100, true, MapBarrierLayer::kCenter},  {200, 129, false, MapBarrierLayer::kNoManipulator},
        {420, 0, false, MapBarrierLayer::kNoManipulator},  // the end is nearest but too far
    };
    for (const Case& c : cases)
    {
        Placement* picked = nullptr;
        MapBarrierLayer::Manipulator handle = MapBarrierLayer::kNoManipulator;
        // The two coordinate pairs add up to the point tested: 410 goes in as 360 plus 50.
        EXPECT_EQ(layer.ConvertPositionToMapBarrier(c.x - 50, c.y + 50, 50, -50, &picked, &handle), c.picked)
            << c.x << ", " << c.y;
        EXPECT_EQ(handle, c.handle) << c.x << ", " << c.y;
    }
    double x1, y1, x2, y2;
    ASSERT_TRUE(layer.ConvertPositionToMapBarrierPosition(200, 0, 0, 0, 1.0, &x1, &y1, &x2, &y2));
    EXPECT_EQ(x2 - x1, 400);
    // A layer that was not set up answers false, even with null result pointers.
    EXPECT_FALSE(MapBarrierLayer().ConvertPositionToMapBarrier(0, 0, 0, 0, nullptr, nullptr));
}

TEST_F(MapBarrierEditingTest, DraggingTheCentreKeepsLengthAndBearingAndTheBarrierFollows)
{
    Placement* p = nullptr;
    ASSERT_TRUE(layer.ConvertPositionToMapBarrier(400, 0, 0, 0, &p, nullptr));
    // The segment now runs from (0, 0) to (300, 300), which makes its length 300 times the root of
    // 2, about 424.26.
    ASSERT_TRUE(layer.SetNewMapBarrierPosition(p, 300, 300, MapBarrierLayer::kSecondEnd));
    ASSERT_NE(p->live, nullptr);
    const float length = p->live->length, bearing = p->live->bearing;
    EXPECT_NEAR(length, 300 * std::sqrt(2.0), 1e-3);
    // Both ends shift by the same amount, to (-250, -100) and (50, 200), so the differences stay
    // 300.
    ASSERT_TRUE(layer.SetNewMapBarrierPosition(p, -100, 50, MapBarrierLayer::kCenter));
    EXPECT_NEAR(p->centerX, -100, 1e-3);
    EXPECT_NEAR(p->x2 - p->x1, 300, 1e-3);
    EXPECT_NEAR(p->y2 - p->y1, 300, 1e-3);
    EXPECT_NEAR(p->live->length, length, 1e-3);
    EXPECT_NEAR(p->live->bearing, bearing, 1e-5);
    EXPECT_NEAR(p->live->midY, 50, 1e-3);
    ASSERT_TRUE(layer.SetNewMapBarrierPosition(p, 0, 0, MapBarrierLayer::kFirstEnd));
    EXPECT_EQ(p->x1, 0);
    EXPECT_NEAR(p->live->x1, 0, 1e-4);
}

TEST_F(MapBarrierEditingTest, AddsCopiesMovesAndFillsPlacements)
{
    // The new diagonal reaches 64 units either side of the point, from 436 to 564.
    ASSERT_TRUE(layer.AddNewMapBarrier(1000, 0, 0, 500, 500));  // a diagonal through (500, 500)
    ASSERT_EQ(layer.Count(), 2u);
    EXPECT_EQ(layer.Placements()[1].x1, 436);
    EXPECT_EQ(layer.Placements()[1].y2, 564);
    EXPECT_NE(layer.Placements()[1].live, nullptr);

    // The rectangle takes in both placements, but a copy with an offset of (0, 0) is refused.
    EXPECT_FALSE(layer.MoveOrCopyRectangularArea(false, -100, -100, 600, 600, 0, 0));
    // With false the area is copied, with true it is moved. Only the diagonal lies inside, and its
    // copy starts at y 436 - 200 = 236.
    ASSERT_TRUE(layer.MoveOrCopyRectangularArea(false, 400, 400, 600, 600, 0, -200));
    ASSERT_EQ(layer.Count(), 3u);
    const Placement& copy = layer.Placements()[2];
    EXPECT_EQ(copy.y1, 236);
    ASSERT_NE(copy.live, nullptr);
    EXPECT_NE(copy.live, layer.Placements()[1].live) << "a copy gets a barrier of its own";

    ASSERT_TRUE(layer.MoveOrCopyRectangularArea(true, -100, -100, 450, 100, 30, 0));
    EXPECT_EQ(layer.Placements()[0].x1, 30);
    EXPECT_EQ(layer.Placements()[1].x1, 436) << "only partly inside";

    // Kept beforehand, because the placement that points to the barrier is gone after the fill.
    MapBarrier* removedBarrier = layer.Placements()[0].live;
    ASSERT_TRUE(layer.FillRectangularArea(kRemoved, -100, -100, 450, 100));
    ASSERT_EQ(layer.Count(), 2u);
    EXPECT_EQ(removedBarrier->active, 0u);
    EXPECT_FALSE(MapBarrierLayer().FillRectangularArea(kRemoved, 0, 0, 1, 1));
}

} // namespace
