// The map record and the terrain layers' headers and cells as a big-endian
// machine stores them, written by hand from their documented layouts and
// read by the program's readers: every number comes out in host order, field
// by field, texts and the signed offset and colour bytes as stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AirBarrierLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayerManager.h"
#include "BossLayerManager.h"
#include "ContainerBuilder.h"
#include "ExtraLayerManager.h"
#include "GroundUnitLayerManager.h"
#include "StoredRecordCheck.h"
#include "MapBarrierLayerManager.h"
#include "MapManager.h"
#include "MFile.h"
#include "MResource.h"
#include "OpenedContainer.h"
#include "ParticleLayerManager.h"
#include "SavedGlobals.h"
#include "TerrainLayerRecord.h"
#include "TileLayerManager.h"
#include "TypeLayer.h"
#include "TypeLayerManager.h"
#include "WorldTables.h"

namespace {

using K = stored_record::Kind;
using Stored = stored_record::StoredRecord;

// The fields lie end to end: a 32-byte header, four 256-byte texts up to 1056, then 4, 12 and 13
// words, which end at 1056 + 29 * 4 = 1172. Changing one length means moving the fields after it.
Stored MapRecord()
{
    Stored r(1172, {STORED_RECORD_HEADER_AT(0, "BMAP", "\x01\x01\x01\x01"), {32, 256, K::Text, "name"},
                    {288, 256, K::Text, "description"}, {544, 256, K::Text, "location"}, {800, 256, K::Text, "author"},
                    {1056, 4, K::Word, "horizontal nodes, vertical nodes, triangle width, triangle height"},
                    {1072, 12, K::Word,
                     "bottom, middle, top, tile, extra, ground unit, air barrier, type, particle, boss, "
                     "ambient sound, map barrier layer IDs"}, {1120, 13, K::Word, "reserved"}});
    r.Text(32, "Isles").Text(288, "A map").Text(544, "Somewhere").Text(800, "Tests");
    return r;
}

TEST(MapByteOrder, TheMapRecordComesOutInHostOrder)
{
    SavedGlobals saved{MFile::currentEndianness};
    // The map manager binds the ten layer managers of its table; reading
    // maps touches none of them.
    BackgroundLayerManager background;
    TileLayerManager tiles;
    ExtraLayerManager extra;
    GroundUnitLayerManager groundUnits;
    AirBarrierLayerManager airBarriers;
    TypeLayerManager types;
    ParticleLayerManager particles;
    BossLayerManager bosses;
    AmbientSoundLayerManager ambientSounds;
    MapBarrierLayerManager mapBarriers;
    WorldTables tables;
    WorldRecords& r = tables.records;
    r.backgroundLayers = &background, r.tileLayers = &tiles, r.extraLayers = &extra;
    r.groundUnitLayers = &groundUnits, r.airBarrierLayers = &airBarriers, r.typeLayers = &types;
    r.particleLayers = &particles, r.bossLayers = &bosses, r.ambientSoundLayers = &ambientSounds;
    r.mapBarrierLayers = &mapBarriers;
    // Declared after the managers and the table it points at, so it is destroyed before them.
    MapManager maps;
    // The table has to be lent, with the ten managers already in it, before Initialize, which
    // looks them up there.
    maps.tables = &tables;
    ASSERT_TRUE(maps.Initialize());

    const Stored map = MapRecord();
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(stored_record::TagWord("BMAP"), 1000, map.Bytes(), "byte order");
    OpenedContainer container;
    ASSERT_TRUE(container.Open(builder, "Maps.orvx"));
    ASSERT_TRUE(maps.ReadMapResources(container.File(), nullptr));
    // Compares the record held under 1000 with the values written above, so the check covers the
    // whole path from file to manager.
    stored_record::ExpectHeld(maps, 1000, map);
}

// The header of the background and tile layers: a grid of 0x105 by 0x203
// cells and two cell records.
Stored GridHeader(const char* type, const char* sectionTag)
{
    // Nine words from 32 end at 68, five reserved ones at 88 and the two tags at 96, where the
    // first cell begins.
    Stored r(96, {STORED_RECORD_HEADER_AT(0, type, "\x01\x01\x01\x01"),
                  {32, 9, K::Word,
                   "columns, rows, cellWidth, cellHeight, recordCount, firstColumn, lastColumn, firstRow, "
                   "lastRow"}, {68, 5, K::Word, "reserved"}, {88, 2, K::Word, "sectionTag, dataTag"}});
    // The grid's sizes have two different nonzero bytes each, so a wrong order cannot go
    // unnoticed: 0x00000105 would come out as 0x05010000.
    r.Word(32, 0x105).Word(36, 0x203).Word(48, 2);
    r.Word(88, stored_record::TagWord(sectionTag)).Word(92, stored_record::TagWord("DATA"));
    return r;
}

// One cell without colour (an image 5 above the base, offsets -2 and 3 eighths)
// and one with colour (no image) on the grid's far corner.
std::vector<uint8_t> Cells()
{
    // Eight bytes for the plain cell and twelve for the coloured one, whose four colour bytes
    // follow its offsets.
    BigEndianRecordBuilder cells(8 + 12);
    const int8_t offsets[2] = {-2, 3};
    cells.U16(0, 5).U16(2, 0x104).U16(4, 0x201).Bytes(6, offsets, 2);
    const uint8_t colour[4] = {10, 20, 30, 40};
    // Bit 15 announces the colour bytes, and the other 15 bits all set mean no image, so the
    // stored number is 0xFFFF.
    cells.U16(8, 0x8000 | 0x7FFF).U16(10, 0x003).U16(12, 0x102).Bytes(14, offsets, 2).Bytes(16, colour, 4);
    return cells.Data();
}

// The two layer types differ in their tags and format but share the cell layout, so the same
// twenty bytes of cells are read under both headers.
TEST(MapByteOrder, BackgroundAndTileLayerHeadersAndCellsComeOutInHostOrder)
{
    const struct
    {
        const char* type;
        const char* sectionTag;
        TerrainLayerRecord::GridFormat format;
    } layers[] = {{"LYRB", "NODE", TerrainLayerRecord::kBackgroundFormat},
                  {"LYRT", "TILE", TerrainLayerRecord::kTileFormat}};
    for (const auto& layer : layers)
    {
        SCOPED_TRACE(layer.type);
        const Stored header = GridHeader(layer.type, layer.sectionTag);
        std::vector<uint8_t> bytes = header.Bytes();
        const std::vector<uint8_t> cells = Cells();
        // The cells must follow the 96-byte header without a gap, because reading starts at
        // exactly that offset below.
        bytes.insert(bytes.end(), cells.begin(), cells.end());

        TerrainLayerRecord::GridHeader read{};
        bool swap = false;
        ASSERT_TRUE(TerrainLayerRecord::ReadGridHeader(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                       layer.format, read, swap));
        // The reader is not told the order and has to find it from the record: it reports a swap
        // on a little-endian host and none on a big-endian one.
        EXPECT_EQ(swap, ResourceLayout::HostByteOrder() != ResourceLayout::kBigEndian);
        header.ExpectRead(&read, sizeof(read));

        // Passed on to ReadCell, which advances it by the length of the cell it read: 96, then 104
        // after the plain cell, then 116 after the coloured one. That last value is the end of the
        // bytes.
        uint32_t position = 96;
        TerrainLayerRecord::StoredCell plain{}, coloured{};
        // The base comes from the caller, so the stored 5 gives 30005 under the tile header too.
        TerrainLayerRecord::ReadCell(bytes.data(), position, swap, 30000, plain);
        TerrainLayerRecord::ReadCell(bytes.data(), position, swap, 30000, coloured);
        EXPECT_EQ(position, bytes.size());
        EXPECT_EQ(plain.resourceID, 30005u);
        EXPECT_EQ(plain.column, 0x104u);
        EXPECT_EQ(plain.row, 0x201u);
        // The offsets are signed single bytes, so -2 must not come out as 254.
        EXPECT_EQ(plain.xOffset, -2);
        EXPECT_EQ(plain.yOffset, 3);
        EXPECT_EQ(coloured.resourceID, TerrainLayerRecord::kNone);
        EXPECT_EQ(coloured.column, 0x003u);
        EXPECT_EQ(coloured.row, 0x102u);
        EXPECT_EQ(coloured.color.red, 10);
        EXPECT_EQ(coloured.color.green, 20);
        EXPECT_EQ(coloured.color.blue, 30);
        EXPECT_EQ(coloured.color.alpha, 40);
    }
}

// A type layer of 3 by 2 cells, each cell's 16-bit flags distinct.
TEST(MapByteOrder, TypeLayerHeaderAndCellsComeOutInHostOrder)
{
    // Seven reserved words, against five in the grid header, put the tags at 96 and the first cell
    // at 104.
    Stored header(104, {STORED_RECORD_HEADER_AT(0, "LYRW", "\x01\x01\x01\x01"),
                        {32, 9, K::Word,
                         "columns, rows, cellWidth, cellHeight, cellCount, firstColumn, lastColumn, firstRow, "
                         "lastRow"}, {68, 7, K::Word, "reserved"}, {96, 2, K::Word, "sectionTag, dataTag"}});
    // The count at 48 is columns times rows, 3 * 2 = 6, and matches the twelve bytes of cells
    // appended below.
    header.Word(32, 3).Word(36, 2).Word(40, 64).Word(44, 64).Word(48, 6);
    header.Word(96, stored_record::TagWord("TYPE")).Word(100, stored_record::TagWord("DATA"));
    std::vector<uint8_t> bytes = header.Bytes();
    // None of these equals another one with its bytes swapped, so a cell read in the wrong order
    // cannot pass for its neighbour.
    const uint16_t flags[6] = {0x0102, 0x0204, 0x0001, 0x0108, 0x0110, 0x0120};
    BigEndianRecordBuilder cells(12);
    for (uint32_t i = 0; i < 6; ++i)
        cells.U16(2 * i, flags[i]);
    bytes.insert(bytes.end(), cells.Data().begin(), cells.Data().end());

    TerrainLayerRecord::TypeHeader read{};
    bool swap = false;
    ASSERT_TRUE(TerrainLayerRecord::ReadTypeHeader(bytes.data(), static_cast<uint32_t>(bytes.size()), read, swap));
    header.ExpectRead(&read, sizeof(read));

    // Above, the header was read on its own; here the layer takes the whole big-endian record and
    // has to convert the cells itself.
    MResource resource;
    ASSERT_TRUE(resource.CreateResource(stored_record::TagWord("LYRW"), 1000, "types",
                                        static_cast<uint32_t>(bytes.size()), bytes.data()));
    TypeLayer layer;
    ASSERT_TRUE(layer.InitializeLayerFromResource(&resource));
    // Cells are stored row by row: i = 4 is column 1 of row 1 and holds 0x0110.
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(layer.GetTileProperties(i % 3, i / 3), flags[i]) << "cell " << i;
}

} // namespace
