// The stored forms of the three terrain layers: records made by the shared
// builder load and are written back byte for byte, in both byte orders, and
// each record decides its own byte order without changing the process's.
#include "TerrainFixture.h"

#include "BackgroundLayer.h"
#include "LogCapture.h"
#include "TileLayer.h"
#include "TypeLayer.h"

namespace {

using TerrainLayerRecord::CellColor;

// Sprites are given as offsets from the layer's base ID: loaded at base 30000, offset 9999 stands
// for sprite 39999. The cells are listed by ascending row, and because the round trip compares
// whole records, the order of the cells counts as well as their contents.
std::vector<uint8_t> BackgroundFixture(int order)
{
    return TerrainLayerBuilder::Background(order, 6, 5, 32, 24)
        .Cell(0, 1, 0)                                   // textured, white: 8 bytes
        .Cell(3, 4, 1, -2, 3, CellColor{10, 20, 30, 40}) // textured, coloured: 12 bytes
        .Cell(0x7FFF, 2, 2, 1, 0)                        // displaced, no texture
        .Cell(0x7FFF, 0, 3, 0, -1, CellColor{1, 2, 3, 4}) // displaced, coloured: 0xFFFF
        .Cell(9999, 5, 4)                                // the last sprite of the window
        .Build();
}

// The tint {255, 255, 255, 254} differs from plain white by one step of alpha, so a layer that
// took it for white would fail the comparison. Offset 12 at cell (0, 0) is also what
// EachRecordDecidesItsOwnByteOrder looks up, as 40000 + 12 = 40012.
std::vector<uint8_t> TileFixture(int order)
{
    return TerrainLayerBuilder::Tiles(order, 5, 6, 64, 48)
        .Cell(12, 0, 0)
        .Cell(3, 2, 1, 3, -3, CellColor{255, 255, 255, 254})
        .Cell(0, 4, 5)
        .Build();
}

// The flags sit at the edges of the 7 x 3 grid: (6, 0) ends the first row and (6, 2) is the last
// cell, index 2 * 7 + 6 = 20. 0x8002 sets the top bit of the 16-bit word and has unequal bytes, so
// a sign or byte-order slip shows.
std::vector<uint8_t> TypeFixture(int order)
{
    return TerrainLayerBuilder::Types(order, 7, 3, 64, 64)
        .Flags(0, 0, 1)
        .Flags(6, 0, 0x8002)
        .Flags(3, 1, 0x3F)
        .Flags(6, 2, 4)
        .Build();
}

enum class Kind { kBackground, kTile, kType };

struct RoundTrip
{
    // Becomes the end of the generated test name, so it must be unique in the list and hold no
    // spaces or punctuation.
    const char* name;
    Kind kind;
    int order;
};

// A class of its own is needed because GoogleTest does not let TEST_P and TEST_F share one suite,
// and TerrainFixture itself is used with TEST_F below.
class TerrainRoundTripTest : public TerrainFixture, public ::testing::WithParamInterface<RoundTrip>
{
};

// Loads the record and writes the layer back in the record's own order.
std::vector<uint8_t> LoadAndStore(Kind kind, const std::vector<uint8_t>& stored, int order)
{
    switch (kind)
    {
    case Kind::kBackground:
    {
        BackgroundLayer layer;
        const auto resource = LayerResource(TerrainLayerRecord::kBackgroundType, stored);
        // A refused load returns an empty vector, which cannot equal a filled record, so the
        // caller's comparison reports it.
        if (!layer.InitializeLayerFromResource(resource.get(), 30000))
            return {};
        // The layer hands over a new resource that the caller owns; the unique_ptr frees it once
        // its bytes are copied out.
        std::unique_ptr<MResource> written(layer.GetBackgroundLayerResource(10000, "Bottom layer: Index 0", order));
        return Bytes(written.get());
    }
    case Kind::kTile:
    {
        TileLayer layer;
        const auto resource = LayerResource(TerrainLayerRecord::kTileType, stored);
        if (!layer.InitializeLayerFromResource(resource.get(), 40000))
            return {};
        std::unique_ptr<MResource> written(layer.GetTileLayerResource(40000, "Tile layer", order));
        return Bytes(written.get());
    }
    case Kind::kType:
    {
        TypeLayer layer;
        const auto resource = LayerResource(TerrainLayerRecord::kTypeLayerType, stored);
        if (!layer.InitializeLayerFromResource(resource.get()))
            return {};
        std::unique_ptr<MResource> written(layer.GetTypeLayerResource(80000, "Type layer", order));
        return Bytes(written.get());
    }
    }
    // Reached only by a value outside the enum; without it control could run off the end of a
    // function that returns a value.
    return {};
}

std::vector<uint8_t> Fixture(Kind kind, int order)
{
    switch (kind)
    {
    case Kind::kBackground:
        return BackgroundFixture(order);
    case Kind::kTile:
        return TileFixture(order);
    case Kind::kType:
        return TypeFixture(order);
    }
    return {};
}

TEST_P(TerrainRoundTripTest, WritesBackTheRecordByteForByte)
{
    const RoundTrip& trip = GetParam();
    const std::vector<uint8_t> stored = Fixture(trip.kind, trip.order);
    // Taken before the load, so the last check compares against whatever verdict was in force
    // rather than a fixed one.
    const int32_t verdict = MFile::currentEndianness;
    // None of the fixtures' sprites is loaded: the layers keep their IDs.
    EXPECT_EQ(LoadAndStore(trip.kind, stored, trip.order), stored);
    EXPECT_EQ(MFile::currentEndianness, verdict) << "a layer record changed the process-wide byte order";
}

// Three kinds times two orders. The lambda turns the name into the test's suffix, as in
// WritesBackTheRecordByteForByte/TileForeign.
INSTANTIATE_TEST_SUITE_P(BothOrders, TerrainRoundTripTest,
                         ::testing::Values(RoundTrip{"BackgroundHost", Kind::kBackground, kHostOrder},
                                           RoundTrip{"BackgroundForeign", Kind::kBackground, kForeignOrder},
                                           RoundTrip{"TileHost", Kind::kTile, kHostOrder},
                                           RoundTrip{"TileForeign", Kind::kTile, kForeignOrder},
                                           RoundTrip{"TypeHost", Kind::kType, kHostOrder},
                                           RoundTrip{"TypeForeign", Kind::kType, kForeignOrder}),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

TEST_F(TerrainFixture, EachRecordDecidesItsOwnByteOrder)
{
    // A foreign record first, then host ones, with the container's verdict
    // left foreign as a foreign scenario file leaves it: each reads right.
    MFile::currentEndianness = 1 - MFile::hostEndianness;
    // One layer takes all four records in turn, so each load must also replace the grid of the one
    // before.
    TileLayer tiles;
    for (int order : {kForeignOrder, kHostOrder, kForeignOrder, kHostOrder})
    {
        const auto resource = LayerResource(TerrainLayerRecord::kTileType, TileFixture(order));
        ASSERT_TRUE(tiles.InitializeLayerFromResource(resource.get(), 40000));
        EXPECT_EQ(tiles.columns, 5u);
        EXPECT_EQ(tiles.rows, 6u);
        EXPECT_EQ(tiles.tileHeight, 48.0);
        EXPECT_EQ(tiles.GetTileResourceID(0, 0), 40012u);
        EXPECT_EQ(MFile::currentEndianness, 1 - MFile::hostEndianness);
    }
    TypeLayer types;
    // The verdict is now the host's, the reverse of the tile half, so a layer that trusted it
    // would misread the foreign record here.
    MFile::currentEndianness = MFile::hostEndianness;
    for (int order : {kForeignOrder, kHostOrder})
    {
        const auto resource = LayerResource(TerrainLayerRecord::kTypeLayerType, TypeFixture(order));
        ASSERT_TRUE(types.InitializeLayerFromResource(resource.get()));
        EXPECT_EQ(types.GetTileProperties(6, 0), 0x8002);
        EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);
    }
}

TEST_F(TerrainFixture, ATypeRecordIsItsHeaderAndOneWordPerCell)
{
    const std::vector<uint8_t> stored =
        TerrainLayerBuilder::Types(kHostOrder, 10, 10, 64, 64).Flags(3, 7, 0x1234).Build();
    // 104 bytes of header plus 10 * 10 cells of 2 bytes make 304. The assertion also keeps the
    // copy below inside the data.
    ASSERT_EQ(stored.size(), 304u);
    uint16_t word;
    // Cell (3, 7) has index 7 * 10 + 3 = 73, so its word starts at byte 104 + 146 = 250. The
    // record is in host order, so the copied word needs no swap.
    std::memcpy(&word, stored.data() + 104 + 2 * 73, 2);
    EXPECT_EQ(word, 0x1234);
}

// Records whose counts or runs reach past their data are refused whole, and
// the layer is left without a grid.
struct ShortRecord
{
    const char* name;
    Kind kind;
    std::vector<uint8_t> data;
    // A part of the message the load must log, which shows that the record was refused for the
    // intended reason and not another.
    const char* logged;
};

std::vector<ShortRecord> ShortRecords()
{
    // The cut colour leaves 10 of 12 bytes, enough for an uncoloured cell of 8, so the check must
    // allow for the colour. The huge counts probe overflow: 0x7FFFFFFF cells of 2 bytes plus the
    // 104-byte header would wrap to 102 in 32 bits, less than the record really holds.
    return {
        {"BackgroundHeaderCut", Kind::kBackground, TerrainLayerBuilder::Background(kHostOrder, 4, 4, 16, 16).Trim(1).Build(),
         "fewer than its 96-byte header"},
        {"BackgroundCountTooLarge", Kind::kBackground,
         TerrainLayerBuilder::Background(kForeignOrder, 4, 4, 16, 16).Cell(1, 0, 0).Count(2).Build(),
         "ends inside record 1 of 2"},
        {"BackgroundColourCut", Kind::kBackground,
         TerrainLayerBuilder::Background(kHostOrder, 4, 4, 16, 16).Cell(1, 0, 0, 0, 0, CellColor{1, 2, 3, 4}).Trim(2).Build(),
         "ends inside record 0 of 1"},
        {"TileCountHuge", Kind::kTile, TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 16, 16).Count(0xFFFFFFFF).Build(),
         "ends inside record 0 of"},
        {"TileWidthZero", Kind::kTile, TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 0, 16).Build(), "tile size of 0 x 16"},
        {"TileHeightZero", Kind::kTile, TerrainLayerBuilder::Tiles(kForeignOrder, 4, 4, 16, 0).Build(), "tile size of 16 x 0"},
        {"TypeCellsCut", Kind::kType, TerrainLayerBuilder::Types(kHostOrder, 4, 4, 16, 16).Trim(1).Build(),
         "too few for its 16 cells"},
        {"TypeCountHuge", Kind::kType, TerrainLayerBuilder::Types(kForeignOrder, 4, 4, 16, 16).Count(0x7FFFFFFF).Build(),
         "too few for its"},
        {"TypeWidthZero", Kind::kType, TerrainLayerBuilder::Types(kHostOrder, 4, 4, 0, 16).Build(), "cell size of 0 x 16"},
    };
}

