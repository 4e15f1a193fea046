// The map barrier layer: stored layers read in both byte orders start live
// barriers, placements that cannot resolve or start, the written layer and
// the stored records it refuses.
#include <cstring>
#include <memory>

#include "ByteCuts.h"
#include "LogCapture.h"
#include "MapBarrierFixture.h"
#include "MapBarrierLayer.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace map_barrier_test;
using namespace MapBarrierLayerRecord;

// One placement as a test states it. LayerBytes turns a list of these into the bytes of a stored
// layer, Read hands the bytes to a layer, and the tests compare the resulting placements and their
// barriers with the same numbers.
struct Segment
{
    uint32_t kind;
    float x1, y1, x2, y2;
};

// A stored layer of the segments in ResourceLayout order `order`, its count word set to `count`.
std::vector<uint8_t> LayerBytes(const std::vector<Segment>& segments, int order, uint32_t count)
{
    // The fields are swapped only when the wanted order differs from the host's, so one of the two
    // orders tests the plain path and the other the swapped one.
    const bool swap = order != ResourceLayout::HostByteOrder();
    // Zero-filled, so whatever the writes below do not cover is stored as zero.
    std::vector<uint8_t> bytes(kRecordsOffset + segments.size() * sizeof(Placement), 0);
    VersionedRecordHeader::Make(FourCharCode("LYRM")).Write(bytes.data(), swap);
    Header header{};
    // The count is the caller's and need not match the segments, which lets a test claim more
    // placements than the bytes hold.
    header.count = count;
    header.tags[0] = FourCharCode("AIRB");
    header.tags[1] = FourCharCode("DATA");
    RecordLayout::Write(header, kHeaderFields, swap, bytes.data() + kHeaderOffset);
    for (size_t i = 0; i < segments.size(); i++)
    {
        Placement p{};
        p.kindID = segments[i].kind;
        p.x1 = segments[i].x1, p.y1 = segments[i].y1, p.x2 = segments[i].x2, p.y2 = segments[i].y2;
        RecordLayout::Write(p, kPlacementFields, swap, bytes.data() + kRecordsOffset + i * sizeof(Placement));
    }
    return bytes;
}

// Unlike the fixture of the editing tests, this one leaves its layer without InitializeLayer: a
// test either calls that itself or sets the layer up from stored bytes with Read.
class MapBarrierLayerTest : public MapBarrierFixture
{
protected:
    void SetUp() override
    {
        MapBarrierFixture::SetUp();
        ASSERT_TRUE(LoadRecords({WallRecord()}));
        ASSERT_TRUE(MakePool());
        layer.mapBarrierList = pool.get();
        layer.tables = &tables;
    }

    // Sets the layer up from `bytes` held in a container of ResourceLayout order `order`.
    bool Read(MapBarrierLayer& layer, const std::vector<uint8_t>& bytes, int order)
    {
        // The parameter hides the member of the same name, so a test can read into a second layer;
        // that layer has to be lent the pool and the tables here.
        layer.mapBarrierList = pool.get();
        layer.tables = &tables;
        // Stands in for opening a container of that order and has to come before the layer reads
        // the resource. The fixture's saved globals put the old value back in TearDown.
        MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
        MResource resource;
        if (!resource.CreateResource(FourCharCode("LYRM"), 110000, "Layer", static_cast<uint32_t>(bytes.size()),
                                     bytes.data()))
            return false;
        // The resource ends with this call, so what the tests read from the layer afterwards has
        // to be its own copy.
        return layer.InitializeLayerFromResource(&resource);
    }

    static std::vector<uint8_t> Bytes(const MResource& resource)
    {
        const uint8_t* data = resource.GetResourceDataPointer();
        return std::vector<uint8_t>(data, data + resource.GetResourceLength());
    }

    MapBarrierLayer layer;
};

