// The map manager and the layer managers on maps built here: reading map
// records, building a level's twelve layers (loading what is stored, making
// and storing what is not), the map's size and names, and the managers'
// storing and setting up of single layers.
#include "GameLevelRecords.h"
#include "TerrainFixture.h"

#include <cstring>
#include <memory>
#include <string>

#include "AirBarrierLayerManager.h"
#include "AirBarrierManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayer.h"
#include "BackgroundLayerManager.h"
#include "BossLayerManager.h"
#include "ContainerBuilder.h"
#include "ExtraLayerManager.h"
#include "GroundUnitLayerManager.h"
#include "GroundUnitManager.h"
#include "LogCapture.h"
#include "MResourceIDTranslator.h"
#include "MapBarrierLayerManager.h"
#include "MapManager.h"
#include "MapRecord.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "ParticleLayerManager.h"
#include "PlacementLayer.h"
#include "ResourceListManager.h"
#include "TileLayer.h"
#include "TileLayerManager.h"
#include "TypeLayer.h"
#include "TypeLayerManager.h"
#include "VideoTimer.h"

namespace {

// Gives a map record as a file holds it. `n` is the map's index, from which the layer IDs follow:
// map 0 gets 110000 for its map barrier layer. The sizes `h`, `v`, `w` and `t` are horizontal and
// vertical nodes, then triangle width and height.
std::vector<uint8_t> MapBytes(uint32_t n, const char* name, uint32_t h, uint32_t v, uint32_t w, uint32_t t,
                              int order = ResourceLayout::kBigEndian)
{
    const MapRecord::MapPropertiesResource record =
        MapRecord::Make(n, name, "A map", "Somewhere", "Tests", h, v, w, t);
    std::vector<uint8_t> bytes(sizeof record);
    MapRecord::Store(record, order, bytes.data());
    return bytes;
}

std::vector<uint8_t> EmptyPlacementBytes(const PlacementLayerRecord::Format& format, int order)
{
    // WriteEmpty returns a resource the caller must free, so the unique_ptr holds it while its
    // bytes are copied out.
    std::unique_ptr<MResource> resource(PlacementLayerRecord::WriteEmpty(format, 1, "Layer", order));
    return Bytes(resource.get());
}

// A map manager, the ten layer managers it works with and one layer object of each of a map's
// twelve kinds. SetUp connects them through `tables`; a test then usually calls Read with a
// container it built and has `maps` fill the layers.
class MapManagerTest : public TerrainFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before anything made here and, in TearDown, taken down after
        // it.
        TerrainFixture::SetUp();
        background = std::make_unique<BackgroundLayerManager>();
        tiles = std::make_unique<TileLayerManager>();
        extra = std::make_unique<ExtraLayerManager>();
        groundUnits = std::make_unique<GroundUnitLayerManager>();
        airBarriers = std::make_unique<AirBarrierLayerManager>();
        types = std::make_unique<TypeLayerManager>();
        particles = std::make_unique<ParticleLayerManager>();
        bosses = std::make_unique<BossLayerManager>();
        ambientSounds = std::make_unique<AmbientSoundLayerManager>();
        mapBarriers = std::make_unique<MapBarrierLayerManager>();
        maps = std::make_unique<MapManager>();
        tables.records.groundUnits = &groundUnitKinds;
        tables.records.airBarriers = &airBarrierKinds;
        // Writes the table's address into the four layers that look things up in it. The loop runs
        // over the addresses of their `tables` pointers, so a further layer needs just one more
        // entry.
        for (const WorldTables** lent :
             {&groundUnitLayer.tables, &airBarrierLayer.tables, &mapBarrierLayer.tables, &particleLayer.tables})
            *lent = &tables;
        for (const VideoTimer** lentClock :
             {&extraLayer.videoTimer, &particleLayer.videoTimer, &ambientSoundLayer.videoTimer})
            *lentClock = &clock;
        // The map manager finds the test's layer managers through the table.
        WorldRecords& r = tables.records;
        // Plain pointers to managers the fixture owns: the table does not keep them alive.
        r.backgroundLayers = background.get();
        r.tileLayers = tiles.get();
        r.extraLayers = extra.get();
        r.groundUnitLayers = groundUnits.get();
        r.airBarrierLayers = airBarriers.get();
        r.typeLayers = types.get();
        r.particleLayers = particles.get();
        r.bossLayers = bosses.get();
        r.ambientSoundLayers = ambientSounds.get();
        r.mapBarrierLayers = mapBarriers.get();
        // Must come after the table is filled, since Initialize takes the managers from it and
        // fails if one is missing.
        maps->tables = &tables;
        ASSERT_TRUE(maps->Initialize());
        // The layer managers are set up after the map manager has bound them: binding needs their
        // addresses, not their initialized state.
        for (LayerResourceManager* manager : Managers())
            ASSERT_TRUE(manager->Initialize());
    }
    void TearDown() override
    {
        // The map manager goes first because it is bound to the layer managers destroyed after it.
        maps.reset();
        background.reset();
        tiles.reset();
        extra.reset();
        groundUnits.reset();
        airBarriers.reset();
        types.reset();
        particles.reset();
        bosses.reset();
        ambientSounds.reset();
        mapBarriers.reset();
        TerrainFixture::TearDown();
    }

    std::vector<LayerResourceManager*> Managers()
    {
        return {background.get(), tiles.get(),     extra.get(),     groundUnits.get(),   airBarriers.get(),
                types.get(),      particles.get(), bosses.get(),    ambientSounds.get(), mapBarriers.get()};
    }

    // Reads the maps (and layers) of a container into the managers.
    void Read(const ContainerBuilder& builder)
    {
        // The container is local, so what the managers hold has to outlast the opened file. A
        // failed ASSERT in this helper leaves Read but not the calling test.
        OpenedContainer container;
        ASSERT_TRUE(container.Open(builder, "Maps.orvx"));
        ASSERT_TRUE(maps->ReadMapResources(container.File(), nullptr));
        // The layers come from the same file as the maps. A container with no layer records is
        // fine: the reads succeed and the managers stay empty.
        for (LayerResourceManager* manager : Managers())
            ASSERT_TRUE(manager->ReadLayerResources(container.File(), nullptr));
    }

    // The order is that of the map record's layer IDs, three meshes first and the map barriers
    // last. The layers are lent, so `maps` fills the fixture's own objects.
    MapLayers Layers()
    {
        return {&bottom, &middle, &top, &tile, &extraLayer, &groundUnitLayer, &airBarrierLayer, &typeLayer,
                &particleLayer, &bossLayer, &ambientSoundLayer, &mapBarrierLayer};
    }
    std::vector<uint32_t> Flags() const
    {
        // In the same order as Layers(), so that a layer kind from MapRecord, such as
        // kMiddleLayer, can index the result.
        return {bottom.initialized,          middle.initialized,          top.initialized,
                tile.initialized,            extraLayer.initialized,      groundUnitLayer.initialized,
                airBarrierLayer.initialized, typeLayer.initialized,       particleLayer.initialized,
                bossLayer.initialized,       ambientSoundLayer.initialized, mapBarrierLayer.initialized};
    }

    std::unique_ptr<BackgroundLayerManager> background;
    std::unique_ptr<TileLayerManager> tiles;
    std::unique_ptr<ExtraLayerManager> extra;
    std::unique_ptr<GroundUnitLayerManager> groundUnits;
    std::unique_ptr<AirBarrierLayerManager> airBarriers;
    std::unique_ptr<TypeLayerManager> types;
    std::unique_ptr<ParticleLayerManager> particles;
    std::unique_ptr<BossLayerManager> bosses;
    std::unique_ptr<AmbientSoundLayerManager> ambientSounds;
    std::unique_ptr<MapBarrierLayerManager> mapBarriers;
    std::unique_ptr<MapManager> maps;

    BackgroundLayer bottom, middle, top;
    TileLayer tile;
    TypeLayer typeLayer;
    ExtraLayer extraLayer;
    GroundUnitLayer groundUnitLayer;
    AirBarrierLayer airBarrierLayer;
    ParticleLayer particleLayer;
    BossLayer bossLayer;
    AmbientSoundLayer ambientSoundLayer;
    MapBarrierLayer mapBarrierLayer;
    // The table the placement layers find their kinds' managers in (empty).
    GroundUnitManager groundUnitKinds;
    AirBarrierManager airBarrierKinds;
    // A copy, so the pointers SetUp writes into it stay within this fixture and do not reach the
    // shared empty table.
    WorldTables tables = *EmptyRecordTables();
    // The clock the layers that reseed or move by it are lent.
    VideoTimer clock;
};