TEST_F(TerrainFixture, RecordsThatEndEarlyAreRefused)
{
    for (const ShortRecord& record : ShortRecords())
    {
        SCOPED_TRACE(record.name);
        // A fresh capture for each record, so a message logged for an earlier one cannot satisfy
        // the checks.
        LogCapture log;
        // Both start as true, the failing value, so the checks pass only if the case below has
        // really set them.
        bool loaded = true, initialized = true;
        switch (record.kind)
        {
        case Kind::kBackground:
        {
            BackgroundLayer layer;
            // The layer first gets a valid grid; otherwise finding it uninitialized after the
            // refused load would prove nothing.
            ASSERT_TRUE(layer.InitializeLayer(4, 4, 16, 16, 30000));
            // The temporary resource lives until the end of this full expression, so the raw
            // pointer stays valid throughout the call.
            loaded = layer.InitializeLayerFromResource(LayerResource(1, record.data).get(), 30000);
            initialized = layer.initialized != 0;
            break;
        }
        case Kind::kTile:
        {
            TileLayer layer;
            ASSERT_TRUE(layer.InitializeLayer(4, 4, 16, 16, 40000));
            loaded = layer.InitializeLayerFromResource(LayerResource(1, record.data).get(), 40000);
            initialized = layer.initialized != 0;
            break;
        }
        case Kind::kType:
        {
            TypeLayer layer;
            ASSERT_TRUE(layer.InitializeLayer(4, 4, 16, 16));
            loaded = layer.InitializeLayerFromResource(LayerResource(1, record.data).get());
            initialized = layer.initialized != 0;
            break;
        }
        }
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(initialized);
        EXPECT_TRUE(log.Contains(record.logged)) << log.Content();
        EXPECT_TRUE(log.Contains("Could not initialize the new layer."));
    }
}