TEST_F(MapBarrierLayerTest, ThreePlacementsBecomeThreeLiveActivatedBarriersInEitherByteOrder)
{
    const std::vector<Segment> segments = {
        {1000, 0, 0, 100, 0}, {1000, 10.25f, -40, 30.5f, 60}, {1000, -300, -300, -200, -100}};
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // The second pass starts with no barriers in the pool; otherwise those of the first pass
        // would count toward the three expected.
        pool->Empty();
        ASSERT_TRUE(Read(layer, LayerBytes(segments, order, 3), order)) << log.Content();
        ASSERT_EQ(layer.Count(), 3u);
        EXPECT_EQ(pool->numberObjects, 3u);
        for (size_t i = 0; i < segments.size(); i++)
        {
            const auto& p = layer.Placements()[i];
            ASSERT_NE(p.live, nullptr);
            EXPECT_TRUE(p.live->IsLive());
            EXPECT_DOUBLE_EQ(p.x1, segments[i].x1);
            EXPECT_DOUBLE_EQ(p.centerX, (segments[i].x1 + segments[i].x2) / 2.0);
            EXPECT_DOUBLE_EQ(p.centerY, (segments[i].y1 + segments[i].y2) / 2.0);
            EXPECT_GT(p.live->sectorCount, 0u);
        }
        // The width follows the end points of a live barrier: 30.5 - 10.25 = 20.25.
        EXPECT_DOUBLE_EQ(layer.Placements()[1].width, 20.25);
    }
}

TEST_F(MapBarrierLayerTest, AnUnknownKindLeavesNoPlacementAndNoBarrier)
{
    const int order = ResourceLayout::kBigEndian;
    // Only kind 1000 is loaded. The read still succeeds: the placement of kind 4242 is logged and
    // dropped, and the one before it is kept.
    ASSERT_TRUE(Read(layer, LayerBytes({{1000, 0, 0, 50, 0}, {4242, 0, 10, 50, 10}}, order, 2), order));
    EXPECT_TRUE(log.Contains("Map barrier index lookup failure."));
    EXPECT_EQ(layer.Count(), 1u);
    EXPECT_EQ(pool->numberObjects, 1u);
}

// Placements are appended at the tail; the layer's own update advances each
// placement's live barrier once, and passes over (with a report) one that
// has none.
TEST_F(MapBarrierLayerTest, PlacementsAreAppendedAtTheTailAndTheLayerUpdatesTheirBarriers)
{
    ASSERT_TRUE(layer.InitializeLayer());
    EXPECT_EQ(layer.GetTailOfMapBarrierList(), nullptr);

    MapBarrierLayer::MapBarrierLayerMapBarrier bare;
    bare.kindID = 1000;
    bare.x2 = 75;
    // This appends the placement as it stands and starts no barrier, unlike
    // AddNewMapBarrierWithProperties.
    layer.AddNewMapBarrierToList(bare);
    ASSERT_EQ(layer.Count(), 1u);
    ASSERT_EQ(layer.GetTailOfMapBarrierList(), &layer.Placements()[0]);
    EXPECT_EQ(layer.GetTailOfMapBarrierList()->x2, 75);
    EXPECT_EQ(layer.GetTailOfMapBarrierList()->live, nullptr);

    ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, 0, 0, 100, 0));
    ASSERT_EQ(layer.Count(), 2u);
    const MapBarrierLayer::MapBarrierLayerMapBarrier* tail = layer.GetTailOfMapBarrierList();
    ASSERT_EQ(tail, &layer.Placements()[1]);
    ASSERT_NE(tail->live, nullptr);
    ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, 0, 50, 100, 50));
    ASSERT_EQ(layer.Count(), 3u);
    // The barriers are noted after the last add and belong to the pool, so the test can still look
    // at one once its placement has let go of it.
    MapBarrier* going = layer.Placements()[1].live;
    MapBarrier* staying = layer.Placements()[2].live;
    ASSERT_NE(staying, nullptr);
    ASSERT_EQ(going->active, 1);
    // Told to go: its next update switches it off.
    going->activated = 0;

    // This hides the fixture's log, so the report looked for below comes from the updates and not
    // from the setup.
    LogCapture log;
    layer.Update(0.0, 0.0);
    EXPECT_EQ(going->active, 0);
    EXPECT_EQ(staying->active, 1);
    EXPECT_TRUE(log.Contains("The map barrier placement has no live barrier."));

    // Once its barrier is off the placement holds none.
    layer.Update(0.0, 0.0);
    EXPECT_EQ(layer.Placements()[1].live, nullptr);
    EXPECT_EQ(layer.Placements()[2].live, staying);
}

