// The boss placement layer: stored records read in both byte orders and
// written back, which slots answer, the refusals and their log lines, the
// editing operations, picking and the highlight's drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BossLayer.h"
#include "GLCanvas.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "TextRenderer.h"

namespace {

using BossLayerRecord::Record;
using Type = BossLayer::BossType;

// Puts the process-wide byte order back after each test.
class BossLayerTest : public ::testing::Test
{
protected:
    void TearDown() override { MFile::currentEndianness = MFile::hostEndianness; }

    // A record with slots on, off, on beyond the usable range and flagged 2,
    // its "any on" words left wrong on purpose, and marked reserved bytes.
    static Record Sample()
    {
        Record r{};
        r.groundBoss.anyPlacementOn = 0; // slot 6 is on: processing sets it
        r.groundBoss.placementOn[6] = 1;
        r.groundBoss.x[6] = 600.5f, r.groundBoss.y[6] = -600.25f;
        r.airBoss.anyPlacementOn = 1; // nothing on: processing clears it
        r.airBoss.placementOn[2] = 2;
        r.airBoss.x[2] = 7.0f;
        r.rogue.placementOn[0] = 1;
        r.rogue.x[0] = 1234.5f, r.rogue.y[0] = -20.75f;
        r.rogue.placementOn[4] = 1;
        r.rogue.x[4] = -1.0e6f, r.rogue.y[4] = 3.0e-3f;
        r.teleporter.placementOn[19] = 1;
        r.teleporter.x[19] = 19.0f, r.teleporter.y[19] = 190.0f;
        r.teleporter.placementOn[20] = 1;
        r.teleporter.x[20] = 20.0f, r.teleporter.y[20] = 200.0f;
        for (size_t i = 0; i < sizeof r.reserved; ++i)
            r.reserved[i] = static_cast<uint8_t>(i * 7 + 1);
        return r;
    }

    static std::vector<uint8_t> Bytes(const Record& record, int order)
    {
        std::vector<uint8_t> bytes(BossLayerRecord::kSize);
        BossLayerRecord::Write(record, order, bytes.data());
        return bytes;
    }

    // Reads `bytes` as held by a container of `containerOrder`.
    static bool Read(BossLayer& layer, const std::vector<uint8_t>& bytes, int containerOrder)
    {
        MFile::currentEndianness =
            containerOrder == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
        MResource resource;
        const uint8_t none = 0;
        if (!resource.CreateResource(BossLayerRecord::kType, 90001, "Boss layer: Index 1",
                                     static_cast<uint32_t>(bytes.size()), bytes.empty() ? &none : bytes.data()))
            return false;
        return layer.InitializeLayerFromResource(&resource);
    }