// Each record is spoiled in one way and stored under its own number. The case's label doubles as
// the map's name, so the names read back show which record survived.
TEST_F(MapManagerTest, ReadingKeepsSoundAndOlderMapsAndDeletesBrokenOnes)
{
    const struct
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(std::vector<uint8_t>&);
        bool kept;
    } cases[] = {
        {"sound", [](std::vector<uint8_t>&) {}, true},
        {"wrong tag", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, false},
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }, false},
        {"one byte long", [](std::vector<uint8_t>& b) { b.push_back(0); }, false},
        {"older version", [](std::vector<uint8_t>& b) { b[11] = 0x00; }, true}, // 0x01010100
    };
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    for (uint32_t n = 0; n < std::size(cases); ++n)
    {
        std::vector<uint8_t> bytes = MapBytes(n, cases[n].what, 4, 4, 256, 256);
        cases[n].spoil(bytes);
        // The case's position gives the ID, so case 4 is map 1004 and has index 4.
        builder.Add(MapRecord::kType, 1000 + n, bytes);
    }
    Read(builder);
    uint32_t count = 0;
    EXPECT_TRUE(maps->StatusBackgroundMapsExist(&count));
    // The sound and the older record remain; the wrong tag and both wrong lengths are gone.
    EXPECT_EQ(count, 2u);
    for (uint32_t n = 0; n < std::size(cases); ++n)
    {
        EXPECT_EQ(maps->BackgroundMapExists(int32_t(n)), cases[n].kept) << cases[n].what;
        // A deleted map gives an empty name, not an error, so an empty name alone does not tell a
        // missing map from an unnamed one.
        EXPECT_STREQ(maps->GetMapName(int32_t(n)).Data(), cases[n].kept ? cases[n].what : "") << cases[n].what;
    }
    EXPECT_STREQ(maps->GetMapAuthor(0).Data(), "Tests");
    EXPECT_STREQ(maps->GetMapLocation(0).Data(), "Somewhere");
    // A name filling its whole field without an ending zero gives its first 255 characters.
    auto* unended = reinterpret_cast<MapRecord::MapPropertiesResource*>(
        maps->GetResourceFromResourceID(1000)->GetResourceDataPointer());
    // Fills all 256 bytes, which leaves no ending zero. The getter has to bound its read by the
    // field, or it would run on into the description.
    std::memset(unended->name, 'A', sizeof unended->name);
    EXPECT_EQ(std::string(maps->GetMapName(0).Data()), std::string(255, 'A'));
    // The numbers arrive in the host's order from the big-endian file.
    const MResource* first = maps->GetResourceFromResourceID(1000);
    ASSERT_NE(first, nullptr);
    const auto* record = reinterpret_cast<const MapRecord::MapPropertiesResource*>(first->GetResourceDataPointer());
    // In the file these bytes are 00 00 00 04; unconverted on a little-endian host they would read
    // as 0x04000000.
    EXPECT_EQ(record->horizontalNodes, 4u);
    EXPECT_EQ(record->layerIDs[MapRecord::kMapBarrierLayer], 110000u);

    int32_t index = -1;
    // Without a place for the answer the call fails, even for a map that is there.
    EXPECT_FALSE(maps->GetLayerIndexFromResourceID(1000, nullptr));
    EXPECT_TRUE(maps->GetLayerIndexFromResourceID(1004, &index));
    EXPECT_EQ(index, 4);
    // 1001 lies in the range of map IDs, but its record was deleted: an index is given for stored
    // maps, not just for a number that fits.
    EXPECT_FALSE(maps->GetLayerIndexFromResourceID(1001, &index));
}

