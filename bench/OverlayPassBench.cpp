// Two passes of the demo scenario's frame at 1280 x 1024 under the software
// renderer (on 2 threads, as the frame benchmark), each against the way it
// was drawn before, on the same scene:
//  - CloudPass: the second level's clouds, brought around the ship and
//    turned, drawn as the game draws them (confined to the window pixels of
//    their visible texels) against the same draws over the whole quad;
//  - TilePass: the first level's tile layer under the view (with a margin,
//    so that many tiles show) as vertex arrays against a draw per tile.
// Each frame is cleared, drawn, swapped and finished (glFinish) on both
// sides; 15 rounds of 10 frames each, measured and baseline alternating; the
// figures are the medians in milliseconds and the median ratio.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "BaseSprite.h"
#include "CloudList.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "InterleavedRatio.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "TerrainGeometry.h"
#include "TileLayer.h"
#include "World.h"
#include "WorldFrame.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kFramesPerRound = 10;
constexpr int kRounds = 15;

void BeginFrame()
{
    world_frame::Begin(kWidth, kHeight);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

void EndFrame()
{
    GLTestContext::Swap();
    glFinish();
}

// The names a pass's figures are printed and counted under.
struct PassNames
{
    const char* pass;
    const char* things;
    const char* measured;
    const char* baseline;
    const char* measuredCounter;
    const char* baselineCounter;
};

// A pass's figures as counters and one line: the medians a frame of each
// side (clear and swap included) and the median ratio.
void Report(benchmark::State& state, const PassNames& names, int count, const bench::RatioFigures& figures)
{
    const double measured = 1e3 * figures.measuredMedian / kFramesPerRound;
    const double baseline = 1e3 * figures.baselineMedian / kFramesPerRound;
    state.counters[names.things] = count;
    state.counters[names.measuredCounter] = measured;
    state.counters[names.baselineCounter] = baseline;
    state.counters["ratio"] = figures.medianRatio;
    std::printf("%s pass, %d %s: %s %.2f ms, %s %.2f ms a frame (clear and swap included), median ratio %.2f\n",
                names.pass, count, names.things, names.measured, measured, names.baseline, baseline,
                figures.medianRatio);
}

bool BuildLevel(benchmark::State& state, int level)
{
    if (const char* problem = demo_world::StartShownLevel(kWidth, kHeight, level - 1))
    {
        state.SkipWithError(problem);
        return false;
    }
    return true;
}

// A cloud drawn as Cloud::Draw draws it, over its whole quad.
void DrawCloudWhole(const Cloud& cloud, const ViewTransform& view)
{
    if (!cloud.objectActive || cloud.image == nullptr)
        return;
    const double sx = cloud.x + view.shipTargetDisplayX - view.shipTargetX;
    const double sy = cloud.y + view.shipTargetDisplayY - view.shipTargetY;
    if (!BaseSprite::IsVisible(view, sx, sy, cloud.radius))
        return;
    SpriteImage* image = cloud.image;
    image->colorRed = cloud.red;
    image->colorGreen = cloud.green;
    image->colorBlue = cloud.blue;
    image->DrawScaled(sx, sy, cloud.sprite.currentFrame, cloud.rotation, cloud.scale, cloud.scale, PlayFieldColorFade,
                      0.0);
}

void CloudPass(benchmark::State& state)
{
    if (!BuildLevel(state, 2))
        return;
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    if (aircraft == nullptr)
    {
        state.SkipWithError("no aircraft to gather the clouds around");
        return;
    }
    // Every cloud around the ship, each turned its own way.
    int count = 0;
    for (Cloud* cloud = world.clouds.GetFirstLinkedObject(); cloud != nullptr;
         cloud = world.clouds.GetNextLinkedObject(), ++count)
    {
        cloud->x = static_cast<float>(aircraft->x + 260.0 * std::cos(count * 2.1));
        cloud->y = static_cast<float>(aircraft->y + 200.0 * std::sin(count * 2.1));
        cloud->rotation = static_cast<float>(0.4 * count);
    }
    glBuffer.initialized = 1;
    const ViewTransform& view = world.viewTransform;
    const bench::TimedSide confined{[&] {
        for (int i = 0; i < kFramesPerRound; i++)
        {
            BeginFrame();
            world.clouds.Draw(view);
            EndFrame();
        }
    }};
    const bench::TimedSide whole{[&] {
        for (int i = 0; i < kFramesPerRound; i++)
        {
            BeginFrame();
            for (Cloud* cloud = world.clouds.GetFirstLinkedObject(); cloud != nullptr;
                 cloud = world.clouds.GetNextLinkedObject())
                DrawCloudWhole(*cloud, view);
            EndFrame();
        }
    }};
    bench::RatioFigures figures;
    for (auto _ : state)
        figures = bench::Interleave(confined, whole, kRounds);
    glBuffer.initialized = 0;
    Report(state, {"cloud", "clouds", "confined", "whole quads", "confined_ms", "whole_quad_ms"}, count, figures);
}

void TilePass(benchmark::State& state)
{
    if (!BuildLevel(state, 1))
        return;
    const TileLayer& tiles = world.layers.tileLayer;
    if (tiles.initialized == 0)
    {
        state.SkipWithError("the level has no tile layer");
        return;
    }
    glBuffer.initialized = 1;
    // The view's map rectangle with a margin of half a screen on every side.
    const double left = world.view.backgroundXOffset, bottom = world.view.backgroundYOffset;
    const double right = left + world.view.backgroundAreaWidth, top = bottom + world.view.backgroundAreaHeight;
    const double marginX = world.view.backgroundAreaWidth / 2, marginY = world.view.backgroundAreaHeight / 2;
    int shown = 0;
    // The tiles the layer's own draw visits: the same range, worked out the
    // same way, so both sides draw the very same tiles.
    using TerrainGeometry::ClampedTruncation;
    int64_t firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
    if (!TerrainGeometry::VisibleRange(ClampedTruncation((left - marginX) / tiles.tileWidth),
                                       ClampedTruncation((right + marginX) / tiles.tileWidth) + 1, tiles.columns,
                                       &firstColumn, &lastColumn) ||
        !TerrainGeometry::VisibleRange(ClampedTruncation((bottom - marginY) / tiles.tileHeight),
                                       ClampedTruncation((top + marginY) / tiles.tileHeight) + 1, tiles.rows,
                                       &firstRow, &lastRow))
    {
        glBuffer.initialized = 0;
        state.SkipWithError("no tile of the layer is in view");
        return;
    }
    const auto visit = [&](auto&& tile) {
        for (int64_t row = firstRow; row <= lastRow; ++row)
            for (int64_t column = firstColumn; column <= lastColumn; ++column)
                tile(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    };
    visit([&](uint32_t column, uint32_t row) { shown += tiles.Tile(column, row)->textureName != TileLayer::kNone; });
    const bench::TimedSide arrays{[&] {
        for (int i = 0; i < kFramesPerRound; i++)
        {
            BeginFrame();
            tiles.DrawTileLayer(left, right, bottom, top, marginX, marginY);
            EndFrame();
        }
    }};
    const bench::TimedSide oneByOne{[&] {
        for (int i = 0; i < kFramesPerRound; i++)
        {
            BeginFrame();
            TerrainGeometry::SetBlendedTextureState();
            visit([&](uint32_t column, uint32_t row) { tiles.DrawTileLayerTile(column, row, left, bottom); });
            EndFrame();
        }
    }};
    bench::RatioFigures figures;
    for (auto _ : state)
        figures = bench::Interleave(arrays, oneByOne, kRounds);
    glBuffer.initialized = 0;
    Report(state, {"tile", "tiles", "arrays", "tile by tile", "arrays_ms", "tile_by_tile_ms"}, shown, figures);
}

} // namespace

BENCHMARK(CloudPass)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TilePass)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
