// The air barrier layer: its stored form written and read back in both byte
// orders, the records it refuses, the placements it drops, a full pool, and
// the editor's picking, dragging, filling, moving and copying.
#include <cmath>
#include <cstring>
#include <memory>

#include "AirBarrierFixture.h"
#include "AirBarrierLayer.h"
#include "MResource.h"
#include "SharedWorld.h"

namespace {

using namespace air_barrier_test;

constexpr double kPi = 3.14159265358979323846;
using Placement = AirBarrierLayer::AirBarrierLayerAirBarrier;

// Puts a layer on top of the fixture's pool and tables, with one wall record loaded as ID 1000.
// The layer borrows both, so a barrier started by a placement is counted in pool->numberObjects
// beside those the tests start directly.
class AirBarrierLayerTest : public AirBarrierFixture
{
protected:
    // The order matters: MakePool puts the manager into the tables and creates the pool, so the
    // layer can take pool.get() only afterwards; before that it would be null.
    void SetUp() override
    {
        AirBarrierFixture::SetUp();
        ASSERT_TRUE(LoadRecords({WallRecord()}));
        ASSERT_TRUE(MakePool());
        layer.tables = &tables;
        layer.airBarrierList = pool.get();
        ASSERT_TRUE(layer.InitializeLayer());
    }
    // The layer's stored form read into a new layer with the container order `order`.
    bool ReadBack(const MResource& resource, int order, AirBarrierLayer* into)
    {
        // The reader learns the container's order from this global, not from an argument. The
        // fixture's SavedGlobals holds the earlier value and puts it back in TearDown.
        MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
        into->tables = &tables;
        into->airBarrierList = pool.get();
        return into->InitializeLayerFromResource(&resource);
    }
    static uint32_t Word(const MResource& r, size_t offset, bool swap)
    {
        // Copied with memcpy because the resource is a plain run of bytes, which may not be read
        // through a uint32_t pointer without regard to alignment and aliasing.
        uint32_t w = 0;
        std::memcpy(&w, r.GetResourceDataPointer() + offset, 4);
        return swap ? __builtin_bswap32(w) : w;
    }

    AirBarrierLayer layer;
};

TEST_F(AirBarrierLayerTest, WrittenAndReadBackInEitherByteOrder)
{
    // The fractions are chosen to tell truncation from rounding down: -10.7 must be stored in the
    // bounds as -10, not -11, and -40.5 as -40, not -41.
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, -10.7, 20.0, 1.25));
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 300.0, -40.5, 0.0));
    ASSERT_EQ(layer.Count(), 2u);
    const Placement& first = layer.List().front();
    ASSERT_NE(first.airBarrier, nullptr) << "a placement starts its barrier as it joins";
    EXPECT_EQ(first.airBarrier->awarenessOverride, 1);
    EXPECT_NEAR(first.airBarrier->anchorX, -10.7, 1e-12);
    EXPECT_DOUBLE_EQ(first.halfWidth, 0.5 * first.airBarrier->Extent());
    EXPECT_DOUBLE_EQ(first.boxMinX, -10.7 - first.halfWidth);
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order);
        std::unique_ptr<MResource> stored(layer.GetLayerResource(70001, "Air barrier layer: Index 1", order));
        ASSERT_NE(stored, nullptr);
        // The header takes 564 bytes and each placement 144, so two placements give 852.
        ASSERT_EQ(stored->GetResourceLength(), 564u + 2 * 144u);
        const bool swap = order != ResourceLayout::HostByteOrder();
        EXPECT_EQ(Word(*stored, 32, swap), 2u);
        // The words from offset 36 hold the bounds: smallest x, largest x, then smallest y, which
        // here comes from the second placement.
        EXPECT_EQ(static_cast<int32_t>(Word(*stored, 36, swap)), -10) << "truncated toward zero";
        EXPECT_EQ(static_cast<int32_t>(Word(*stored, 40, swap)), 300);
        EXPECT_EQ(static_cast<int32_t>(Word(*stored, 44, swap)), -40);
        EXPECT_EQ(Word(*stored, 556, swap), FourCharCode("AIRB"));
        // The original placements still have their barriers in the pool. Emptying it first makes
        // the count of 2 below stand for the copy's barriers alone.
        pool->Empty();
        AirBarrierLayer copy;
        ASSERT_TRUE(ReadBack(*stored, order, &copy)) << log.Content();
        ASSERT_EQ(copy.Count(), 2u);
        const Placement& read = copy.List().front();
        EXPECT_EQ(read.kind, 1000u);
        // Compared as floats, since the stored form need not keep the full double value of -10.7.
        EXPECT_FLOAT_EQ(static_cast<float>(read.x), -10.7f);
        EXPECT_FLOAT_EQ(static_cast<float>(read.angle), 1.25f);
        EXPECT_NE(read.airBarrier, nullptr);
        EXPECT_EQ(pool->numberObjects, 2u);
    }
    // A record of the other order whose container said nothing of it: its count tells.
    std::unique_ptr<MResource> foreign(layer.GetLayerResource(70001, "Foreign", 1 - ResourceLayout::HostByteOrder()));
    // In the wrong order the count 2 reads as 0x02000000, or 33554432 placements, far more than
    // 852 bytes can hold.
    AirBarrierLayer copy;
    ASSERT_TRUE(ReadBack(*foreign, ResourceLayout::HostByteOrder(), &copy));
    EXPECT_EQ(copy.Count(), 2u);
}