// The maps read are the ones a level can name: map indexes 0 to 99, IDs 1000
// to 1099; a record beyond them is not read.
TEST_F(MapManagerTest, TheMapsReadAreThoseALevelCanName)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(MapRecord::kType, 1099, MapBytes(0, "last", 4, 4, 256, 256));
    builder.Add(MapRecord::kType, 1100, MapBytes(1, "beyond", 4, 4, 256, 256));
    Read(builder);
    EXPECT_TRUE(maps->ResourceExists(1099));
    EXPECT_FALSE(maps->ResourceExists(1100));
    EXPECT_TRUE(maps->BackgroundMapExists(99));
    // Both ends count: 1099 - 1000 + 1 = 100 maps.
    EXPECT_EQ(MapRecord::kLastMapID - MapRecord::kFirstMapID + 1, MapRecord::kMaximumMaps);
    // Two headers state this limit separately; the check fails when one is changed without the
    // other.
    EXPECT_EQ(GameLevelLayout::kLastMapID, MapRecord::kLastMapID);
}

TEST_F(MapManagerTest, AMapWithoutLayersGetsAllTwelveMadeAtNestedSizesAndStored)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(MapRecord::kType, 1003, MapBytes(3, "Bare", 4, 4, 256, 256));
    Read(builder);
    // Spoiled layer IDs are rewritten from the map's index.
    auto* record = reinterpret_cast<MapRecord::MapPropertiesResource*>(
        maps->GetResourceFromResourceID(1003)->GetResourceDataPointer());
    // Zeroed in the stored record itself, so the IDs seen afterwards can come only from the map's
    // index.
    std::memset(record->layerIDs, 0, sizeof record->layerIDs);

    LogCapture log;
    // The managers hold no layers, so the twelve are made from the map's sizes, put into the
    // fixture's layers and stored.
    ASSERT_TRUE(maps->ExtractMapProperties(3, Layers()));
    for (uint32_t flag : Flags())
        EXPECT_EQ(flag, 1u);
    // The finer grids cover one area. Five gaps of 128 across the middle mesh, ten of 64 across
    // the top one and ten tiles of 64 are each 640 wide; six gaps of 128, twelve of 64 and twelve
    // tiles are 768 high.
    EXPECT_EQ(bottom.horizontalNodes, 4u);
    EXPECT_EQ(middle.horizontalNodes, 6u);
    EXPECT_EQ(middle.verticalNodes, 7u);
    EXPECT_EQ(middle.triangleWidth, 128.0);
    EXPECT_EQ(top.horizontalNodes, 11u);
    EXPECT_EQ(top.verticalNodes, 13u);
    EXPECT_EQ(top.triangleHeight, 64.0);
    EXPECT_EQ(tile.columns, 10u);
    EXPECT_EQ(tile.rows, 12u);
    EXPECT_EQ(tile.tileWidth, 64.0);
    EXPECT_EQ(tile.spriteBase, 40000u);
    EXPECT_EQ(typeLayer.columns, 10u);
    EXPECT_EQ(typeLayer.rows, 12u);
    EXPECT_TRUE(log.Contains("Tile layer created, now trying to store in layer manager."));
    // `record` still points at the stored map, so this reads what the call wrote back: the tile
    // layer, for one, is 40000 + 3 = 40003.
    for (uint32_t kind = 0; kind < MapRecord::kLayerKinds; ++kind)
        EXPECT_EQ(record->layerIDs[kind], MapRecord::kLayerBases[kind] + 3) << kind;

    // Every kind is now stored under base + 3, the particle and boss layers
    // under one number in two managers.
    const uint32_t stored[] = {10003, 20003, 30003};
    for (uint32_t id : stored)
        EXPECT_TRUE(background->ResourceExists(id)) << id;
    EXPECT_TRUE(tiles->ResourceExists(40003));
    EXPECT_TRUE(types->ResourceExists(80003));
    EXPECT_TRUE(particles->ResourceExists(90003));
    EXPECT_TRUE(bosses->ResourceExists(90003));
    EXPECT_TRUE(mapBarriers->ResourceExists(110003));

    double width = 0, height = 0;
    // The size is worked out with the stored bottom layer, so this has to follow
    // ExtractMapProperties; before it the call fails.
    ASSERT_TRUE(maps->GetMapSize(3, &width, &height));
    // Equal to the tile grid's extent: 10 columns and 12 rows of 64 units.
    EXPECT_DOUBLE_EQ(width, 640.0);
    EXPECT_DOUBLE_EQ(height, 768.0);

    // The next level on the map loads what the first one made.
    LogCapture again;
    // The same layer objects are used again while already set up, so loading has to work on a
    // layer that is in use.
    ASSERT_TRUE(maps->ExtractMapProperties(3, Layers()));
    EXPECT_TRUE(again.Contains("Tile layer already exists."));
    EXPECT_TRUE(again.Contains("Boss layer already exists."));
    EXPECT_FALSE(again.Contains("created, now trying to store"));
    // Still one tile layer: the second pass stored no other copy.
    EXPECT_EQ(tiles->ResourceCount(), 1u);
}

