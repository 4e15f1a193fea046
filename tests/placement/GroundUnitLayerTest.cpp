// The ground unit layer: its stored form read and written in both byte
// orders, the refusal of records whose sizes do not hold, the processing
// passes that start and place the units, and the editor's handles, fills and
// copies.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../ground/GroundUnitFixture.h"
#include "GLCanvas.h"
#include "GroundUnitLayer.h"
#include "MResource.h"

namespace {

using namespace ground_unit_test;
using namespace GroundUnitLayerRecord;

constexpr double kPi = 3.14159265358979323846;

class GroundUnitLayerTest : public GroundUnitFixture
{
protected:
    void SetUp() override
    {
        GroundUnitFixture::SetUp();
        GroundUnitPropertiesResource moving = TankRecord();
        moving.pathType = 4, moving.speed = 30;
        ASSERT_TRUE(LoadRecords({TankRecord(), moving}));
        ASSERT_TRUE(MakePool());
        layer = std::make_unique<GroundUnitLayer>();
        layer->tables = &tables;
        layer->groundUnitList = pool.get();
    }
    void TearDown() override
    {
        layer.reset();
        GroundUnitFixture::TearDown();
    }
    // A layer read from `bytes` as a container of `order` would give them.
    bool Read(const std::vector<uint8_t>& bytes, int order)
    {
        MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
        MResource resource;
        if (!resource.CreateResource(kType, 60000, "Ground unit layer: Index 0", static_cast<uint32_t>(bytes.size()),
                                     bytes.data()))
            return false;
        layer->groundUnitList = pool.get();
        return layer->InitializeLayerFromResource(&resource);
    }
    static std::vector<uint8_t> Bytes(const MResource* resource)
    {
        const uint8_t* data = resource->GetResourceDataPointer();
        return std::vector<uint8_t>(data, data + resource->GetResourceLength());
    }
    std::unique_ptr<GroundUnitLayer> layer;
};

TEST_F(GroundUnitLayerTest, StoringAndReadingBackKeepsEveryPlacementInEitherByteOrder)
{
    ASSERT_TRUE(layer->InitializeLayer());
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1000, 100.25, -50.5, 0.5, 1.25, 300, 200));
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1001, 900, 1200, 3.0, 0.0, 640, 320));
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(12000, 5, 5, 0, 0, 64, 64)) << "not a kind";
    // It joins cleared (processed before it joins, so no purge has seen it)
    // and is never written.
    EXPECT_EQ(layer->placementCount(), 3u);
    EXPECT_EQ(layer->Placements().back().kind, kCleared);
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        std::unique_ptr<MResource> stored(layer->GetLayerResource(60000, "Ground unit layer: Index 0", order));
        ASSERT_NE(stored, nullptr);
        const std::vector<uint8_t> bytes = Bytes(stored.get());
        EXPECT_EQ(bytes.size(), 564u + 2 * 152u);
        // The written layer is kept aside; a fresh one reads the bytes.
        std::unique_ptr<GroundUnitLayer> written = std::move(layer);
        layer = std::make_unique<GroundUnitLayer>();
        layer->tables = &tables;
        ASSERT_TRUE(Read(bytes, order)) << log.Content();
        // A count that reads above 0xFFFF in this host's order turns the reading order.
        const bool foreign = order != ResourceLayout::HostByteOrder();
        EXPECT_EQ(MFile::currentEndianness != MFile::hostEndianness, foreign);
        ASSERT_EQ(layer->placementCount(), 2u);
        auto a = written->Placements().begin();
        for (const auto& p : layer->Placements())
        {
            EXPECT_EQ(p.kind, a->kind);
            EXPECT_EQ(p.x, static_cast<float>(a->x));
            EXPECT_EQ(p.y, static_cast<float>(a->y));
            EXPECT_EQ(p.bearing, static_cast<float>(a->bearing));
            EXPECT_EQ(p.angle, static_cast<float>(a->angle));
            EXPECT_EQ(p.length, static_cast<float>(a->length));
            EXPECT_EQ(p.height, static_cast<float>(a->height));
            ASSERT_NE(p.groundUnit, nullptr) << "each placement has started its unit";
            EXPECT_EQ(p.groundUnit->awarenessOverride, 1);
            ++a;
        }
        layer = std::move(written);
    }
}

TEST_F(GroundUnitLayerTest, AnEmptyLayerIsStoredWithItsEmptyBox)
{
    ASSERT_TRUE(layer->InitializeLayer());
    std::unique_ptr<MResource> stored(layer->GetGroundUnitLayerResource(60001, "Ground unit layer: Index 1"));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetResourceLength(), 564u);
    Header header;
    ASSERT_TRUE(RecordLayout::Read(stored->GetResourceDataPointer(), 564, kHeaderFields, false, header));
    EXPECT_EQ(header.count, 0u);
    EXPECT_EQ(header.minX, 1000000000);
    EXPECT_EQ(header.maxX, -1000000000);
    EXPECT_EQ(header.minY, 1000000000);
    EXPECT_EQ(header.maxY, -1000000000);
    EXPECT_EQ(header.tags[0], FourCharCode("GRND"));
    // An uninitialized layer stores nothing and counts nothing.
    GroundUnitLayer idle;
    EXPECT_EQ(idle.GetGroundUnitLayerResource(60001, "x"), nullptr);
    uint32_t count = 77;
    EXPECT_FALSE(idle.IsResourceIDUsed(1000, &count));
    EXPECT_EQ(count, 77u);
}