TEST_F(AirBarrierLayerTest, RefusesRecordsThatDoNotHoldWhatTheyCount)
{
    std::unique_ptr<MResource> empty(layer.GetLayerResource(70000, "Empty", ResourceLayout::HostByteOrder()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetResourceLength(), 564u);
    // With no placements the bounds stay inverted, smallest above largest, so that any real
    // position would replace them.
    EXPECT_EQ(static_cast<int32_t>(Word(*empty, 36, false)), 1000000000);
    EXPECT_EQ(static_cast<int32_t>(Word(*empty, 40, false)), -1000000000);
    // Builds a case from the empty layer by patching the count at offset 32 in host order and then
    // cutting or extending the bytes. Bytes added by resize are zero, which is why an added
    // placement has kind 0.
    auto with = [&](uint32_t count, size_t length) {
        std::vector<uint8_t> bytes(empty->GetResourceDataPointer(), empty->GetResourceDataPointer() + 564);
        std::memcpy(bytes.data() + 32, &count, 4);
        bytes.resize(length);
        auto r = std::make_unique<MResource>();
        EXPECT_TRUE(r->CreateResource(FourCharCode("LYRR"), 70000, "Case", uint32_t(bytes.size()), bytes.data()));
        return r;
    };
    // The wrapping case aims at 32-bit arithmetic: 0xFFFFFFFF times 144 plus 564 wraps to 420,
    // which would seem to fit in the 708 bytes given.
    const struct
    {
        const char* what;
        uint32_t count;
        size_t length;
        bool accepted;
    } cases[] = {
        {"an empty layer", 0, 564, true},
        {"three counted, two there", 3, 564 + 2 * 144, false},
        {"a count that wraps the size", 0xFFFFFFFFu, 564 + 144, false},
        {"shorter than its header", 0, 100, false},
        {"one placement of an unknown kind", 1, 564 + 144, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AirBarrierLayer other;
        other.tables = &tables;
        MFile::currentEndianness = MFile::hostEndianness;
        // The resource made by with() is a temporary that lives until the end of this full
        // expression, so the raw pointer stays valid during the call.
        EXPECT_EQ(other.InitializeLayerFromResource(with(c.count, c.length).get()), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(other.Count(), 0u) << "kind 0 is no air barrier: the placement is dropped";
        }
    }
    EXPECT_FALSE(layer.InitializeLayerFromResource(nullptr));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
}

TEST_F(AirBarrierLayerTest, PlacementsOfKindsThatAreNotStoredOrNotThere)
{
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(5555, 0, 0, 0));
    EXPECT_EQ(layer.Count(), 1u) << "joined as none";
    EXPECT_EQ(layer.List().front().kind, 0xFFFFFFFFu);
    layer.ProcessAirBarrierLayer();
    EXPECT_EQ(layer.Count(), 0u) << "gone with the purge";
    // Starts at 77 so that an untouched count can be told from one set to 0.
    uint32_t uses = 77;
    EXPECT_FALSE(layer.IsResourceIDUsed(1000, &uses));
    EXPECT_EQ(uses, 77u) << "an empty layer leaves the count alone";

    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 0, 0, 0));
    Placement& p = layer.List().front();
    // Changed behind the layer's back, so the placement keeps its running barrier while its kind
    // is one the writer leaves out; the bare header length below shows that.
    p.kind = 12000; // not written
    std::unique_ptr<MResource> stored(layer.GetAirBarrierLayerResource(70000, "Layer"));
    EXPECT_EQ(stored->GetResourceLength(), 564u);
    // Taken out of the list as none, the placement's barrier leaves play.
    AirBarrier* live = p.airBarrier;
    p.kind = 0xFFFFFFFF;
    // The purge drops the placement, so p must not be used after this. The barrier is checked
    // through live, taken beforehand.
    layer.ProcessAirBarrierLayer();
    EXPECT_EQ(layer.Count(), 0u);
    EXPECT_EQ(live->active, 0u);
    EXPECT_EQ(pool->numberObjects, 0u);
}