    static std::vector<uint8_t> Written(const BossLayer& layer, int order)
    {
        std::unique_ptr<MResource> out(layer.GetLayerResource(90001, "Boss layer: Index 1", order));
        if (!out)
            return {};
        const uint8_t* data = out->GetResourceDataPointer();
        return {data, data + out->GetResourceLength()};
    }
};

TEST_F(BossLayerTest, AStoredRecordReadsAndWritesBackInEitherByteOrder)
{
    Record expected = Sample();
    expected.groundBoss.anyPlacementOn = 1;
    expected.airBoss.anyPlacementOn = 0;
    expected.rogue.anyPlacementOn = 1;
    expected.teleporter.anyPlacementOn = 1;
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        BossLayer layer;
        ASSERT_TRUE(Read(layer, Bytes(Sample(), order), order));
        EXPECT_EQ(layer.initialized, 1u);
        double x = 0, y = 0;
        ASSERT_TRUE(layer.GetBossPlacementLocation(BossLayer::kRogue, 0, &x, &y));
        EXPECT_EQ(x, 1234.5);
        EXPECT_EQ(y, -20.75);
        ASSERT_TRUE(layer.GetBossPlacementLocation(BossLayer::kRogue, 4, &x, &y));
        EXPECT_EQ(x, -1.0e6);
        EXPECT_EQ(y, double(3.0e-3f));
        EXPECT_EQ(layer.AnyPlacementOn(BossLayer::kGroundBoss), 1u);
        EXPECT_EQ(layer.AnyPlacementOn(BossLayer::kAirBoss), 0u);
        EXPECT_EQ(layer.AnyPlacementOn(BossLayer::kSnakeBoss), 0u);
        // Written back in both orders: the same table and reserved bytes, the
        // "any on" words recomputed and the versioned header at the front.
        for (int written : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
            EXPECT_EQ(Written(layer, written), Bytes(expected, written)) << written;
    }
}

TEST_F(BossLayerTest, WhichSlotsAnswer)
{
    BossLayer layer;
    ASSERT_TRUE(Read(layer, Bytes(Sample(), ResourceLayout::HostByteOrder()), ResourceLayout::HostByteOrder()));
    const struct
    {
        uint32_t type, slot;
        bool answered;
    } cases[] = {
        {BossLayer::kRogue, 0, true},
        {BossLayer::kRogue, 1, false},           // off
        {BossLayer::kRogue, 4, true},            // the last usable slot
        {BossLayer::kGroundBoss, 6, false},      // on, but past the usable ones
        {BossLayer::kAirBoss, 2, false},         // flagged 2 is off
        {BossLayer::kTeleporter, 19, true},      // the last usable teleporter
        {BossLayer::kTeleporter, 20, false},     // on, but past them
        {0, 0, false},                           // no type
        {7, 0, false},                           // no type
        {BossLayer::kRogue, 0xFFFFFFFFu, false}, // far past the table
    };
    for (const auto& c : cases)
    {
        const auto type = static_cast<Type>(c.type);
        EXPECT_EQ(layer.GetBossPlacementOn(type, c.slot), c.answered) << c.type << "/" << c.slot;
        double x = -5, y = -5;
        EXPECT_EQ(layer.GetBossPlacementLocation(type, c.slot, &x, &y), c.answered) << c.type << "/" << c.slot;
        if (!c.answered)
        {
            EXPECT_EQ(x, -5);
            EXPECT_EQ(y, -5);
        }
    }
    // Only the pointer given is written.
    double y = 0;
    EXPECT_TRUE(layer.GetBossPlacementLocation(BossLayer::kTeleporter, 19, nullptr, &y));
    EXPECT_EQ(y, 190.0);
    // An uninitialised layer answers nothing.
    BossLayer empty;
    EXPECT_FALSE(empty.GetBossPlacementOn(BossLayer::kRogue, 0));
}

TEST_F(BossLayerTest, AnEmptyLayerAnswersNothingAndWritesZeros)
{
    BossLayer layer;
    ASSERT_TRUE(layer.InitializeLayer());
    for (uint32_t type = 0; type <= 7; ++type)
    {
        EXPECT_EQ(layer.AnyPlacementOn(static_cast<Type>(type)), 0u);
        for (uint32_t slot = 0; slot < 32; ++slot)
            EXPECT_FALSE(layer.GetBossPlacementOn(static_cast<Type>(type), slot));
    }
    EXPECT_EQ(Written(layer, ResourceLayout::kBigEndian), Bytes(Record{}, ResourceLayout::kBigEndian));
    // Made empty again after a full record, only the table is cleared: the
    // reserved bytes the record brought are carried on.
    ASSERT_TRUE(Read(layer, Bytes(Sample(), ResourceLayout::kLittleEndian), ResourceLayout::kLittleEndian));
    ASSERT_TRUE(layer.InitializeLayer());
    Record cleared{};
    std::memcpy(cleared.reserved, Sample().reserved, sizeof cleared.reserved);
    EXPECT_EQ(Written(layer, ResourceLayout::kLittleEndian), Bytes(cleared, ResourceLayout::kLittleEndian));
}

TEST_F(BossLayerTest, TheRecordsFlagsTellItsByteOrderForThatRecordAlone)
{
    const int host = ResourceLayout::HostByteOrder();
    const int foreign = host == ResourceLayout::kBigEndian ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    // A map with a rogue and no ground boss: its first flag words are 0, so
    // only the flags further on can tell a record written in the other order.
    const struct
    {
        const char* what;
        Type type;
        int writtenIn, container;
    } cases[] = {
        {"foreign record, host container", BossLayer::kRogue, foreign, host},
        {"foreign record, foreign container", BossLayer::kRogue, foreign, foreign},
        {"host record, foreign container", BossLayer::kTeleporter, host, foreign},
        {"ground boss first", BossLayer::kGroundBoss, foreign, host},
    };
    for (const auto& c : cases)
    {
        BossLayer layer;
        ASSERT_TRUE(layer.InitializeLayer());
        ASSERT_TRUE(layer.AddNewBoss(c.type, 3, 100.0, -250.5));
        const std::vector<uint8_t> stored = Written(layer, c.writtenIn);
        BossLayer read;
        ASSERT_TRUE(Read(read, stored, c.container)) << c.what;
        double x = 0, y = 0;
        EXPECT_TRUE(read.GetBossPlacementLocation(c.type, 3, &x, &y)) << c.what;
        EXPECT_EQ(x, 100.0) << c.what;
        EXPECT_EQ(y, -250.5) << c.what;
        // The process's order stays the container's.
        EXPECT_EQ(MFile::currentEndianness,
                  c.container == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian)
            << c.what;
    }

    // With every flag off the container's order is taken: the positions of
    // empty slots come back as they were stored.
    Record off{};
    off.airBoss.x[2] = 12.5f;
    BossLayer layer;
    ASSERT_TRUE(Read(layer, Bytes(off, foreign), foreign));
    EXPECT_EQ(Written(layer, foreign), Bytes(off, foreign));

    // Header words of zero do not matter.
    std::vector<uint8_t> headless = Bytes(Sample(), host);
    std::memset(headless.data(), 0, 32);
    ASSERT_TRUE(Read(layer, headless, host));
    EXPECT_TRUE(layer.GetBossPlacementOn(BossLayer::kRogue, 0));
}

TEST_F(BossLayerTest, BadResourcesAreRefusedWithALogLineAndLeaveTheLayerAsItWas)
{
    const int host = ResourceLayout::HostByteOrder();
    BossLayer layer;
    ASSERT_TRUE(Read(layer, Bytes(Sample(), host), host));
    std::vector<uint8_t> shortRecord = Bytes(Sample(), host);
    shortRecord.resize(BossLayerRecord::kSize - 1);
    {
        LogCapture log;
        EXPECT_FALSE(Read(layer, shortRecord, host));
        EXPECT_TRUE(log.Contains("The boss layer resource is 1455 bytes long instead of 1456."));
        EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
    }
    {
        LogCapture log;
        EXPECT_FALSE(layer.InitializeLayerFromResource(nullptr));
        EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    }
    {
        LogCapture log;
        MResource unset;
        EXPECT_FALSE(layer.InitializeLayerFromResource(&unset));
        EXPECT_TRUE(log.Contains("The resource was not initialized."));
    }
    EXPECT_EQ(layer.initialized, 1u);
    EXPECT_TRUE(layer.GetBossPlacementOn(BossLayer::kRogue, 0));

    // A longer record is read for its first 1456 bytes.
    std::vector<uint8_t> longer = Bytes(Sample(), host);
    longer.resize(longer.size() + 40, 0xEE);
    ASSERT_TRUE(Read(layer, longer, host));
    EXPECT_TRUE(layer.GetBossPlacementOn(BossLayer::kTeleporter, 19));
}

// A damaged record whose flag words fit neither byte order is refused, however
// its container was written, and the layer keeps what it had.
TEST_F(BossLayerTest, ARecordWhoseFlagsFitNeitherOrderIsRefused)
{
    const int host = ResourceLayout::HostByteOrder();
    const int foreign = host == ResourceLayout::kBigEndian ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    const auto flagAt = [](size_t blockOffset, size_t slot) {
        return blockOffset + offsetof(BossLayerRecord::Block<8>, placementOn) + 4 * slot;
    };
    const struct
    {
        const char* what;
        size_t offset;
        uint32_t word;
    } cases[] = {
        // Sample()'s ground boss flag is 1 in the host's order; a rogue flag
        // that reads 1 only in the other order contradicts it.
        {"flags of both orders", flagAt(offsetof(Record, rogue), 1), 0x01000000u},
        {"a flag large in either order", flagAt(offsetof(Record, snakeBoss), 3), 0x00010001u},
    };
    for (const auto& c : cases)
        for (int container : {host, foreign})
        {
            SCOPED_TRACE(c.what);
            BossLayer layer;
            ASSERT_TRUE(Read(layer, Bytes(Record{}, host), host));
            std::vector<uint8_t> damaged = Bytes(Sample(), host);
            std::memcpy(damaged.data() + c.offset, &c.word, 4);
            LogCapture log;
            EXPECT_FALSE(Read(layer, damaged, container));
            EXPECT_TRUE(log.Contains("fit neither byte order")) << log.Content();
            EXPECT_FALSE(layer.GetBossPlacementOn(BossLayer::kGroundBoss, 6)) << "the layer kept what it had";
            EXPECT_EQ(layer.initialized, 1u);
        }
}

TEST_F(BossLayerTest, WithoutTheTextRendererTheLayerStaysUnset)
{
    TextRenderer* saved = TextRenderer::textRenderer;
    TextRenderer::textRenderer = nullptr;
    BossLayer layer;
    LogCapture log;
    const bool made = layer.InitializeLayer();
    const bool read = Read(layer, Bytes(Sample(), ResourceLayout::kBigEndian), ResourceLayout::kBigEndian);
    TextRenderer::textRenderer = saved;
    EXPECT_FALSE(made);
    EXPECT_FALSE(read);
    EXPECT_TRUE(log.Contains("The TextRenderer singleton pointer could not be obtained."));
    EXPECT_TRUE(log.Contains("Could not initialize the new layer."));
    EXPECT_EQ(layer.initialized, 0u);
    EXPECT_FALSE(layer.GetBossPlacementOn(BossLayer::kRogue, 0));
}

TEST_F(BossLayerTest, AnUnsetLayerWritesNothingAndLogsItsProcessing)
{
    BossLayer layer;
    LogCapture log;
    EXPECT_EQ(layer.GetBossLayerResource(90000, "Boss layer: Index 0"), nullptr);
    layer.ProcessBossLayer();
    EXPECT_EQ(log.Count("ERROR: Function ended unsuccessfully."), 2u);
    EXPECT_FALSE(layer.AddNewBoss(BossLayer::kRogue, 0, 1, 1));
    layer.SetBossPlacementOn(BossLayer::kRogue, 0);
    EXPECT_FALSE(layer.GetBossPlacementOn(BossLayer::kRogue, 0));
}

TEST_F(BossLayerTest, EditingSwitchesAndPlacesOnlyUsableSlots)
{
    BossLayer layer;
    ASSERT_TRUE(layer.InitializeLayer());
    layer.SetBossPlacementOn(BossLayer::kGroundBoss, 5);
    EXPECT_EQ(layer.AnyPlacementOn(BossLayer::kGroundBoss), 0u) << "slot 5 is not usable";

    EXPECT_TRUE(layer.AddNewBoss(BossLayer::kTeleporter, 19, 10.25, -3.5));
    double x = 0, y = 0;
    EXPECT_TRUE(layer.GetBossPlacementLocation(BossLayer::kTeleporter, 19, &x, &y));
    EXPECT_EQ(x, 10.25);
    EXPECT_EQ(y, -3.5);
    const std::vector<uint8_t> before = Written(layer, ResourceLayout::kBigEndian);
    EXPECT_TRUE(layer.AddNewBoss(BossLayer::kTeleporter, 20, 1, 1)) << "true on a set-up layer";
    EXPECT_TRUE(layer.AddNewBoss(static_cast<Type>(7), 0, 1, 1));
    EXPECT_EQ(Written(layer, ResourceLayout::kBigEndian), before) << "nothing changed";

    // Moving a placement switches it on; switching the only one off clears the kind.
    EXPECT_TRUE(layer.SetNewBossPosition(BossLayer::kRogue, 2, 5000, 6000));
    EXPECT_EQ(layer.AnyPlacementOn(BossLayer::kRogue), 1u);
    layer.SetBossPlacementOff(BossLayer::kRogue, 2);
    EXPECT_EQ(layer.AnyPlacementOn(BossLayer::kRogue), 0u);
    EXPECT_FALSE(layer.ConvertPositionToBossLocation(5000, 6000, 0, 0, nullptr, nullptr));
    layer.SetBossPlacementOn(BossLayer::kRogue, 2);
    EXPECT_TRUE(layer.GetBossPlacementLocation(BossLayer::kRogue, 2, &x, &y));
    EXPECT_EQ(x, 5000.0);
}

TEST_F(BossLayerTest, PickingTakesTheNearestWithinReachLowerTypeAndSlotFirst)
{
    BossLayer layer;
    ASSERT_TRUE(layer.InitializeLayer());
    ASSERT_TRUE(layer.AddNewBoss(BossLayer::kSnakeBoss, 3, 1000, 0));
    ASSERT_TRUE(layer.AddNewBoss(BossLayer::kAirBoss, 4, 1000, 0));
    ASSERT_TRUE(layer.AddNewBoss(BossLayer::kAirBoss, 1, 1000, 0));
    ASSERT_TRUE(layer.AddNewBoss(BossLayer::kTeleporter, 0, -1000, 0));
    const struct
    {
        double px, py, ox, oy;
        bool picked;
        uint32_t type, slot;
    } cases[] = {
        {1000, 0, 0, 0, true, BossLayer::kAirBoss, 1},    // a tie: lower type, then lower slot
        {900, 0, 100, 0, true, BossLayer::kAirBoss, 1},   // the view offset moves the pointer
        {1256, 0, 0, 0, true, BossLayer::kAirBoss, 1},    // exactly 256 away
        {1256.5, 0, 0, 0, false, 0, 0},                   // just beyond
        {-1100, 100, 0, 0, true, BossLayer::kTeleporter, 0},
        {0, 0, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        Type type = BossLayer::kNoType;
        uint32_t slot = 99;
        EXPECT_EQ(layer.ConvertPositionToBossLocation(c.px, c.py, c.ox, c.oy, &type, &slot), c.picked) << c.px;
        if (c.picked)
        {
            EXPECT_EQ(type, c.type) << c.px;
            EXPECT_EQ(slot, c.slot) << c.px;
        }
    }
    // A stored ground boss slot 6 raises its kind but is never picked.
    Record r{};
    r.groundBoss.placementOn[6] = 1;
    r.groundBoss.x[6] = 5000.0f;
    ASSERT_TRUE(Read(layer, Bytes(r, ResourceLayout::kBigEndian), ResourceLayout::kBigEndian));
    EXPECT_EQ(layer.AnyPlacementOn(BossLayer::kGroundBoss), 1u);
    EXPECT_FALSE(layer.ConvertPositionToBossLocation(5000, 0, 0, 0, nullptr, nullptr));
}

// Rows of the top bar of the highlight, counted down the square's centre column.
int TopBarRows(double scale)
{
    BossLayer layer;
    if (!layer.InitializeLayer() || !layer.AddNewBoss(BossLayer::kRogue, 0, 1128, 2128))
        return -1;
    if (!GLCanvas::Begin())
        return -2;
    glColor4d(1, 1, 1, 1);
    // The view offset puts the placement at (128, 128) of the canvas.
    layer.DrawHighlightedBoss(BossLayer::kRogue, 0, 1000, 2000, scale);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    int rows = 0;
    // Inside the top edge at y = 192, between the cross-hair's arms.
    for (int y = 150; y < 200; ++y)
        rows += GLCanvas::Pixel(pixels, 100, y)[0] > 128 ? 1 : 0;
    return rows;
}

TEST(BossLayerDrawing, TheHighlightsBarsAreTwoScreenUnitsWide)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "no drawing context";
    EXPECT_EQ(TopBarRows(2.0), 1);
    EXPECT_EQ(TopBarRows(0.5), 4);
    EXPECT_EQ(TopBarRows(0.0), 0) << "no scale, no bars";
}

} // namespace