TEST_F(MapBarrierLayerTest, WithThePoolFullPlacementsStayWithoutABarrierAndAreStillWritten)
{
    // Leaves room for exactly one more barrier: the first placement read gets it and the second
    // finds the pool full.
    for (int i = 0; i < MapBarrierList::kCapacity - 2; i++)
        ASSERT_NE(Start(0, 500, i, 510, i), nullptr);
    const int order = ResourceLayout::kBigEndian;
    ASSERT_TRUE(Read(layer, LayerBytes({{1000, 0, 0, 50, 0}, {1000, 10, 20, 30, 40}}, order, 2), order));
    ASSERT_EQ(layer.Count(), 2u);
    EXPECT_NE(layer.Placements()[0].live, nullptr);
    const auto& extra = layer.Placements()[1];
    EXPECT_EQ(extra.live, nullptr);
    // Without a barrier the box is 64 units on a side, although the segment spans only 20 by 20;
    // the centre still comes from the end points, (10 + 30) / 2 = 20.
    EXPECT_EQ(extra.halfWidth, 32.0);
    EXPECT_EQ(extra.height, 64.0);
    EXPECT_EQ(extra.centerX, 20.0);

    // The caller owns the resource the layer returns.
    std::unique_ptr<MResource> written(layer.GetMapBarrierLayerResource(110000, "Layer"));
    ASSERT_NE(written, nullptr);
    MapBarrierLayer again;
    // Emptied so that reading back is not held up by the full pool. The second placement must
    // return with its own end points, not the edges of its 64-unit box.
    pool->Empty();
    ASSERT_TRUE(Read(again, Bytes(*written), ResourceLayout::HostByteOrder()));
    ASSERT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.Placements()[1].x2, 30.0);
    EXPECT_EQ(again.Placements()[1].y2, 40.0);
}

TEST_F(MapBarrierLayerTest, EndPointsWithFractionsTravelExactlyInEitherByteOrder)
{
    ASSERT_TRUE(layer.InitializeLayer());
    // These fractions are exact in binary floating point, so the comparisons after the round trip
    // can ask for equality.
    ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, 10.25, -7.5, 300.125, 99.0625));
    ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, -1234.5, 0, -1000, 2000.75));
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        std::unique_ptr<MResource> written(layer.GetLayerResource(110000, "Layer", order));
        ASSERT_NE(written, nullptr);
        // The header takes 564 bytes and each placement 148, which makes 860 here.
        ASSERT_EQ(written->GetResourceLength(), 564u + 2 * 148u);
        uint32_t count = 0;
        ASSERT_TRUE(PlacementLayerRecord::Check(PlacementLayerRecord::kMapBarrier, written->GetResourceDataPointer(),
                                                written->GetResourceLength(),
                                                order != ResourceLayout::HostByteOrder(), &count));
        EXPECT_EQ(count, 2u);
        Header header{};
        ASSERT_TRUE(RecordLayout::Read(written->GetResourceDataPointer() + kHeaderOffset, sizeof(Header),
                                       kHeaderFields, order != ResourceLayout::HostByteOrder(), header));
        // The extent is kept in whole numbers, cut toward zero and not rounded down: -1234.5
        // becomes -1234 and -7.5 becomes -7.
        EXPECT_EQ(header.minX, -1234);
        EXPECT_EQ(header.maxX, 300);
        EXPECT_EQ(header.minY, -7);
        EXPECT_EQ(header.maxY, 2000);
        MapBarrierLayer read;
        pool->Empty();
        ASSERT_TRUE(Read(read, Bytes(*written), order));
        ASSERT_EQ(read.Count(), 2u);
        EXPECT_EQ(read.Placements()[0].x1, 10.25);
        EXPECT_EQ(read.Placements()[0].y2, 99.0625);
        EXPECT_EQ(read.Placements()[1].y2, 2000.75);
    }
}

TEST_F(MapBarrierLayerTest, AnEmptyLayerIsItsHeaderWithTheTagsAndTheEmptyExtent)
{
    ASSERT_TRUE(layer.InitializeLayer());
    std::unique_ptr<MResource> written(layer.GetLayerResource(110000, "Layer", ResourceLayout::kBigEndian));
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->GetResourceLength(), 564u);
    const uint8_t* data = written->GetResourceDataPointer();
    EXPECT_EQ(std::memcmp(data, "LYRM", 4), 0);
    // The two tags are the last eight bytes of the header, which ends at 556 + 8 = 564.
    EXPECT_EQ(std::memcmp(data + 556, "AIRBDATA", 8), 0);
    // Big-endian, as the layer was written. Each minimum lies above its maximum, which marks an
    // extent with nothing in it.
    const uint8_t extent[] = {0x3B, 0x9A, 0xCA, 0x00, 0xC4, 0x65, 0x36, 0x00,
                              0x3B, 0x9A, 0xCA, 0x00, 0xC4, 0x65, 0x36, 0x00};
    EXPECT_EQ(std::memcmp(data + 36, extent, sizeof extent), 0) << "1000000000, -1000000000 twice";

    MapBarrierLayer notSetUp;
    // A layer that was not set up gives no resource at all, where an empty one gives its header.
    EXPECT_EQ(notSetUp.GetMapBarrierLayerResource(110000, "Layer"), nullptr);
}