TEST_F(AirBarrierLayerTest, WithThePoolFullAPlacementWaitsForARoom)
{
    // After these 49 starts the pool has no room left for the placement's own barrier.
    for (int i = 0; i < 49; i++)
        ASSERT_NE(Start(0, 0, 0, 0), nullptr);
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 100, 200, 0));
    const Placement& p = layer.List().front();
    EXPECT_EQ(p.airBarrier, nullptr);
    // Without a barrier to measure, the box reaches 32 to each side of the position: 100 - 32 is
    // 68 and 200 + 32 is 232.
    EXPECT_EQ(p.boxMinX, 68.0);
    EXPECT_EQ(p.boxMaxY, 232.0);
    pool->Empty();
    layer.ProcessAirBarrierLayer();
    EXPECT_NE(p.airBarrier, nullptr) << "the next pass starts it";
}

TEST_F(AirBarrierLayerTest, PickingAndDraggingHandles)
{
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 0, 0, 0));
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 1000, 0, 0));
    Placement* first = &layer.List().front();
    // Three segments of 40 make 120, and half of each post, 10 and 15, brings the centres 145
    // apart.
    const double spacing = first->airBarrier->PostSpacing();
    EXPECT_DOUBLE_EQ(spacing, 145.0) << "between the post centres";
    Placement* picked = nullptr;
    AirBarrierLayer::Manipulator handle = AirBarrierLayer::kNoManipulator;
    // The centre 100 away: picked. Origin shifts the pointer into the world.
    EXPECT_TRUE(layer.ConvertPositionToAirBarrier(-100, -50, 0, 50, &picked, &handle));
    // The pointer (-100, -50) with origin (0, 50) is (-100, 0) in the world, 100 from the centre
    // but about 123.5 from either post, so the centre is nearest.
    EXPECT_EQ(picked, first);
    EXPECT_EQ(handle, AirBarrierLayer::kCentre);
    // Nearest is a post 20 away: nothing, though the centre is within its reach.
    EXPECT_FALSE(layer.ConvertPositionToAirBarrier(20, spacing / 2, 0, 0, &picked, &handle));
    // On the post: the post.
    EXPECT_TRUE(layer.ConvertPositionToAirBarrier(3, -spacing / 2, 0, 0, &picked, &handle));
    // At angle 0 the second post lies at y = -72.5 and the first at +72.5; the pointer was 3 from
    // the second.
    EXPECT_EQ(handle, AirBarrierLayer::kSecondPost);

    // Dragging a post turns the barrier about its centre. The first post points along the angle,
    // measured from +y towards +x, and the second points the opposite way, so the same target (0,
    // 50) gives 0 or pi. The last row shows the range: a quarter turn back is reported as 1.5 pi,
    // not -pi / 2.
    const struct
    {
        AirBarrierLayer::Manipulator handle;
        double x, y, angle;
    } drags[] = {
        {AirBarrierLayer::kSecondPost, 0, 50, kPi},
        {AirBarrierLayer::kFirstPost, 0, 50, 0},
        {AirBarrierLayer::kFirstPost, 0, -50, kPi},
        {AirBarrierLayer::kFirstPost, -50, 0, 1.5 * kPi},
    };
    for (const auto& d : drags)
    {
        EXPECT_TRUE(layer.SetNewAirBarrierPosition(first, d.x, d.y, d.handle));
        EXPECT_NEAR(first->angle, d.angle, 1e-12);
        EXPECT_NEAR(first->airBarrier->heading, d.angle, 1e-6);
    }
    // The centre handle moves the barrier instead of turning it, and the running barrier's anchor
    // must follow.
    EXPECT_TRUE(layer.SetNewAirBarrierPosition(first, 40, 60, AirBarrierLayer::kCentre));
    EXPECT_EQ(first->airBarrier->anchorX, 40.0);
}

