// The demo scenario's particle kinds, read from the data builder's scenario
// with their sheets, started as clusters and drawn in a real GL context; the
// picture is saved as particles_cluster.png in the build tree; the batched
// draw pass gives the same picture.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "EffectsTestState.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "WorldTables.h"

namespace {

constexpr const char* kScenarioFolder = "Orvex Saltra Data/Scenarios";

// Mean of red + green + blue over a square of the canvas.
double Brightness(const std::vector<uint8_t>& pixels, int x0, int y0, int size)
{
    double sum = 0;
    for (int y = y0; y < y0 + size; y++)
        for (int x = x0; x < x0 + size; x++)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y);
            sum += p[0] + p[1] + p[2];
        }
    return sum / (size * size);
}

// The demo scenario's particle kinds and their sheets, read into `manager`
// and the state's sprite manager.
void ReadDemoParticles(EffectsTestState& state, ParticleManager& manager)
{
    MPath folder;
    FSRef reference{std::filesystem::absolute(kScenarioFolder).string()};
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
    MResourceFile scenario;
    ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
    ASSERT_TRUE(state.sprites->InitializeNewSprites(&scenario, 29000, 29001, nullptr));
    ASSERT_TRUE(manager.ReadParticleResources(&scenario, nullptr));
    scenario.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
}

TEST(ParticleDrawing, DemoClustersDrawAroundTheirPoint)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    EffectsTestState state(256, 256);
    auto manager = std::make_unique<ParticleManager>();
    ASSERT_TRUE(manager->Initialize());
    WorldTables tables;
    tables.records.particles = manager.get();
    auto list = std::make_unique<ParticleList>();
    list->random.lent = &state.random;
    list->videoTimer = &state.timer;
    list->tables = &tables;
    ASSERT_TRUE(list->InitializeParticles());

    ASSERT_NO_FATAL_FAILURE(ReadDemoParticles(state, *manager));

    ASSERT_EQ(manager->ResourceCount(), 3u);
    uint32_t withImages = 0;
    EXPECT_TRUE(manager->StatusParticlesHaveImages(&withImages));
    EXPECT_EQ(withImages, 3u);
    EXPECT_NE(manager->GetParticleImage(0)->textureID, 0u);
    EXPECT_EQ(manager->GetParticle(2)->childParticleIndex, 0u);  // the burst spawns sparks
    EXPECT_EQ(manager->GetParticle(1)->frameMode, 2u);

    // Smoke, a burst and a spray of sparks around the middle of the canvas.
    list->StartParticleCluster(1, 14, 128, 128, 0, 0, 0);
    list->StartParticleCluster(2, 1, 128, 128, 0, 0, 0);
    list->StartParticleCluster(0, 40, 128, 128, 0, 0, 0);
    state.Run(0.2, [&] { list->Update(); });
    EXPECT_GT(list->numberObjects, 50);

    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.02, 0.03, 0.08));
    glEnable(GL_BLEND);
    list->Draw(state.view);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("particles_cluster.png", pixels, GLCanvas::kSize, GLCanvas::kSize));
    EXPECT_GT(Brightness(pixels, 108, 108, 40), 150.0);
    EXPECT_LT(Brightness(pixels, 0, 0, 16), 40.0);
    EXPECT_LT(Brightness(pixels, 240, 240, 16), 40.0);

    // The batched pass draws the same picture.
    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.02, 0.03, 0.08));
    list->DrawParticles(state.view);
    const std::vector<uint8_t> batched = GLCanvas::Read();
    int largest = 0, differing = 0;
    for (size_t i = 0; i < pixels.size(); i++)
    {
        const int difference = std::abs(int(pixels[i]) - int(batched[i]));
        largest = std::max(largest, difference);
        differing += difference > 2;
    }
    EXPECT_LE(differing, 20) << "largest difference " << largest;
}

TEST(ParticleDrawing, QuadsThatCannotChangeAPixelAreLeftOutAndThePictureStays)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    EffectsTestState state(256, 256);
    auto manager = std::make_unique<ParticleManager>();
    ASSERT_TRUE(manager->Initialize());
    WorldTables tables;
    tables.records.particles = manager.get();
    auto list = std::make_unique<ParticleList>();
    list->random.lent = &state.random;
    list->videoTimer = &state.timer;
    list->tables = &tables;
    ASSERT_TRUE(list->InitializeParticles());
    ASSERT_NO_FATAL_FAILURE(ReadDemoParticles(state, *manager));

    list->StartParticleCluster(1, 30, 100, 120, 0, 0, 0);
    list->StartParticleCluster(0, 80, 150, 130, 0, 0, 0);
    state.Run(0.2, [&] { list->Update(); });
    // Every third particle faded out, every fourth shrunk to a speck (most
    // of which hold no pixel's centre), the rest as they are.
    uint32_t live = 0;
    for (ParticleList::Slot* p = list->firstObject; p != nullptr; p = p->nextInList, ++live)
        if (live % 3 == 0)
        {
            p->alpha = 0.0f;
        }
        else if (live % 4 == 0)
        {
            p->scale = 0.002f;
            p->alpha = 1.0f;
        }
    ASSERT_GT(live, 60u);
    // The particles in view, by what was done to them.
    uint32_t shown = 0, fadedShown = 0, specksShown = 0, index = 0;
    for (ParticleList::Slot* p = list->firstObject; p != nullptr; p = p->nextInList, ++index)
    {
        double x = 0, y = 0, angle = 0;
        if (!p->DrawnAt(state.view, &x, &y, &angle))
            continue;
        uint32_t& kind = index % 3 == 0 ? fadedShown : index % 4 == 0 ? specksShown : shown;
        ++kind;
    }
    ASSERT_GT(fadedShown, 10u);
    ASSERT_GT(specksShown, 10u);
    ASSERT_GT(shown, 30u);

    // Drawn straight and under a zoom about a point, as the play field is.
    for (const double zoom : {1.0, 0.6})
    {
        const auto draw = [&](bool batched) {
            GLCanvas::Begin(0, 0, 0.02, 0.03, 0.08);
            glEnable(GL_BLEND);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glTranslated(128, 128, 0);
            glScaled(zoom, zoom, zoom);
            glTranslated(-128, -128, 0);
            if (batched)
                list->DrawParticles(state.view);
            else
                list->Draw(state.view);
            glPopMatrix();
            return GLCanvas::Read();
        };
        const std::vector<uint8_t> oneByOne = draw(false);
        const std::vector<uint8_t> batched = draw(true);
        int largest = 0, differing = 0;
        for (size_t i = 0; i < oneByOne.size(); i++)
        {
            const int difference = std::abs(int(oneByOne[i]) - int(batched[i]));
            largest = std::max(largest, difference);
            differing += difference > 2;
        }
        EXPECT_LE(differing, 20) << "zoom " << zoom << ", largest difference " << largest;
        EXPECT_GT(Brightness(batched, 90, 110, 20), 100.0) << "zoom " << zoom;
        // The faded ones and most specks are left out; the others are drawn.
        EXPECT_GE(list->quadsDrawn, shown) << "zoom " << zoom;
        EXPECT_LE(list->quadsDrawn, shown + specksShown / 2) << "zoom " << zoom;
        EXPECT_GE(list->quadsLeftOut, fadedShown + specksShown / 2) << "zoom " << zoom;
        EXPECT_EQ(list->quadsDrawn + list->quadsLeftOut, shown + fadedShown + specksShown) << "zoom " << zoom;
    }
}

} // namespace
