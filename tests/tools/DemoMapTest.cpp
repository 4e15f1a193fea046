// The demo scenario's first level on its map: the scenario comes in through
// the load screen's steps, the level's map builds its twelve layers (the
// scenario stores three of them; the other nine are made empty and stored),
// and the terrain draws under a view moved across the whole map. Three views
// are saved as PNGs in the working folder (demo-map-start.png,
// demo-map-middle.png, demo-map-end.png).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AirBarrierLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayer.h"
#include "BackgroundLayerManager.h"
#include "BossLayer.h"
#include "BossLayerManager.h"
#include "ExtraLayerManager.h"
#include "GLCanvas.h"
#include "GameCheckManager.h"
#include "GameGlobals.h"
#include "GameLevelManager.h"
#include "General.h"
#include "GroundUnitLayerManager.h"
#include "MFile.h"
#include "MapBarrierLayerManager.h"
#include "MapManager.h"
#include "ParticleLayerManager.h"
#include "PlacementLayer.h"
#include "PlatformFolders.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SpriteManager.h"
#include "TileLayer.h"
#include "TileLayerManager.h"
#include "TypeLayer.h"
#include "TypeLayerManager.h"
#include "UserInfo.h"
#include "World.h"
#include "WorldTables.h"

namespace {

template <class Manager>
void Ready(Manager& manager, int32_t flag)
{
    if (flag == 0)
    {
        ASSERT_TRUE(manager.Initialize());
    }
}

// The share of a view's pixels that nothing was drawn on.
double UncoveredShare(const std::vector<uint8_t>& pixels)
{
    int black = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        black += pixels[i] + pixels[i + 1] + pixels[i + 2] == 0;
    return double(black) / double(pixels.size() / 4);
}

struct Average
{
    double red = 0, green = 0, blue = 0;
};

Average AverageOf(const std::vector<uint8_t>& pixels)
{
    Average a;
    const double n = double(pixels.size() / 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        a.red += pixels[i] / n;
        a.green += pixels[i + 1] / n;
        a.blue += pixels[i + 2] / n;
    }
    return a;
}

class DemoMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context";
        ASSERT_TRUE(std::filesystem::is_directory("Orvex Saltra Data")) << "the build makes the data folder";
        ASSERT_TRUE(gameCheckManager.Initialize(General::general, UserInfo::userInfo));
        Ready(spriteManager, spriteManager.initialized);
        Ready(soundEffectManager, soundEffectManager.managerInitialized);
        Ready(soundCategoryManager, soundCategoryManager.managerInitialized);
        // The level manager reads the enemies' records through the world's table,
        // and so do the test world's placement layers their kinds, as the
        // start-up lends it the program's.
        if (gameLevelManager.managerInitialized == 0)
            InstallScenarioRecords(worldTables);
        own = std::make_unique<World>(worldTables);
        for (const WorldTables** lent : {&own->layers.groundUnitLayer.tables, &own->layers.airBarrierLayer.tables,
                                         &own->layers.mapBarrierLayer.tables, &own->layers.particleLayer.tables})
            *lent = &worldTables;
        Ready(gameLevelManager, gameLevelManager.managerInitialized);
        Ready(mapManager, mapManager.managerInitialized);
        Ready(backgroundLayerManager, backgroundLayerManager.managerInitialized);
        Ready(tileLayerManager, tileLayerManager.managerInitialized);
        Ready(extraLayerManager, extraLayerManager.managerInitialized);
        Ready(groundUnitLayerManager, groundUnitLayerManager.managerInitialized);
        Ready(airBarrierLayerManager, airBarrierLayerManager.managerInitialized);
        Ready(typeLayerManager, typeLayerManager.managerInitialized);
        Ready(particleLayerManager, particleLayerManager.managerInitialized);
        Ready(bossLayerManager, bossLayerManager.managerInitialized);
        Ready(ambientSoundLayerManager, ambientSoundLayerManager.managerInitialized);
        Ready(mapBarrierLayerManager, mapBarrierLayerManager.managerInitialized);

        platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
        ASSERT_TRUE(FindAllScenarios());
        ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
        for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
            ReadScenarioItem(*own, step);
        ASSERT_TRUE(EndScenarioLoad());
        platform::SetApplicationFolderOverride("");
        MFile::currentEndianness = MFile::hostEndianness;
        loaded = true;
    }
    void TearDown() override
    {
        if (loaded)
            DestroyScenarioData(*own);
        own.reset();
    }

    bool loaded = false;
    // The world the scenario is loaded into and the map built in: the test's own.
    std::unique_ptr<World> own;
};