TEST_F(GroundUnitLayerTest, RecordsWhoseSizesDoNotHoldAreRefused)
{
    ASSERT_TRUE(layer->InitializeLayer());
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1000, 1, 2, 0, 0, 100, 100));
    std::unique_ptr<MResource> stored(layer->GetGroundUnitLayerResource(60000, "x"));
    const std::vector<uint8_t> good = Bytes(stored.get());
    struct Case
    {
        const char* what;
        size_t length;
        const char* logged;
    };
    const Case cases[] = {
        {"shorter than its header", 500, "shorter than its header"},
        {"a record cut short", good.size() - 1, "counts 1 records, more than its 715 bytes hold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(c.length));
        EXPECT_FALSE(Read(bytes, ResourceLayout::HostByteOrder()));
        EXPECT_TRUE(log.Contains(c.logged)) << log.Content();
        EXPECT_EQ(layer->initialized, 0u);
    }
    EXPECT_FALSE(layer->InitializeLayerFromResource(nullptr));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
}

TEST_F(GroundUnitLayerTest, APlacementOfAnUnknownOrClearedKindIsDropped)
{
    ASSERT_TRUE(layer->InitializeLayer());
    EXPECT_TRUE(layer->AddNewGroundUnitWithProperties(1077, 0, 0, 0, 0, 64, 64));
    EXPECT_TRUE(log.Contains("Ground unit index lookup failure."));
    // A placement is processed before it joins the layer: the unknown kind
    // joins cleared, without a unit, and the next purge takes it.
    ASSERT_EQ(layer->placementCount(), 1u);
    EXPECT_EQ(layer->Placements().front().kind, kCleared);
    EXPECT_EQ(layer->Placements().front().groundUnit, nullptr);
    // The next one's processing purges the first; it joins after.
    EXPECT_TRUE(layer->AddNewGroundUnitWithProperties(kCleared, 0, 0, 0, 0, 64, 64));
    EXPECT_EQ(layer->placementCount(), 1u);
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1000, 7, 9, 0, 0, 64, 64));
    ASSERT_EQ(layer->placementCount(), 1u);
    EXPECT_EQ(layer->Placements().front().kind, 1000u);
    ASSERT_NE(layer->Placements().front().groundUnit, nullptr) << "started and placed before it joined";
    EXPECT_EQ(layer->Placements().front().groundUnit->x, 7.0);
    EXPECT_EQ(layer->Placements().front().boxMinX, 7.0 - layer->Placements().front().halfWidth);
    EXPECT_EQ(pool->numberObjects, 1u);
    layer->TrimGroundUnitList();
    EXPECT_EQ(layer->placementCount(), 1u);
}

TEST_F(GroundUnitLayerTest, ProcessingAgainPlacesTheUnitsStartedAndRestartsThoseThePoolLetGo)
{
    ASSERT_TRUE(layer->InitializeLayer());
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1001, 40, 60, 0.25, 0.5, 300, 200));
    GroundUnit* first = layer->Placements().front().groundUnit;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pathLength, 300);
    EXPECT_EQ(first->pathWidth, 200);
    EXPECT_EQ(first->pathAngle, 0.5);
    layer->ProcessGroundUnitLayer();
    layer->ProcessGroundUnitLayer();
    EXPECT_EQ(pool->numberObjects, 1u) << "no second unit for a placement that has one";
    EXPECT_EQ(layer->Placements().front().groundUnit, first);
    // The level start empties the pool: the next pass starts a new unit.
    pool->Empty();
    layer->ProcessGroundUnitLayer();
    EXPECT_EQ(pool->numberObjects, 1u);
    ASSERT_NE(layer->Placements().front().groundUnit, nullptr);
    EXPECT_EQ(layer->Placements().front().groundUnit->active, 1);
    uint32_t uses = 0;
    EXPECT_TRUE(layer->IsResourceIDUsed(1001, &uses));
    EXPECT_EQ(uses, 1u);
}