TEST_F(AirBarrierLayerTest, FillingMovingAndCopyingRectangles)
{
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 0, 0, 0));
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 400, 0, 0));
    ASSERT_TRUE(layer.AddNewAirBarrierWithProperties(1000, 5000, 0, 0));
    EXPECT_FALSE(layer.MoveOrCopyRectangularArea(false, -500, -500, 900, 500, 0, 0)) << "no offset, no change";
    // Corners in either order select the same two.
    EXPECT_TRUE(layer.MoveOrCopyRectangularArea(false, 900, 500, -500, -500, 0, 1000));
    ASSERT_EQ(layer.Count(), 5u);
    // Each copy is listed directly after its original, not at the end, so the y values alternate
    // and the placement at x = 5000, outside the rectangle, stays last.
    const double ys[] = {0, 1000, 0, 1000, 0};
    const double xs[] = {0, 0, 400, 400, 5000};
    size_t i = 0;
    for (const Placement& p : layer.List())
    {
        EXPECT_EQ(p.x, xs[i]) << i;
        EXPECT_EQ(p.y, ys[i]) << i;
        EXPECT_NE(p.airBarrier, nullptr) << i;
        ++i;
    }
    EXPECT_EQ(pool->numberObjects, 5u);
    // This rectangle spans y from 500 to 1500 and so takes only the two copies, moving them to x =
    // 50 and x = 450.
    EXPECT_TRUE(layer.MoveOrCopyRectangularArea(true, -500, 500, 900, 1500, 50, 0));
    EXPECT_EQ(std::next(layer.List().begin())->airBarrier->anchorX, 50.0) << "the live barrier moves along";
    // Filling with none removes the placements and takes their barriers out of play.
    EXPECT_TRUE(layer.FillRectangularArea(0xFFFFFFFF, -500, -500, 900, 500));
    // The two originals at y = 0 are gone; the moved copies and the placement at x = 5000 remain.
    EXPECT_EQ(layer.Count(), 3u);
    EXPECT_EQ(pool->numberObjects, 3u);
    uint32_t uses = 0;
    EXPECT_TRUE(layer.IsResourceIDUsed(1000, &uses));
    EXPECT_EQ(uses, 3u);
}

} // namespace