TEST_F(MapBarrierLayerTest, RecordsThatDoNotHoldWhatTheyCountAreRefused)
{
    const int order = ResourceLayout::kBigEndian;
    std::vector<uint8_t> good = LayerBytes({{1000, 0, 0, 50, 0}}, order, 1);
    std::vector<uint8_t> otherType = good;
    std::memcpy(otherType.data(), "LYRP", 4);
    std::vector<uint8_t> shortRecord = good;
    DropLastBytes(shortRecord, 1);
    // Each case fails at a different check: 20 bytes end inside the versioned header, while 100
    // pass it but stop short of the 564-byte header. In the wrapping case, 0xFFFFFFFF placements
    // of 148 bytes plus 564 come to 416 in 32-bit arithmetic, which would seem to fit the record.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logged;
    } cases[] = {
        {"shorter than the versioned header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
         "no valid version header"},
        {"another layer's header", otherType, "no valid version header"},
        {"shorter than its header", std::vector<uint8_t>(good.begin(), good.begin() + 100), "shorter than its header"},
        {"one byte short of its placement", shortRecord, "more than its"},
        {"a count past the length", LayerBytes({{1000, 0, 0, 50, 0}}, order, 2), "more than its"},
        {"a count that wraps", LayerBytes({}, order, 0xFFFFFFFFu), "more than its"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Several cases expect the same words and the log keeps growing, so only a rise in the
        // count proves that this case was reported.
        const size_t before = log.Count(c.logged);
        MapBarrierLayer refused;
        EXPECT_FALSE(Read(refused, c.bytes, order));
        EXPECT_GT(log.Count(c.logged), before) << log.Content();
        EXPECT_EQ(refused.Count(), 0u);
    }
    // The case that counts two placements does hold one complete one, so this also shows that the
    // length is checked before a barrier is started.
    EXPECT_EQ(pool->numberObjects, 0u);
    EXPECT_FALSE(layer.InitializeLayerFromResource(nullptr));
}

TEST_F(MapBarrierLayerTest, AfterThePoolIsEmptiedProcessingStartsAFreshBarrierForEachPlacement)
{
    ASSERT_TRUE(layer.InitializeLayer());
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, 0, i * 50.0, 100, i * 50.0));
    // The level start empties the pool, then processes the layer it kept.
    pool->Empty();
    ASSERT_NE(Start(0, 500, 0, 600, 0), nullptr) << "takes one of the freed slots";
    // The placements still hold pointers from before the pool was emptied, and the barrier just
    // started may sit in one of those slots. Processing has to start new barriers and not take up
    // the old pointers, hence 1 + 3 = 4 objects.
    layer.ProcessMapBarrierLayer();
    EXPECT_EQ(pool->numberObjects, 4u);
    for (size_t i = 0; i < 3; i++)
    {
        const MapBarrier* live = layer.Placements()[i].live;
        ASSERT_NE(live, nullptr);
        EXPECT_TRUE(live->IsLive());
        EXPECT_FLOAT_EQ(live->y1, i * 50.0f) << "each placement has a barrier of its own";
    }
}

TEST_F(MapBarrierLayerTest, ARemovedPlacementSwitchesItsBarrierOff)
{
    ASSERT_TRUE(layer.InitializeLayer());
    ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, 0, 0, 100, 0));
    ASSERT_TRUE(layer.AddNewMapBarrierWithProperties(1000, 0, 50, 100, 50));
    ASSERT_EQ(pool->numberObjects, 2u);
    uint32_t uses = 0;
    EXPECT_TRUE(layer.IsResourceIDUsed(1000, &uses));
    EXPECT_EQ(uses, 2u);
    // The kind is gone from the manager: the next processing drops both.
    ASSERT_TRUE(manager->DeleteResources(1000, 1000));
    // Processing looks each placement's kind up again. With the kind deleted, both placements
    // leave the layer and their barriers leave the pool's count in the same call, with no step of
    // the pool in between.
    layer.ProcessMapBarrierLayer();
    EXPECT_EQ(layer.Count(), 0u);
    EXPECT_EQ(pool->numberObjects, 0u);
}

} // namespace