TEST_F(DemoMap, LevelOneBuildsItsTwelveLayersAndDrawsAcrossTheWholeMap)
{
    // The scenario stores each map's bottom mesh, tiles and types, and for
    // the first two maps their decorations, particle and ambient sound emitters.
    EXPECT_EQ(mapManager.ResourceCount(), 3u);
    EXPECT_EQ(backgroundLayerManager.ResourceCount(), 3u);
    EXPECT_EQ(tileLayerManager.ResourceCount(), 3u);
    EXPECT_EQ(typeLayerManager.ResourceCount(), 3u);
    EXPECT_EQ(extraLayerManager.ResourceCount(), 2u);
    EXPECT_EQ(particleLayerManager.ResourceCount(), 2u);
    EXPECT_EQ(ambientSoundLayerManager.ResourceCount(), 2u);

    const GameLevelPropertiesResource* level = gameLevelManager.GetGameLevel(0);
    ASSERT_NE(level, nullptr);
    const int32_t map = static_cast<int32_t>(level->mapIndex);
    ASSERT_EQ(map, 0);
    EXPECT_STREQ(mapManager.GetMapName(map).Data(), "Coastline");
    EXPECT_STREQ(mapManager.GetMapLocation(map).Data(), "Eastern coast");
    EXPECT_STREQ(mapManager.GetMapName(1).Data(), "Storm Shelf");
    EXPECT_STREQ(mapManager.GetMapName(7).Data(), "");
    double width = 0, height = 0;
    ASSERT_TRUE(mapManager.GetMapSize(map, &width, &height));
    EXPECT_DOUBLE_EQ(width, 2176.0);
    EXPECT_DOUBLE_EQ(height, 3840.0);

    // The level's start: every layer loaded or made, and the made ones stored.
    World::Layers& built = own->layers;
    ASSERT_TRUE(mapManager.ExtractMapProperties(map, built.Map()));
    const uint32_t flags[] = {built.backgroundLayer0.initialized, built.backgroundLayer1.initialized,
                              built.backgroundLayer2.initialized, built.tileLayer.initialized,
                              built.extraLayer.initialized,       built.groundUnitLayer.initialized,
                              built.airBarrierLayer.initialized,  built.typeLayer.initialized,
                              built.particleLayer.initialized,    built.bossLayer.initialized,
                              built.ambientSoundLayer.initialized, built.mapBarrierLayer.initialized};
    for (size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], 1u) << "layer " << i;
    EXPECT_TRUE(backgroundLayerManager.BackgroundLayerExists(BackgroundLayer::kMiddleLayer, 0));
    EXPECT_TRUE(backgroundLayerManager.BackgroundLayerExists(BackgroundLayer::kTopLayer, 0));
    EXPECT_EQ(built.backgroundLayer1.horizontalNodes, 18u); // 2h - 2
    EXPECT_EQ(built.backgroundLayer2.verticalNodes, 61u);   // 4v - 3
    EXPECT_EQ(extraLayerManager.ResourceCount(), 2u);
    // The second map's stored boss layer and the first's, made empty.
    EXPECT_EQ(bossLayerManager.ResourceCount(), 2u);
    EXPECT_EQ(built.bossLayer.AnyPlacementOn(BossLayer::kTeleporter), 0u);
    EXPECT_EQ(particleLayerManager.ResourceCount(), 2u);
    // The stored layers of the map are read, not made anew.
    EXPECT_GT(built.extraLayer.placementCount(), 100u);
    EXPECT_GE(built.particleLayer.count(), 1u);
    EXPECT_GT(built.ambientSoundLayer.emitterCount(), 10u);
    EXPECT_EQ(mapBarrierLayerManager.ResourceCount(), 1u);

    // The map's own terrain: the sea on the right, the player's area low.
    EXPECT_TRUE(built.typeLayer.IsWaterLocation(2100, 100));
    EXPECT_FALSE(built.typeLayer.IsWaterLocation(200, 100));
    double x = 0, y = 0;
    RandomGenerator random;
    ASSERT_TRUE(built.typeLayer.GetRandomAvailableTypeArea(random, TypeLayer::kOutsidePlayerArea, &x, &y));
    EXPECT_LT(y, 640.0);
    ASSERT_TRUE(built.typeLayer.GetRandomAvailableTypeArea(random, TypeLayer::kOutsideAirBossArea, &x, &y));
    EXPECT_GT(y, height - 16 * 64);

    // The view moves across the whole map; every view is covered by terrain.
    const auto draw = [&](double viewX, double viewY) {
        GLCanvas::Begin();
        glDisable(GL_BLEND);
        built.backgroundLayer0.DrawBackgroundLayer(viewX, viewX + GLCanvas::kSize, viewY, viewY + GLCanvas::kSize, 0, 0);
        built.backgroundLayer1.DrawBackgroundLayer(viewX, viewX + GLCanvas::kSize, viewY, viewY + GLCanvas::kSize, 0, 0);
        built.backgroundLayer2.DrawBackgroundLayer(viewX, viewX + GLCanvas::kSize, viewY, viewY + GLCanvas::kSize, 0, 0);
        built.tileLayer.DrawTileLayer(viewX, viewX + GLCanvas::kSize, viewY, viewY + GLCanvas::kSize, 0, 0);
        return GLCanvas::Read();
    };
    const double lastX = width - GLCanvas::kSize, lastY = height - GLCanvas::kSize;
    for (double viewY = 0; viewY <= lastY; viewY += GLCanvas::kSize / 2)
        for (double viewX = 0; viewX <= lastX; viewX += GLCanvas::kSize)
            ASSERT_LT(UncoveredShare(draw(viewX, viewY)), 0.001) << "view at " << viewX << ", " << viewY;

    // Three views saved: the start over land with the landing pad, the
    // shore half way up, the sea in the upper right corner.
    const std::vector<uint8_t> start = draw(64, 0);
    const std::vector<uint8_t> middle = draw(1000, 1800);
    const std::vector<uint8_t> end = draw(lastX, lastY);
    EXPECT_TRUE(GLCanvas::WritePNG("demo-map-start.png", start, GLCanvas::kSize, GLCanvas::kSize));
    EXPECT_TRUE(GLCanvas::WritePNG("demo-map-middle.png", middle, GLCanvas::kSize, GLCanvas::kSize));
    EXPECT_TRUE(GLCanvas::WritePNG("demo-map-end.png", end, GLCanvas::kSize, GLCanvas::kSize));
    // The shore with its decorations over the tiles: rocks on the sand,
    // trees inland and boats at sea change a good part of the view.
    const auto decorated = [&](double viewX, double viewY) {
        draw(viewX, viewY);
        built.extraLayer.DrawExtraLayer(viewX, viewX + GLCanvas::kSize, viewY, viewY + GLCanvas::kSize, 0, 0);
        return GLCanvas::Read();
    };
    const std::vector<uint8_t> shore = decorated(1000, 1800);
    EXPECT_TRUE(GLCanvas::WritePNG("demo-map-middle-decorated.png", shore, GLCanvas::kSize, GLCanvas::kSize));
    size_t changed = 0;
    for (size_t i = 0; i + 3 < shore.size(); i += 4)
        changed += std::abs(int(shore[i]) - int(middle[i])) + std::abs(int(shore[i + 1]) - int(middle[i + 1])) +
                               std::abs(int(shore[i + 2]) - int(middle[i + 2])) >
                           40
                       ? 1
                       : 0;
    EXPECT_GT(changed, shore.size() / 4 / 100) << "decorations cover at least 1% of the shore";
    const Average land = AverageOf(start), sea = AverageOf(end);
    EXPECT_GT(land.green, land.blue) << "grass and woods at the start";
    EXPECT_GT(sea.blue, sea.red + 40) << "the sea at the end";
}

