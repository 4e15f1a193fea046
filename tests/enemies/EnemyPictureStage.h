// The stage the enemy families' picture tests draw on, in a real GL context:
// the particle, debris and explosion managers and pools of the test's own,
// read with the family's sprites from the data builder's demo scenario; a
// tile per pose with the craft in its middle over the sea colour; and the
// poses laid side by side into one PNG in the build tree.
//
// Use: Open (the family's sprites and the effects), read the family's
// records from `scenario`, Close; then Step, Pose, ClearParticles and at the
// end WritePoses. Open asserts: call it inside ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectPools.h"
#include "EffectsTestState.h"
#include "ExplosionManager.h"
#include "GLCanvas.h"
#include "MFile.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "World.h"

class EnemyPictureStage
{
public:
    static constexpr int kTile = GLCanvas::kSize;

    // Sets up the effects' managers and pools, opens the demo scenario and
    // loads the family's sprites [firstSprite, lastSprite] and then the
    // effects' sheets and records.
    void Open(uint32_t firstSprite, uint32_t lastSprite)
    {
        ASSERT_TRUE(trigonometry.Initialize());
        state = std::make_unique<EffectsTestState>(256, 256);
        tables.records.particles = particles.get();
        tables.records.explosions = explosions.get();
        particlePool->tables = debris->tables = &tables;
        particlePool->videoTimer = &state->timer;
        ASSERT_TRUE(particles->Initialize());
        ASSERT_TRUE(particlePool->InitializeParticles());
        ASSERT_TRUE(debris->Initialize());
        pools.particles = particlePool.get();
        pools.debris = debrisPool.get();
        pools.view = &view;
        pools.timer = &state->timer;
        debrisPool->effects = &pools;
        tables.records.debris = debris.get();
        debrisPool->tables = &tables;
        ASSERT_TRUE(debrisPool->Initialize());
        explosions->tables = &tables;
        ASSERT_TRUE(explosions->Initialize());
        MPath folder;
        FSRef reference{std::filesystem::absolute("Orvex Saltra Data/Scenarios").string()};
        ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&reference));
        ASSERT_TRUE(scenario.OpenResourceFile(&folder, "Orvex Saltra.orvx"));
        ASSERT_TRUE(state->sprites->InitializeNewSprites(&scenario, firstSprite, lastSprite, nullptr));
        ASSERT_TRUE(state->sprites->InitializeNewSprites(&scenario, 29000, 29002, nullptr));
        ASSERT_TRUE(particles->ReadParticleResources(&scenario, nullptr));
        ASSERT_TRUE(debris->ReadDebrisResources(&scenario, nullptr));
        ASSERT_TRUE(explosions->ReadExplosionResources(&scenario, nullptr));
    }

    // Done reading: the scenario is closed and the byte order back to the host's.
    void Close()
    {
        scenario.CloseResourceFile();
        MFile::currentEndianness = MFile::hostEndianness;
    }

    // Runs the craft and the effects' pools for `seconds` of fixed steps.
    template <typename Craft>
    void Step(Craft* craft, double seconds)
    {
        state->Run(seconds, [&] {
            craft->Update();
            particlePool->Update();
            debrisPool->Update();
        });
    }

    // Draws the craft (shadow, glow, body) at the middle of a fresh tile, with
    // the debris and particles when `effects`, and keeps the tile.
    template <typename Craft>
    void Pose(Craft* craft, bool effects)
    {
        GLCanvas::Begin(0, 0, 0.12, 0.22, 0.32);
        glEnable(GL_BLEND);
        craft->DrawShadow(view);
        craft->DrawGlow(view);
        glColor4f(1, 1, 1, 1);
        craft->Draw(view);
        if (effects)
        {
            debrisPool->Draw(view);
            particlePool->DrawParticles(view);
        }
        tiles.push_back(GLCanvas::Read());
    }

    // Ends every live particle, so the next pose starts clean.
    void ClearParticles()
    {
        for (Particle* p = particlePool->GetFirstLinkedObject(); p != nullptr; p = particlePool->GetNextLinkedObject())
            p->objectActive = false;
        particlePool->Update();
    }

    // Pixels of a tile far from the sea colour within `half` of (cx, cy).
    static int Differing(const std::vector<uint8_t>& tile, int cx, int cy, int half)
    {
        int n = 0;
        for (int y = cy - half; y < cy + half; y++)
            for (int x = cx - half; x < cx + half; x++)
            {
                const uint8_t* p = GLCanvas::Pixel(tile, x, y);
                n += std::abs(p[0] - 31) + std::abs(p[1] - 56) + std::abs(p[2] - 82) > 40;
            }
        return n;
    }

    // Checks that every tile shows something at its centre and writes them
    // side by side as `name`.
    void WritePoses(const char* name) const
    {
        const int width = kTile * static_cast<int>(tiles.size());
        std::vector<uint8_t> picture(static_cast<size_t>(width) * kTile * 4);
        for (size_t t = 0; t < tiles.size(); t++)
        {
            EXPECT_GT(Differing(tiles[t], kTile / 2, kTile / 2, 12), 40)
                << "tile " << t << " shows something at its centre";
            for (int y = 0; y < kTile; y++)
                std::memcpy(&picture[(static_cast<size_t>(y) * width + t * kTile) * 4], GLCanvas::Pixel(tiles[t], 0, y),
                            static_cast<size_t>(kTile) * 4);
        }
        EXPECT_TRUE(GLCanvas::WritePNG(name, picture, width, kTile));
    }

    // First: what the stage changes of the program's, put back last.
    SavedGlobals saved{world.random, MFile::currentEndianness};
    // The view of one tile: the world's origin at its middle. The poses are
    // drawn through it, and the pools are lent it.
    static ViewTransform TileView()
    {
        ViewTransform view;
        view.SetVisibleArea(kTile, kTile);
        view.shipTargetDisplayX = view.shipTargetDisplayY = kTile / 2;
        return view;
    }
    ViewTransform view = TileView();
    std::unique_ptr<EffectsTestState> state;
    std::unique_ptr<ParticleManager> particles = std::make_unique<ParticleManager>();
    std::unique_ptr<ParticleList> particlePool = std::make_unique<ParticleList>();
    std::unique_ptr<DebrisManager> debris = std::make_unique<DebrisManager>();
    std::unique_ptr<DebrisList> debrisPool = std::make_unique<DebrisList>();
    // The pools above, as the families are lent them.
    EffectPools pools;
    // The effects' records above, as the pools, the explosions and the
    // families' managers are lent them (the other kinds, weapons among them,
    // are empty).
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<ExplosionManager> explosions = std::make_unique<ExplosionManager>();
    MResourceFile scenario;
    std::vector<std::vector<uint8_t>> tiles;
};