TEST_F(MapManagerTest, ALayerThatCannotBeMadeFailsAloneAndTheLevelStillStarts)
{
    // Triangles of 16 units: the middle and top meshes would get 8 and 4,
    // below the smallest a mesh takes.
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(MapRecord::kType, 1000, MapBytes(0, "Fine", 6, 6, 16, 16));
    Read(builder);
    LogCapture log;
    // The answer is true although two layers failed. Success here means that the map was found, so
    // a caller who needs a certain layer must look at its `initialized` flag.
    ASSERT_TRUE(maps->ExtractMapProperties(0, Layers()));
    EXPECT_TRUE(log.Contains("Middle layer could not be created properly."));
    EXPECT_TRUE(log.Contains("Top layer could not be created properly."));
    EXPECT_TRUE(log.Contains("An error occurred creating the required layers."));
    const std::vector<uint32_t> flags = Flags();
    EXPECT_EQ(flags[MapRecord::kMiddleLayer], 0u);
    EXPECT_EQ(flags[MapRecord::kTopLayer], 0u);
    // The ten other kinds are set up even though kinds 1 and 2 failed before them: one failure
    // does not end the sequence.
    for (uint32_t kind = 0; kind < MapRecord::kLayerKinds; ++kind)
        if (kind != MapRecord::kMiddleLayer && kind != MapRecord::kTopLayer)
        {
            EXPECT_EQ(flags[kind], 1u) << kind;
        }
    // A layer that could not be made is not stored either, so no half-made mesh is left for a
    // later level to load.
    EXPECT_FALSE(background->ResourceExists(20000));

    auto* record = reinterpret_cast<MapRecord::MapPropertiesResource*>(
        maps->GetResourceFromResourceID(1000)->GetResourceDataPointer());
    // The inner step does report the failure that ExtractMapProperties passes over.
    EXPECT_FALSE(maps->CreateRequiredLayers(record, 0, Layers()));
}

TEST_F(MapManagerTest, AMissingMapTouchesNoLayerAndAnswersNothing)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(MapRecord::kType, 1000, MapBytes(0, "Only", 4, 4, 256, 256));
    Read(builder);
    LogCapture log;
    // The map is looked up before any layer is touched, which is why the flags below are still 0.
    EXPECT_FALSE(maps->ExtractMapProperties(5, Layers()));
    EXPECT_TRUE(log.Contains("The background map with layer index 5 does not exist."));
    for (uint32_t flag : Flags())
        EXPECT_EQ(flag, 0u);
    // An impossible width, so that any write by the failing call would show.
    double width = -1;
    EXPECT_FALSE(maps->GetMapSize(5, &width, nullptr));
    EXPECT_EQ(width, -1);
    // The map is there but its bottom layer is not stored yet.
    EXPECT_FALSE(maps->GetMapSize(0, &width, nullptr));
    EXPECT_TRUE(log.Contains("Could not get background layer resource ID 10000 was NULL."));
    EXPECT_STREQ(maps->GetMapDescription(5).Data(), "");
    // The first call removes the map, so the second finds nothing and says so.
    EXPECT_TRUE(maps->DeleteMapResource(0));
    EXPECT_FALSE(maps->DeleteMapResource(0));
}

