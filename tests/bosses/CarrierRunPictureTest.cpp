// The demo carrier and the demo Kestrel in a real GL context, from the data
// builder's scenario, saved as "carrier-runs.png" in the build tree: four
// tiles, each centred on the carrier (facing up, 512 map units across): the
// aircraft fading in at the runway's rear end, rolling half way up the deck,
// leaving over the bow, and, after flying round and landing from behind,
// parked at the front end of the runway.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CarrierFlightFixture.h"
#include "CarrierManager.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "RecordTables.h"
#include "SharedWorld.h"
#include "ViewTransform.h"
#include "World.h"

namespace {

using namespace carrier_test;
constexpr int kTile = GLCanvas::kSize;

class CarrierRunPictureTest : public CarrierFlightFixture
{
protected:
    void SetUp() override
    {
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        PlayerAircraftFixture::SetUp();
        field->SetCollisionField(-4096, 4096, -4096, 4096);
        world.random.Seed(5);
    }

    bool LoadData()
    {
        MPath scenarios;
        carriers->tables = EmptyRecordTables();
        if (!scenarios.InitializePathToApplicationDirectory("Orvex Saltra Data") ||
            !scenarios.MoveDownOneDirectory("Scenarios") ||
            !scenario.OpenResourceFile(&scenarios, "Orvex Saltra.orvx") ||
            !sprites->InitializeNewSprites(&scenario, 21000, 21099, nullptr) ||
            !sprites->InitializeNewSprites(&scenario, 24800, 24999, nullptr) ||
            !manager->ReadPlayerAircraftResources(&scenario, nullptr) || !carriers->Initialize())
            return false;
        carriers->ReadCarrierResources(&scenario, nullptr);
        return carriers->ResourceCount() == 1;
    }

    // The carrier at the middle of a tile, zoomed out to half size.
    std::vector<uint8_t> Tile()
    {
        GLCanvas::Begin(0, 0, 0.10, 0.22, 0.36);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kTile / 2.0, kTile * 1.5, -kTile / 2.0, kTile * 1.5, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        ViewTransform view;
        view.shipTargetX = deck->x;
        view.shipTargetY = deck->y;
        view.shipTargetDisplayX = view.shipTargetDisplayY = kTile / 2;
        view.visibleAreaLeft = view.visibleAreaBottom = -kTile / 2.0;
        view.visibleAreaRight = view.visibleAreaTop = kTile * 1.5;
        glEnable(GL_BLEND);
        deck->Draw(view);
        aircraft->Draw(view);
        return GLCanvas::Read();
    }

    // Where the aircraft is drawn in a tile: the tile's centre is the carrier,
    // at half scale.
    static int Contrast(const std::vector<uint8_t>& tile, double lx, double ly)
    {
        const uint8_t* p = GLCanvas::Pixel(tile, static_cast<int>(kTile / 2 + lx / 2), static_cast<int>(kTile / 2 + ly / 2));
        return std::abs(p[0] - 26) + std::abs(p[1] - 56) + std::abs(p[2] - 92);
    }

    MResourceFile scenario;
    std::unique_ptr<CarrierManager> carriers = std::make_unique<CarrierManager>();
};

TEST_F(CarrierRunPictureTest, TheKestrelTakesOffFromTheDemoCarrierAndLandsOnIt)
{
    ASSERT_TRUE(LoadData()) << log.Content();
    ASSERT_TRUE(MakePool());
    ASSERT_TRUE(pool->StartPlayerAircraft(0, 0, 0, 0, 0, 32, &aircraft));
    ASSERT_TRUE(pool->SetControlledAircraft(0));
    deck->playerAircraftList = pool.get();
    deck->random = &world.random;
    // The demo carrier's turrets find no kinds: they are not loaded here.
    deck->tables = EmptyRecordTables();
    deckEffects.timer = &timer;
    deck->effects = &deckEffects;
    ASSERT_TRUE(deck->Initialize());
    ASSERT_TRUE(deck->StartCarrier(carriers->GetCarrierRecord(0), carriers->GetCarrierImages(0), 0, 0, 0, 1));
    const CarrierPropertiesResource& p = deck->properties;
    ASSERT_TRUE(deck->BeginTakeoffRun());
    std::vector<std::vector<uint8_t>> tiles;
    Run(0.5);
    tiles.push_back(Tile()); // fading in on deck
    RunUntil([&] { return deck->runPhase == Carrier::kTakeoffFullSpeed; }, 3.0);
    double lx = 0, ly = 0;
    Local(&lx, &ly);
    EXPECT_NEAR(ly, p.runwayY, 3.0);
    tiles.push_back(Tile()); // half way up the runway
    RunUntil([&] { return deck->runPhase == Carrier::kNoRun; }, 3.0);
    Local(&lx, &ly);
    tiles.push_back(Tile()); // over the bow
    EXPECT_GT(Contrast(tiles[2], lx, ly), 40) << "the aircraft leaving over the bow";

    // Round again and lined up behind the stern: captured, landed, parked.
    deck->landingEnabled = 1;
    const double behind = p.runwayY - p.runwayLength / 2 - p.approachGap - 30;
    aircraft->x = deck->x + p.runwayX * std::cos(deck->heading) + behind * std::sin(deck->heading);
    aircraft->y = deck->y - p.runwayX * std::sin(deck->heading) + behind * std::cos(deck->heading);
    aircraft->heading = aircraft->trackHeading = static_cast<float>(deck->heading);
    StepWorld();
    ASSERT_EQ(deck->runPhase, Carrier::kApproachFromBehind);
    RunUntil([&] { return deck->runPhase == Carrier::kLanded; }, 10.0);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, p.runwayY + p.runwayLength / 2, 10.0) << "(a few steps of a fast aircraft)";
    tiles.push_back(Tile());
    EXPECT_GT(Contrast(tiles[3], lx, ly), 40) << "the aircraft parked at the runway's front end";

    const int width = kTile * static_cast<int>(tiles.size());
    std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
    for (size_t t = 0; t < tiles.size(); t++)
        for (int y = 0; y < kTile; y++)
            std::copy(tiles[t].begin() + static_cast<long>(y) * kTile * 4,
                      tiles[t].begin() + static_cast<long>(y + 1) * kTile * 4,
                      picture.begin() + (static_cast<long>(y) * width + static_cast<long>(t) * kTile) * 4);
    EXPECT_TRUE(GLCanvas::WritePNG("carrier-runs.png", picture, width, kTile));
    scenario.CloseResourceFile();
}

} // namespace