TEST_F(GroundUnitLayerTest, TheEditorsHandlesMoveTurnAndSizeAPlacement)
{
    ASSERT_TRUE(layer->InitializeLayer());
    ASSERT_TRUE(layer->AddNewGroundUnit(1001, 100, 100, 0, 0)); // angle pi/2, 256 x 256
    GroundUnitLayer::GroundUnitLayerGroundUnit* node = layer->GetTailOfGroundUnitList();
    ASSERT_NE(node, nullptr);
    double hx = 0, hy = 0;
    ASSERT_TRUE(layer->GetManipulatorLocation(node, GroundUnitLayer::kFront, &hx, &hy));
    EXPECT_NEAR(hx, 228, 1e-9);
    EXPECT_NEAR(hy, 100, 1e-9);
    // Picking near the front end finds that handle.
    GroundUnitLayer::GroundUnitLayerGroundUnit* picked = nullptr;
    GroundUnitLayer::Manipulator handle = GroundUnitLayer::kNoManipulator;
    ASSERT_TRUE(layer->ConvertPositionToGroundUnit(220, 95, 0, 0, &picked, &handle));
    EXPECT_EQ(picked, node);
    EXPECT_EQ(handle, GroundUnitLayer::kFront);
    // Dragging it straight up makes the path point up, twice the distance long.
    ASSERT_TRUE(layer->SetNewGroundUnitPosition(node, 100, 400, GroundUnitLayer::kFront));
    EXPECT_NEAR(node->angle, 0.0, 1e-9);
    EXPECT_NEAR(node->length, 600, 1e-9);
    EXPECT_EQ(node->groundUnit->pathLength, 600);
    // Sizes are held to 32 ... 2048.
    ASSERT_TRUE(layer->SetNewGroundUnitPosition(node, 100, 5000, GroundUnitLayer::kBack));
    EXPECT_EQ(node->length, 2048);
    EXPECT_NEAR(node->angle, kPi, 1e-9);
    // The centre handle moves the placement and its unit's origin.
    ASSERT_TRUE(layer->SetNewGroundUnitPosition(node, 150, 170, GroundUnitLayer::kCenter));
    EXPECT_EQ(node->groundUnit->originX, 150);
    EXPECT_EQ(node->boxMinX, 150 - node->halfWidth);
}

TEST_F(GroundUnitLayerTest, CopiesStartUnitsAndAClearedPlacementTakesItsUnitOutOfPlay)
{
    ASSERT_TRUE(layer->InitializeLayer());
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1000, 0, 0, 0, 0, 64, 64));
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1000, 500, 0, 0, 0, 64, 64));
    EXPECT_FALSE(layer->MoveOrCopyRectangularArea(false, -100, -100, 100, 100, 0, 0)) << "no offset, nothing to do";
    ASSERT_TRUE(layer->MoveOrCopyRectangularArea(false, -100, -100, 100, 100, 0, 300));
    ASSERT_EQ(layer->placementCount(), 3u);
    auto it = layer->Placements().begin();
    ++it;
    EXPECT_EQ(it->y, 300) << "the copy follows its source";
    EXPECT_EQ(pool->numberObjects, 3u);
    // Filling with the cleared kind removes the placement and its unit.
    GroundUnit* unit = it->groundUnit;
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(layer->FillRectangularArea(kCleared, -100, 200, 100, 400));
    EXPECT_EQ(layer->placementCount(), 2u);
    EXPECT_EQ(unit->active, 0);
    EXPECT_EQ(pool->numberObjects, 2u);
}

// The highlight's frame is a filled band along the inside of the footprint
// box, two screen units thick whatever the zoom: at half scale every pixel
// of the four map units inside the edge is drawn, none further in (lines
// along the inside would leave gaps between them).
TEST_F(GroundUnitLayerTest, TheHighlightFrameIsAFilledBandTwoScreenUnitsThick)
{
    ASSERT_TRUE(layer->InitializeLayer());
    ASSERT_TRUE(layer->AddNewGroundUnitWithProperties(1000, 128, 128, 0, 0, 160, 120));
    GroundUnitLayer::GroundUnitLayerGroundUnit* node = layer->GetTailOfGroundUnitList();
    ASSERT_NE(node, nullptr);
    const double left = std::floor(node->boxMinX) - 16, bottom = std::floor(node->boxMinY) - 16;
    ASSERT_LT(node->boxMaxX - left, GLCanvas::kSize);
    ASSERT_LT(node->boxMaxY - bottom, GLCanvas::kSize);
    // The overlay is drawn relative to (left, bottom): the canvas shows it from 0.
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "no GL context";
    glColor4d(1, 1, 1, 1);
    layer->DrawHighlightedGroundUnit(node, left, bottom, 0.5);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    // Along the left side, a quarter of the way up (away from the handles).
    const int edge = static_cast<int>(std::floor(node->boxMinX - left));
    const int row = static_cast<int>(std::lround(node->boxMinY - bottom + (node->boxMaxY - node->boxMinY) / 4));
    for (int inside = 0; inside < 4; ++inside)
        EXPECT_EQ(GLCanvas::Pixel(pixels, edge + inside, row)[0], 255) << inside << " units inside";
    const int across = static_cast<int>(node->boxMaxX - node->boxMinX);
    ASSERT_GT(across, 2 * 6);
    for (int inside : {5, 6})
        EXPECT_EQ(GLCanvas::Pixel(pixels, edge + inside, row)[0], 0) << inside << " units inside";
    EXPECT_EQ(GLCanvas::Pixel(pixels, edge - 2, row)[0], 0) << "outside the box";
}

} // namespace