TEST_F(MapManagerTest, InitializeAndReadRefuseTheWrongMoment)
{
    // Never initialized and without a table, so its read has to be refused before the null file
    // matters; the log shows that this was the reason.
    MapManager unready;
    LogCapture log;
    EXPECT_FALSE(unready.ReadMapResources(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("MapManager object is not initialized."));
    // A second Initialize is refused, not repeated. The managers made in SetUp are already
    // initialized.
    EXPECT_FALSE(maps->Initialize());
    EXPECT_TRUE(log.Contains("MapManager object is already initialized."));
    EXPECT_FALSE(tiles->Initialize());
    EXPECT_TRUE(log.Contains("TileLayerManager object is already initialized."));
    // Without the layer managers there is nothing to bind.
    MapManager lonely;
    // A copy of the fixture's table with one manager taken out, so `tables` itself stays whole.
    WorldTables missing = tables;
    missing.records.typeLayers = nullptr;
    lonely.tables = &missing;
    EXPECT_FALSE(lonely.Initialize());
    EXPECT_TRUE(log.Contains("Could not set up type layer manager singleton pointer."));
    // Nor without a table at all.
    MapManager untabled;
    // With no table the first lookup already fails, so the message names the background layers;
    // above, it named the one manager that was missing.
    EXPECT_FALSE(untabled.Initialize());
    EXPECT_TRUE(log.Contains("Could not set up background layer manager singleton pointer."));
}

// Storing builds the new resource first: a layer that cannot be written, or
// one not set up, leaves the stored layer as it was.
TEST_F(MapManagerTest, StoringReplacesTheStoredLayerOnlyWithOneThatWasMade)
{
    TileLayer first;
    ASSERT_TRUE(first.InitializeLayer(10, 12, 64, 64, 40000));
    ASSERT_TRUE(tiles->StoreTileLayer(&first, 2));
    // The bytes are copied out before the failing calls, so the later comparison does not depend
    // on the stored resource staying where it is.
    const std::vector<uint8_t> firstBytes = Bytes(tiles->GetResourceFromResourceID(40002));
    ASSERT_FALSE(firstBytes.empty());

    TileLayer unwritable;
    ASSERT_TRUE(unwritable.InitializeLayer(6, 6, 64, 64, 40000));
    // Dropping the cells after a good setup leaves a layer that still counts as initialized but
    // cannot be written. That gets past the first check and makes the building of the resource
    // fail.
    unwritable.tiles.reset();
    TileLayer unready;
    LogCapture log;
    EXPECT_FALSE(tiles->StoreTileLayer(&unwritable, 2));
    EXPECT_TRUE(log.Contains("Creating a new resource from the tile layer failed."));
    // This one is turned away earlier, before a resource is built, which the different message
    // shows.
    EXPECT_FALSE(tiles->StoreTileLayer(&unready, 2));
    EXPECT_TRUE(log.Contains("The tile layer provided is not initialized."));
    EXPECT_FALSE(tiles->StoreTileLayer(nullptr, 2));
    // After three refusals map 2 still has the first layer, byte for byte.
    EXPECT_EQ(Bytes(tiles->GetResourceFromResourceID(40002)), firstBytes);

    TileLayer second;
    ASSERT_TRUE(second.InitializeLayer(5, 5, 64, 64, 40000));
    // A layer that can be written replaces the one under 40002: the count stays 1, and loading
    // gives 5 columns instead of 10.
    ASSERT_TRUE(tiles->StoreTileLayer(&second, 2));
    EXPECT_EQ(tiles->ResourceCount(), 1u);
    TileLayer loaded;
    ASSERT_TRUE(tiles->InitializeTileLayer(&loaded, 2));
    EXPECT_EQ(loaded.columns, 5u);
}

TEST_F(MapManagerTest, SettingUpFromAMissingLayerLeavesTheLayerAsItWas)
{
    TileLayer layer;
    ASSERT_TRUE(layer.InitializeLayer(7, 7, 64, 64, 40000));
    LogCapture log;
    // Map 3 means 40000 + 3 = 40003, which is not stored. The lookup has to come before the layer
    // is cleared, or the 7 columns would be lost.
    EXPECT_FALSE(tiles->InitializeTileLayer(&layer, 3));
    EXPECT_TRUE(log.Contains("The tile layer with resource ID 40003 does not exist."));
    EXPECT_EQ(layer.columns, 7u);
    EXPECT_EQ(layer.initialized, 1u);
    EXPECT_FALSE(tiles->InitializeTileLayer(nullptr, 3));
}

// The layer type chooses the hundred numbers and the map's index is added, so a middle mesh for
// map 4 becomes 20004. An unknown type, 5 here, falls back to the bottom layers' numbers with a
// description of its own.
TEST_F(MapManagerTest, BackgroundLayerNumbersAndDescriptionsFollowTheLayerType)
{
    const struct
    {
        uint32_t type, map, id;
        const char* description;
    } cases[] = {
        {BackgroundLayer::kBottomLayer, 4, 10004, "Bottom layer: Index 4"},
        {BackgroundLayer::kMiddleLayer, 4, 20004, "Middile layer: Index 4"},
        {BackgroundLayer::kTopLayer, 4, 30004, "Top layer: Index 4"},
        {5, 7, 10007, "Background: Index level 7"},
    };
    // One mesh is stored under each number, since the numbers and descriptions depend on type and
    // map and not on the mesh.
    BackgroundLayer mesh;
    ASSERT_TRUE(mesh.InitializeLayer(4, 4, 64, 64, 30000));
    for (const auto& c : cases)
    {
        EXPECT_EQ(BackgroundLayerManager::ComputeBackgroundLayerResourceID(c.type, c.map), c.id);
        ASSERT_TRUE(background->StoreBackgroundLayer(&mesh, c.type, c.map)) << c.id;
        const MResource* stored = background->GetResourceFromResourceID(c.id);
        ASSERT_NE(stored, nullptr) << c.id;
        EXPECT_STREQ(stored->GetResourceDescription().Data(), c.description);
        // Asks with type and map instead of the ID, so the lookup has to arrive at the same number
        // as the storing did.
        EXPECT_TRUE(background->BackgroundLayerExists(c.type, c.map));
    }
}

// The nine kinds a map has one layer of number map N's layer from their
// own first ID, without a manager; each manager reads and looks up its
// layers from that number.
TEST_F(MapManagerTest, EachKindNumbersMapNsLayerFromItsFirstID)
{
    const struct
    {
        const char* kind;
        // A plain function pointer takes these because they are static, so numbering a layer needs
        // no manager object.
        uint32_t (*compute)(uint32_t);
        const LayerResourceManager* manager;
        uint32_t firstID;
    } kinds[] = {
        {"tile", &TileLayerManager::ComputeTileLayerResourceID, tiles.get(), 40000},
        {"extra", &ExtraLayerManager::ComputeExtraLayerResourceID, extra.get(), 50000},
        {"ground unit", &GroundUnitLayerManager::ComputeGroundUnitLayerResourceID, groundUnits.get(), 60000},
        {"air barrier", &AirBarrierLayerManager::ComputeAirBarrierLayerResourceID, airBarriers.get(), 70000},
        {"type", &TypeLayerManager::ComputeTypeLayerResourceID, types.get(), 80000},
        {"particle", &ParticleLayerManager::ComputeParticleLayerResourceID, particles.get(), 90000},
        {"boss", &BossLayerManager::ComputeBossLayerResourceID, bosses.get(), 90000},
        {"ambient sound", &AmbientSoundLayerManager::ComputeAmbientSoundLayerResourceID, ambientSounds.get(),
         100000},
        {"map barrier", &MapBarrierLayerManager::ComputeMapBarrierLayerResourceID, mapBarriers.get(), 110000},
    };
    for (const auto& k : kinds)
    {
        // Both ends of the map range and two values between: for map 99 a tile layer is 40099.
        for (uint32_t map : {0u, 1u, 37u, 99u})
            EXPECT_EQ(k.compute(map), k.firstID + map) << k.kind << " layer of map " << map;
        EXPECT_EQ(k.manager->Kind().firstID, k.compute(0)) << k.kind;
        EXPECT_EQ(k.manager->Kind().readFirstID, k.compute(0)) << k.kind;
        // The reading range is given up to the number of map 100, 40100 for tiles, one past the
        // last map's 40099.
        EXPECT_EQ(k.manager->Kind().readLastID, k.compute(100)) << k.kind;
    }
}

// Both records go into one container under 90002, and each manager has to pick its own by type.
// Taking a layer by its number alone would mix the two kinds up.
TEST_F(MapManagerTest, ParticleAndBossLayersShareANumberInTwoManagers)
{
    const int order = ResourceLayout::kBigEndian;
    ContainerBuilder builder(order);
    builder.Add(ParticleLayerRecord::kType, 90002, ParticleLayerRecord::Write({}, order));
    builder.Add(PlacementLayerRecord::kBoss.type, 90002, EmptyPlacementBytes(PlacementLayerRecord::kBoss, order));
    OpenedContainer container;
    ASSERT_TRUE(container.Open(builder, "Layers.orvx"));
    ASSERT_TRUE(particles->ReadParticleLayerResources(container.File(), nullptr));
    ASSERT_TRUE(bosses->ReadBossLayerResources(container.File(), nullptr));
    EXPECT_EQ(particles->ResourceCount(), 1u);
    EXPECT_EQ(bosses->ResourceCount(), 1u);
    // Map 2 gives 90002 in both managers; each sets up its own kind of layer from it.
    EXPECT_TRUE(particles->InitializeParticleLayer(&particleLayer, 2));
    EXPECT_TRUE(bosses->InitializeBossLayer(&bossLayer, 2));
}

TEST_F(MapManagerTest, AManagerHoldsAtMostAHundredLayers)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    // 40000 to 40100 makes 101 records, one more than a manager holds.
    for (uint32_t id = 40000; id <= 40100; ++id)
        builder.Add(TerrainLayerRecord::kTileType, id, {1, 2, 3, 4});
    OpenedContainer container;
    ASSERT_TRUE(container.Open(builder, "Tiles.orvx"));
    ASSERT_TRUE(tiles->ReadTileLayerResources(container.File(), nullptr));
    // The four-byte contents are no valid tile layers but are held all the same: reading a
    // container does not check them. The layer itself refuses them later, when it is set up.
    EXPECT_EQ(tiles->ResourceCount(), 100u);
    EXPECT_FALSE(tiles->ResourceExists(40100));
    // A stored record the layer refuses leaves the layer unset.
    TileLayer layer;
    EXPECT_FALSE(tiles->InitializeTileLayer(&layer, 0));
    EXPECT_EQ(layer.initialized, 0u);
}