TEST_F(TerrainFixture, MissingOrEmptyResourcesLeaveTheLayerAsItWas)
{
    TileLayer layer;
    // Unequal counts, 4 columns and 5 rows, let the last check tell that the old grid is still
    // there. Unlike a malformed record, a null or never created resource does not clear the layer.
    ASSERT_TRUE(layer.InitializeLayer(4, 5, 16, 16, 40000));
    LogCapture log;
    EXPECT_FALSE(layer.InitializeLayerFromResource(nullptr, 40000));
    // Default-constructed, with no CreateResource call, which is what the second log message
    // reports.
    MResource empty;
    EXPECT_FALSE(layer.InitializeLayerFromResource(&empty, 40000));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_TRUE(log.Contains("The resource was not initialized."));
    EXPECT_EQ(layer.initialized, 1u);
    EXPECT_EQ(layer.rows, 5u);
}

TEST_F(TerrainFixture, WrongTagsAreReadAllTheSame)
{
    // Two header words, at byte offsets 0 and 28, are overwritten while the cell stays intact, so
    // the lookup below must still give 40000 + 2.
    const std::vector<uint8_t> stored =
        TerrainLayerBuilder::Tiles(kHostOrder, 4, 4, 16, 16).Cell(2, 1, 1).PatchWord(0, 0x41424344).PatchWord(28, 0).Build();
    TileLayer layer;
    LogCapture log;
    ASSERT_TRUE(layer.InitializeLayerFromResource(LayerResource(1, stored).get(), 40000));
    EXPECT_EQ(layer.GetTileResourceID(1, 1), 40002u);
    // The mismatch is logged but does not fail the load.
    EXPECT_TRUE(log.Contains("tags are not as expected"));
}

} // namespace
