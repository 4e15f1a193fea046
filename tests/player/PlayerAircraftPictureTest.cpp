// The demo aircraft drawn in a real GL context from the data builder's
// scenario, saved as "player-aircraft-poses.png" in the build tree: the
// Kestrel after a turn under afterburner (with its contrails and swooshes),
// banked, inverted in a roll, and pulling up in a loop; then the Bison and the
// Wisp in level flight.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <vector>

#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "PlayerAircraftFixture.h"
#include "Transformation.h"

namespace {

using namespace player_test;
constexpr int kTile = GLCanvas::kSize;

class PlayerAircraftPictureTest : public PlayerAircraftFixture
{
protected:
    void SetUp() override
    {
        if (!GLCanvas::Begin())
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        PlayerAircraftFixture::SetUp();
        saved.Save(Transformation::shipTargetX, Transformation::shipTargetY, Transformation::shipTargetDisplayX,
                   Transformation::shipTargetDisplayY, Transformation::visibleAreaLeft,
                   Transformation::visibleAreaRight, Transformation::visibleAreaBottom,
                   Transformation::visibleAreaTop);
    }

    bool LoadData()
    {
        MPath folder;
        if (!folder.InitializePathToApplicationDirectory("Orvex Saltra Data"))
            return false;
        MResourceFile graphics;
        if (!graphics.OpenResourceFile(&folder, "Graphics.orvx") ||
            !sprites->InitializeNewSprites(&graphics, 53004, 53010, nullptr))
            return false;
        graphics.CloseResourceFile();
        MPath scenarios;
        if (!scenarios.InitializePathToApplicationDirectory("Orvex Saltra Data") ||
            !scenarios.MoveDownOneDirectory("Scenarios") ||
            !scenario.OpenResourceFile(&scenarios, "Orvex Saltra.orvx") ||
            !sprites->InitializeNewSprites(&scenario, 21000, 21099, nullptr))
            return false;
        return manager->ReadPlayerAircraftResources(&scenario, nullptr);
    }

    // One tile with the aircraft at its centre.
    std::vector<uint8_t> Pose(PlayerAircraft& aircraft)
    {
        GLCanvas::Begin(0, 0, 0.12, 0.22, 0.32);
        Transformation::shipTargetX = aircraft.x;
        Transformation::shipTargetY = aircraft.y;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = kTile / 2;
        Transformation::visibleAreaLeft = Transformation::visibleAreaBottom = 0;
        Transformation::visibleAreaRight = Transformation::visibleAreaTop = kTile;
        aircraft.DrawGlow();
        aircraft.Draw();
        return GLCanvas::Read();
    }

    PlayerAircraft* Fly(uint32_t record)
    {
        PlayerAircraft* aircraft = nullptr;
        if (!pool->StartPlayerAircraft(record, record, 0, 0, 0, 32, &aircraft) ||
            !pool->SetControlledAircraft(record))
            return nullptr;
        return aircraft;
    }

    MResourceFile scenario;
};

TEST_F(PlayerAircraftPictureTest, PosesOfTheDemoAircraft)
{
    ASSERT_TRUE(LoadData()) << "the data builder's scenario and graphics\n" << log.Content();
    ASSERT_EQ(manager->ResourceCount(), 3u);
    ASSERT_TRUE(MakePool());
    pool->contrailSpriteID = 53004;
    pool->swooshSpriteID = 53010;
    ASSERT_TRUE(pool->Initialize());

    std::vector<std::vector<uint8_t>> tiles;
    PlayerAircraft* kestrel = Fly(0);
    ASSERT_NE(kestrel, nullptr);
    EXPECT_EQ(kestrel->contrailActive, 1u);
    // A turn to the left under full afterburner: contrails and swooshes trail behind.
    for (int step = 0; step < 150; step++)
    {
        kestrel->TurnAircraft(step < 100 ? -0.6 : 0);
        kestrel->ActivateAfterburner(1);
        Step(*kestrel);
    }
    EXPECT_EQ(kestrel->contrailEmpty, 0u);
    EXPECT_EQ(kestrel->swooshActive, 1u);
    EXPECT_EQ(kestrel->swooshEmpty, 0u);
    tiles.push_back(Pose(*kestrel));

    kestrel->bank = 60;
    kestrel->pitch = 0;
    kestrel->SetRollingImage();
    tiles.push_back(Pose(*kestrel));
    kestrel->bank = -150;
    kestrel->SetRollingImage();
    EXPECT_EQ(kestrel->currentImage, manager->GetAircraftImages(0)->fullRollImage);
    tiles.push_back(Pose(*kestrel));
    kestrel->bank = 0;
    kestrel->pitch = 60;
    kestrel->height = kestrel->cruiseHeight * 1.25f;
    kestrel->SetLoopingImage();
    EXPECT_EQ(kestrel->currentImage, manager->GetAircraftImages(0)->loopImage);
    tiles.push_back(Pose(*kestrel));
    for (uint32_t record : {1u, 2u})
    {
        PlayerAircraft* other = Fly(record);
        ASSERT_NE(other, nullptr);
        Step(*other);
        tiles.push_back(Pose(*other));
    }

    // Side by side; each tile shows an aircraft at its centre.
    const int width = kTile * static_cast<int>(tiles.size());
    std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
    for (size_t t = 0; t < tiles.size(); t++)
    {
        const uint8_t* centre = GLCanvas::Pixel(tiles[t], kTile / 2, kTile / 2 + 4);
        EXPECT_GT(std::abs(centre[0] - 31) + std::abs(centre[1] - 56) + std::abs(centre[2] - 82), 40)
            << "tile " << t << " shows the aircraft at its centre";
        for (int y = 0; y < kTile; y++)
            std::copy(tiles[t].begin() + static_cast<long>(y) * kTile * 4,
                      tiles[t].begin() + static_cast<long>(y + 1) * kTile * 4,
                      picture.begin() + (static_cast<long>(y) * width + static_cast<long>(t) * kTile) * 4);
    }
    EXPECT_TRUE(GLCanvas::WritePNG("player-aircraft-poses.png", picture, width, kTile));
    scenario.CloseResourceFile();
}

} // namespace