// The placement layers hold no placements yet, but check what they are given.
TEST(PlacementLayerRecord, TheReaderChecksHeaderLengthAndCount)
{
    using namespace PlacementLayerRecord;
    // `1 - host` below stands for the other byte order, which relies on the two order values being
    // 0 and 1.
    const int host = ResourceLayout::HostByteOrder();
    const auto empty = [](const Format& format, int order) { return EmptyPlacementBytes(format, order); };
    // Takes its bytes by value, so shortening them does not touch the caller's vector.
    const auto cut = [](std::vector<uint8_t> bytes, size_t length) {
        bytes.resize(length);
        return bytes;
    };
    // Puts a count at offset 32 in host order and then appends `extra` zero bytes, so that count
    // and length can be made to agree or not. Two ground units with 2 * 152 more bytes agree.
    const auto withCount = [&](const Format& format, uint32_t count, size_t extra) {
        std::vector<uint8_t> bytes = empty(format, host);
        std::memcpy(bytes.data() + 32, &count, 4);
        bytes.resize(bytes.size() + extra);
        return bytes;
    };
    // The count times the record size has to fit what follows the header. Three air barriers need
    // 432 bytes where 288 are there. For 0xFFFFFFFF map barriers the product wraps in 32 bits, so
    // 564 plus it comes to 416, less than the 712 bytes given; a check done in 32 bits would let
    // that pass.
    const struct
    {
        const char* what;
        const Format* format;
        std::vector<uint8_t> bytes;
        bool swap;
        bool accepted;
        uint32_t count;
    } cases[] = {
        {"empty air barrier layer", &kAirBarrier, empty(kAirBarrier, host), false, true, 0},
        {"foreign ground unit layer", &kGroundUnit, empty(kGroundUnit, 1 - host), true, true, 0},
        {"two ground units", &kGroundUnit, withCount(kGroundUnit, 2, 2 * 152), false, true, 2},
        {"three counted, two there", &kAirBarrier, withCount(kAirBarrier, 3, 2 * 144), false, false, 0},
        {"a count that wraps", &kMapBarrier, withCount(kMapBarrier, 0xFFFFFFFFu, 148), false, false, 0},
        {"shorter than its header", &kAirBarrier, cut(empty(kAirBarrier, host), 100), false, false, 0},
        {"another type", &kGroundUnit, empty(kAirBarrier, host), false, false, 0},
        {"boss layer of its size", &kBoss, empty(kBoss, host), false, true, 0},
        {"boss layer too long", &kBoss, withCount(kBoss, 0, 1), false, false, 0},
        {"header only", &kMapBarrier, std::vector<uint8_t>(16, 0), false, false, 0},
    };
    for (const auto& c : cases)
    {
        // Not a count any case expects, so an accepted layer whose count was not written fails the
        // comparison.
        uint32_t count = 99;
        EXPECT_EQ(Check(*c.format, c.bytes.data(), uint32_t(c.bytes.size()), c.swap, &count), c.accepted) << c.what;
        if (c.accepted)
        {
            EXPECT_EQ(count, c.count) << c.what;
        }
    }
    // A layer that was never set up gives no resource, and a null resource sets up no layer.
    ExtraLayer layer;
    EXPECT_EQ(layer.GetExtraLayerResource(1, "Layer"), nullptr);
    EXPECT_FALSE(layer.InitializeLayerFromResource(nullptr));
}

