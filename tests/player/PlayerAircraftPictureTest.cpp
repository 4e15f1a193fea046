// The demo aircraft drawn in a real GL context from the data builder's
// scenario, saved as "player-aircraft-poses.png" in the build tree: the
// Kestrel after a turn under afterburner (with its contrails and swooshes),
// banked, inverted in a roll, and pulling up in a loop; then the Bison and the
// Wisp in level flight. And the power-ups, as "player-aircraft-power-ups.png":
// the Kestrel's escorts in formation, in a turn and leaving, and the Bison
// turning into its mecha, as the mecha and dissolving again; last the Wisp
// being stolen.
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
#include "ViewTransform.h"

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
        ViewTransform view;
        view.SetVisibleArea(kTile, kTile);
        view.shipTargetX = aircraft.x;
        view.shipTargetY = aircraft.y;
        view.shipTargetDisplayX = view.shipTargetDisplayY = kTile / 2;
        aircraft.DrawGlow(view);
        aircraft.Draw(view);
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

    // The tiles side by side, written to `path`.
    static void WriteTiles(const std::vector<std::vector<uint8_t>>& tiles, const char* path)
    {
        const int width = kTile * static_cast<int>(tiles.size());
        std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
        for (size_t t = 0; t < tiles.size(); t++)
            for (int y = 0; y < kTile; y++)
                std::copy(tiles[t].begin() + static_cast<long>(y) * kTile * 4,
                          tiles[t].begin() + static_cast<long>(y + 1) * kTile * 4,
                          picture.begin() + (static_cast<long>(y) * width + static_cast<long>(t) * kTile) * 4);
        EXPECT_TRUE(GLCanvas::WritePNG(path, picture, width, kTile));
    }

    // How far pixel (x, y) of a tile is from the background.
    static int Contrast(const std::vector<uint8_t>& tile, double x, double y)
    {
        const uint8_t* p = GLCanvas::Pixel(tile, static_cast<int>(x), static_cast<int>(y));
        return std::abs(p[0] - 31) + std::abs(p[1] - 56) + std::abs(p[2] - 82);
    }

    bool StartPool()
    {
        if (!MakePool())
            return false;
        pool->contrailSpriteID = 53004;
        pool->swooshSpriteID = 53010;
        return pool->Initialize();
    }

    MResourceFile scenario;
};

TEST_F(PlayerAircraftPictureTest, PosesOfTheDemoAircraft)
{
    ASSERT_TRUE(LoadData()) << "the data builder's scenario and graphics\n" << log.Content();
    ASSERT_EQ(manager->ResourceCount(), 3u);
    ASSERT_TRUE(StartPool());

    std::vector<std::vector<uint8_t>> tiles;
    PlayerAircraft* kestrel = Fly(0);
    ASSERT_NE(kestrel, nullptr);
    EXPECT_EQ(kestrel->trails.contrailActive, 1u);
    // A turn to the left under full afterburner: contrails and swooshes trail behind.
    for (int step = 0; step < 150; step++)
    {
        kestrel->TurnAircraft(step < 100 ? -0.6 : 0);
        kestrel->ActivateAfterburner(1);
        Step(*kestrel);
    }
    EXPECT_EQ(kestrel->trails.contrailEmpty, 0u);
    EXPECT_EQ(kestrel->trails.swooshActive, 1u);
    EXPECT_EQ(kestrel->trails.swooshEmpty, 0u);
    tiles.push_back(Pose(*kestrel));

    kestrel->bank = 60;
    kestrel->pitch = 0;
    kestrel->SetRollingImage();
    tiles.push_back(Pose(*kestrel));
    kestrel->bank = -150;
    kestrel->SetRollingImage();
    EXPECT_EQ(kestrel->look.currentImage, manager->GetAircraftImages(0)->fullRollImage);
    tiles.push_back(Pose(*kestrel));
    kestrel->bank = 0;
    kestrel->pitch = 60;
    kestrel->height = kestrel->cruiseHeight * 1.25f;
    kestrel->SetLoopingImage();
    EXPECT_EQ(kestrel->look.currentImage, manager->GetAircraftImages(0)->loopImage);
    tiles.push_back(Pose(*kestrel));
    for (uint32_t record : {1u, 2u})
    {
        PlayerAircraft* other = Fly(record);
        ASSERT_NE(other, nullptr);
        Step(*other);
        tiles.push_back(Pose(*other));
    }

    // Side by side; each tile shows an aircraft at its centre.
    for (size_t t = 0; t < tiles.size(); t++)
        EXPECT_GT(Contrast(tiles[t], kTile / 2, kTile / 2 + 4), 40) << "tile " << t << " shows the aircraft at its centre";
    WriteTiles(tiles, "player-aircraft-poses.png");
    scenario.CloseResourceFile();
}

TEST_F(PlayerAircraftPictureTest, EscortsAndMechaMode)
{
    ASSERT_TRUE(LoadData()) << "the data builder's scenario and graphics\n" << log.Content();
    ASSERT_TRUE(StartPool());
    std::vector<std::vector<uint8_t>> tiles;

    PlayerAircraft* kestrel = Fly(0);
    ASSERT_NE(kestrel, nullptr);
    kestrel->StartEscortMode(4);
    for (int step = 0; step < 200; step++)
        Step(*kestrel);
    tiles.push_back(Pose(*kestrel));
    // Formed up beside and behind the wing tips (the tile's centre is the aircraft).
    for (double ex : {kestrel->escorts.escort1X, kestrel->escorts.escort2X})
        EXPECT_GT(Contrast(tiles.back(), kTile / 2 + (ex - kestrel->x), kTile / 2 + (kestrel->escorts.escort1Y - kestrel->y) + 4),
                  40)
            << "an escort at " << ex - kestrel->x;
    for (int step = 0; step < 80; step++)
    {
        kestrel->TurnAircraft(-0.25);
        Step(*kestrel);
    }
    tiles.push_back(Pose(*kestrel));
    while (kestrel->escorts.escortLeaving == 0 || kestrel->escorts.escortLeaveFraction < 0.6f)
        Step(*kestrel);
    tiles.push_back(Pose(*kestrel));

    PlayerAircraft* bison = Fly(1);
    ASSERT_NE(bison, nullptr);
    ASSERT_EQ(bison->mecha.mechaImageActive, 1u);
    bison->InitializeMechaMode(4);
    EXPECT_FLOAT_EQ(bison->mecha.mechaScale, 2.0f);
    for (double at : {0.45, 1.55, 3.9})
    {
        while (timer.clock < bison->mecha.mechaStartTime + at)
            Step(*bison);
        tiles.push_back(Pose(*bison));
    }
    // Assembled, the mecha stands where the aircraft flies.
    EXPECT_GT(Contrast(tiles[4], kTile / 2, kTile / 2), 40);

    // The Wisp dragged off toward a thief to the right, its trail behind it.
    PlayerAircraft* wisp = Fly(2);
    ASSERT_NE(wisp, nullptr);
    Step(*wisp);
    ASSERT_TRUE(wisp->StealAircraft(wisp->x + 400, wisp->y - 100, 4));
    while (timer.clock < wisp->damage.stealStartTime + 1.2)
        Step(*wisp);
    tiles.push_back(Pose(*wisp));
    EXPECT_GT(Contrast(tiles.back(), kTile / 2 + wisp->damage.stealJitterX, kTile / 2 + wisp->damage.stealJitterY), 20);
    WriteTiles(tiles, "player-aircraft-power-ups.png");
    scenario.CloseResourceFile();
}

} // namespace