// The load's map step builds the first map's stored layers into the world the
// load is handed (the test's own), before any level is built.
TEST_F(DemoMap, TheLoadBuildsTheFirstMapsStoredLayersIntoTheWorldItIsHanded)
{
    const World::Layers& layers = own->layers;
    EXPECT_EQ(layers.backgroundLayer0.initialized, 1u);
    EXPECT_EQ(layers.tileLayer.initialized, 1u);
    EXPECT_TRUE(layers.typeLayer.IsWaterLocation(2100, 100)) << "the sea on the right";
    EXPECT_GT(layers.extraLayer.placementCount(), 100u);
    EXPECT_GT(layers.ambientSoundLayer.emitterCount(), 10u);
}

TEST_F(DemoMap, TheSecondMapsBossLayerPlacesItsPortalsAndRogueOnTheMap)
{
    ASSERT_TRUE(bossLayerManager.BossLayerExists(1));
    ASSERT_TRUE(bossLayerManager.InitializeBossLayer(&own->layers.bossLayer, 1));
    double width = 0, height = 0;
    ASSERT_TRUE(mapManager.GetMapSize(1, &width, &height));
    const struct
    {
        BossLayer::BossType type;
        uint32_t slot;
    } placed[] = {{BossLayer::kTeleporter, 0}, {BossLayer::kTeleporter, 1}, {BossLayer::kRogue, 0}};
    for (const auto& p : placed)
    {
        double x = -1, y = -1;
        ASSERT_TRUE(own->layers.bossLayer.GetBossPlacementLocation(p.type, p.slot, &x, &y)) << p.type << "/" << p.slot;
        // Well inside the map, where the field's edges do not turn anything back.
        EXPECT_GE(x, 512.0);
        EXPECT_LE(x, width - 512.0);
        EXPECT_GE(y, 512.0);
        EXPECT_LE(y, height - 512.0);
    }
    EXPECT_FALSE(own->layers.bossLayer.GetBossPlacementOn(BossLayer::kTeleporter, 2));
    EXPECT_EQ(own->layers.bossLayer.AnyPlacementOn(BossLayer::kAirBoss), 0u);
}

} // namespace