TEST_F(MapManagerTest, ANewMapTakesTheNextIndexCutsItsTextsAndGetsItsLayersStored)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(MapRecord::kType, 1000, MapBytes(0, "First", 4, 4, 256, 256));
    Read(builder);
    MString name(std::string(300, 'n').c_str()), description("Plains"), location("North"), author("Tests");
    int32_t index = -1;
    // With no place for the new index the call must fail before it stores a map; the index 1 given
    // next shows that it did.
    EXPECT_FALSE(maps->StoreMapProperties(nullptr, name, description, location, author, 4, 4, 256, 256, Layers()));
    ASSERT_TRUE(maps->StoreMapProperties(&index, name, description, location, author, 4, 5, 256, 128, Layers()));
    // Map 0 is taken, so the new one gets 1 and with it the ID 1001 and layer IDs such as 40001.
    EXPECT_EQ(index, 1);
    // The caller's own string is shortened from 300 to 255 characters, which leaves room for the
    // ending zero in the 256-byte field.
    EXPECT_EQ(name.Length(), 255); // cut in place
    const auto* record = reinterpret_cast<const MapRecord::MapPropertiesResource*>(
        maps->GetResourceFromResourceID(1001)->GetResourceDataPointer());
    EXPECT_EQ(std::string(record->name), std::string(255, 'n'));
    EXPECT_STREQ(record->location, "North");
    EXPECT_EQ(record->verticalNodes, 5u);
    EXPECT_EQ(record->triangleHeight, 128u);
    EXPECT_EQ(record->layerIDs[MapRecord::kTileLayer], 40001u);
    // The layers are made and stored along with the map; no ExtractMapProperties call is needed
    // first.
    EXPECT_TRUE(tiles->ResourceExists(40001));
    EXPECT_TRUE(background->ResourceExists(30001));
    EXPECT_TRUE(mapBarriers->ResourceExists(110001));
}

TEST_F(MapManagerTest, NewTextsOverwriteOnlyTheStartOfTheirFields)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(MapRecord::kType, 1002, MapBytes(2, "A long old name", 4, 4, 256, 256));
    Read(builder);
    MString name("Dune"), description("Sand"), location("South"), author(std::string(260, 'a').c_str());
    // Map 5 is not stored: the call changes texts and does not make a map.
    EXPECT_FALSE(maps->StoreMapTextProperties(5, name, description, location, author));
    ASSERT_TRUE(maps->StoreMapTextProperties(2, name, description, location, author));
    const MResource* resource = maps->GetResourceFromResourceID(1002);
    // The resource's description follows the new name, so the two stay the same.
    EXPECT_EQ(resource->GetResourceDescription(), "Dune");
    const auto* record = reinterpret_cast<const MapRecord::MapPropertiesResource*>(resource->GetResourceDataPointer());
    EXPECT_STREQ(record->name, "Dune");
    // "Dune" and its ending zero cover the first five characters of "A long old name". Code that
    // compares or copies the whole field therefore still meets the old tail.
    EXPECT_STREQ(record->name + 5, "g old name"); // what followed the new text's end stays
    // 260 characters are cut to 255, as for a new map.
    EXPECT_EQ(std::string(record->author).size(), 255u);
    EXPECT_EQ(maps->GetMapLocation(2), "South");
}

TEST_F(MapManagerTest, MergingRenumbersTheTwelveLayersAndTheLevelListGetsTheMapsSheets)
{
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(MapRecord::kType, 1003, MapBytes(3, "Listed", 4, 4, 256, 256));
    Read(builder);
    // Has the twelve layers made and stored, so that listing the map's resources finds them.
    ASSERT_TRUE(maps->ExtractMapProperties(3, Layers()));

    MResourceIDTranslator translator;
    saved.Set(MResourceIDTranslator::resourceIDTranslator, &translator);
    // A translation belongs to a resource type, so each of the map's layer IDs is looked up under
    // its own layer's type. The boss and particle layers are both 90003, but the translation below
    // is given for the boss type alone.
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("LYRT"), 40003, 40007));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("LYRO"), 90003, 90008));
    // Renumbering works on a copy, so the stored map keeps its IDs and can be compared with the
    // copy afterwards.
    MResource copy;
    copy.Assign(maps->GetResourceFromResourceID(1003));
    maps->TranslateResourceIDs(&copy);
    const auto* merged = reinterpret_cast<const MapRecord::MapPropertiesResource*>(copy.GetResourceDataPointer());
    EXPECT_EQ(merged->layerIDs[MapRecord::kTileLayer], 40007u);
    EXPECT_EQ(merged->layerIDs[MapRecord::kBossLayer], 90008u);
    EXPECT_EQ(merged->layerIDs[MapRecord::kParticleLayer], 90003u); // another type: its own translations
    uint32_t found = 0;
    // The stored map is compared with the managers' own records and so finds itself.
    EXPECT_TRUE(maps->DoesResourceAlreadyExist(maps->GetResourceFromResourceID(1003), &found));
    EXPECT_EQ(found, 1003u);
    EXPECT_FALSE(maps->DoesResourceAlreadyExist(&copy, &found)) << "its layer IDs differ now";

    ResourceListManager lists;
    saved.Set(ResourceListManager::resourceListManager, &lists);
    maps->AddResourceListInfo(2, 1003);
    maps->AddResourceListInfo(2, 1050); // no such map
    ASSERT_GT(lists.Items().Count(), 0);
    // The map's own sheet comes after the entries its layers added, so it is the last item.
    const ResourceListItem* last = lists.Items().GetItem(lists.Items().Count() - 1);
    EXPECT_EQ(last->type, FourCharCode("SPRT"));
    // Sheet 60000 + 3 of type SPRT. The ground unit layer of this map has the same number, but
    // under another type.
    EXPECT_EQ(last->resourceID, 60003u);
    EXPECT_STREQ(last->fromText, "map");
    EXPECT_EQ(last->fromResourceID, 1003u);
}

} // namespace
