// A full frame of each of the demo scenario's first three levels at
// 1280 x 1024 under the software renderer, with the pools full: 9,999 particles, 250 projectiles,
// 20 enemy aircraft and 100 pieces of debris around the player's aircraft,
// the ground layers, the panel and the overlays. Each frame runs a world step
// first, as the game does, so the picture moves from frame to frame.
//
// The renderer runs on the 2 threads the goal is set for (LP_NUM_THREADS=2, set
// here unless the environment sets it), and the frames go to a visible window
// when there is a display (run it under Xvfb), else to a hidden one.
//
// The frame is cleared as the game's screen clears it (world_frame::
// BeginAsGame). Baseline: the frame's pixel floor (FragmentFloor.h), the
// same numbers of blended and of opaque fragments as the frame wrote, frame
// by frame, drawn as the cheapest drawing can, cleared, swapped and finished
// alike; it checks that it wrote both counts. The floor steps no world: the
// world step is the game's own work. Both paths end each frame with the swap
// and glFinish, so the clock stops when the frame is complete. 31 rounds of
// 10 frames each, measured and baseline alternating; the figures are the
// medians as frames per second and the median ratio of the two, wall and
// processor time, with the spread of the rounds. Goal: the frame within 1.5x
// its floor (wall time) on each level; the program exits non-zero when it is
// missed. After the figures, the time of each item of the frame (each
// finished before the next) is printed. With DRAW_PASS_PICTURES set to a
// folder, a frame of each level is saved there as level-<n>.png.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BackgroundLayer.h"
#include "DemoWorld.h"
#include "FragmentFloor.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "InterleavedRatio.h"
#include "ParticleList.h"
#include "ProjectileList.h"
#include "SharedWorld.h"
#include "WorldView.h"
#include "World.h"
#include "WorldFrame.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kFramesPerRound = 10;
constexpr int kRounds = 15;
// Rounds of the frame against its floor.
constexpr int kFloorRounds = 31;
constexpr double kGoal = 1.5;
bool goalMissed = false;

using fragment_floor::Fragments;
fragment_floor::FloorDrawing floorDrawing;
// The counts of the last run of each side, frame by frame.
fragment_floor::Count frameCounts[kFramesPerRound], floorCounts[kFramesPerRound];
Fragments frameFragments[kFramesPerRound] = {};
// Floor frames that wrote other counts than the game's, and counts that lost
// the blend state.
int floorMisses = 0, countsLost = 0;
uint64_t fragmentsCounted = 0, opaqueCounted = 0;

void BeginFrame()
{
    world_frame::Begin(kWidth, kHeight);
}

void EndFrame()
{
    GLTestContext::Swap();
    glFinish();
}

// Where a frame's time goes: each item's time up to the next, every item
// finished (glFinish) before the next starts; summed over a few frames.
struct ItemTime
{
    const char* name = nullptr;
    double ms = 0;
};
ItemTime itemTimes[32];
int itemCount = 0, currentItem = -1;
std::chrono::steady_clock::time_point itemStart;

void CloseItem()
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    if (currentItem >= 0)
        itemTimes[currentItem].ms += std::chrono::duration<double, std::milli>(now - itemStart).count();
    itemStart = now;
}

void TimeItem(const char* name)
{
    CloseItem();
    currentItem = -1;
    for (int i = 0; i < itemCount; i++)
        if (std::strcmp(itemTimes[i].name, name) == 0)
            currentItem = i;
    if (currentItem < 0 && itemCount < 32)
    {
        itemTimes[itemCount] = {name, 0.0};
        currentItem = itemCount++;
    }
}

void PrintItemTimes()
{
    constexpr int kFrames = 10;
    itemCount = 0;
    double total = 0;
    for (int frame = 0; frame < kFrames; frame++)
    {
        // A world step first, as in the frames measured.
        UpdateGameObjects(world);
        const auto start = std::chrono::steady_clock::now();
        BeginFrame();
        world.sources.drawPass = &TimeItem;
        currentItem = -1;
        glFinish();
        itemStart = std::chrono::steady_clock::now();
        DrawGameObjects(world);
        CloseItem();
        world.sources.drawPass = nullptr;
        EndFrame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double items = 0;
    for (int i = 0; i < itemCount; i++)
    {
        std::printf("  %-34s %6.2f ms\n", itemTimes[i].name, itemTimes[i].ms / kFrames);
        items += itemTimes[i].ms / kFrames;
    }
    std::printf("  items together %.2f ms; the frames timed item by item %.2f ms each (clear, items, swap)\n", items,
                total / kFrames);
}

// How many passes the bottom ground layer draws over the frame: the mean
// over the triangles the view takes in (triangles of a layer are of one
// size, so this is the passes per pixel it covers), and the share of those
// triangles that blend two or three textures in passes of their own.
void PrintBottomLayerPasses()
{
    const BackgroundLayer& layer = world.layers.backgroundLayer0;
    if (layer.initialized == 0)
        return;
    // The zoom is centred on the ship's display point; the layer puts the
    // map point (world.view.backgroundXOffset, world.view.backgroundYOffset) at the origin.
    const double s = world.view.screenScale > 0.0 ? world.view.screenScale : 1.0;
    const double width = world.view.backgroundAreaWidth / s, height = world.view.backgroundAreaHeight / s;
    const double left = world.view.backgroundXOffset + world.view.shipDisplayX - world.view.shipDisplayX / s;
    const double bottom = world.view.backgroundYOffset + world.view.shipDisplayY - world.view.shipDisplayY / s;
    constexpr uint32_t kPasses[8] = {0, 1, 1, 2, 1, 2, 2, 3};
    uint64_t triangles = 0, passes = 0, blended = 0;
    for (uint32_t row = 0; row < layer.triangleRows; ++row)
        for (uint32_t index = 0; index < layer.trianglesPerRow; ++index)
        {
            const BackgroundLayer::BackgroundLayerTriangle* triangle = layer.Triangle(index, row);
            const auto& c = triangle->corners;
            const double x = (c[0].x + c[1].x + c[2].x) / 3.0, y = (c[0].y + c[1].y + c[2].y) / 3.0;
            if (x < left || x >= left + width || y < bottom || y >= bottom + height)
                continue;
            ++triangles;
            passes += kPasses[triangle->blendClass & 7];
            blended += kPasses[triangle->blendClass & 7] > 1;
        }
    if (triangles != 0)
        std::printf("  bottom layer: %.2f passes per covered pixel, %.0f %% of its %llu triangles in view drawn in 2-3 "
                    "passes\n",
                    static_cast<double>(passes) / static_cast<double>(triangles),
                    100.0 * static_cast<double>(blended) / static_cast<double>(triangles),
                    static_cast<unsigned long long>(triangles));
}

// The demo level (1 the first) with the pools full; false (and the
// benchmark skipped) when it cannot be built.
bool BuildFullScene(benchmark::State& state, int level)
{
    static int built = 0;
    if (built == level)
        return true;
    if (const char* problem = demo_world::StartShownLevel(kWidth, kHeight, level - 1))
    {
        state.SkipWithError(problem);
        built = 0;
        return false;
    }
    demo_world::FillPools(20, 100);
    built = level;
    return true;
}

void FullFrame(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    if (!BuildFullScene(state, level))
    {
        std::printf("level %d full frame: the scene cannot be built (goal <= %.2f: missed)\n", level, kGoal);
        goalMissed = true;
        return;
    }
    if (floorDrawing.texture == 0)
    {
        if (!fragment_floor::queryCalls.Load())
        {
            state.SkipWithError("the context counts no fragments");
            std::printf("level %d full frame: no fragment counts (goal <= %.2f: missed)\n", level, kGoal);
            goalMissed = true;
            return;
        }
        floorDrawing.Make(kWidth, kHeight);
    }
    glBuffer.initialized = 1;
    floorMisses = countsLost = 0;
    fragmentsCounted = opaqueCounted = 0;
    const bench::TimedSide frame{[] {
                                     for (int i = 0; i < kFramesPerRound; i++)
                                     {
                                         UpdateGameObjects(world);
                                         world_frame::BeginAsGame(kWidth, kHeight);
                                         fragment_floor::Begin(&frameCounts[i]);
                                         DrawGameObjects(world);
                                         fragment_floor::End();
                                         EndFrame();
                                     }
                                 },
                                 [] {
                                     for (int i = 0; i < kFramesPerRound; i++)
                                     {
                                         frameFragments[i] = frameCounts[i].Read();
                                         countsLost += frameCounts[i].overflowed;
                                         fragmentsCounted += frameFragments[i].Total();
                                         opaqueCounted += frameFragments[i].opaque;
                                     }
                                 }};
    const bench::TimedSide floorFrame{[] {
                                     for (int i = 0; i < kFramesPerRound; i++)
                                     {
                                         BeginFrame();
                                         fragment_floor::Begin(&floorCounts[i]);
                                         floorDrawing.Draw(frameFragments[i]);
                                         fragment_floor::End();
                                         EndFrame();
                                     }
                                 },
                                 [] {
                                     for (int i = 0; i < kFramesPerRound; i++)
                                     {
                                         floorMisses += !(floorCounts[i].Read() == frameFragments[i]);
                                         countsLost += floorCounts[i].overflowed;
                                     }
                                 }};
    std::printf("level %d, where a frame's time goes as the measuring starts:\n", level);
    PrintItemTimes();
    bench::RatioFigures figures;
    for (auto _ : state)
        figures = bench::Interleave(frame, floorFrame, kFloorRounds);
    std::printf("level %d, and as it ends:\n", level);
    PrintItemTimes();
    PrintBottomLayerPasses();
    const ParticleList& particles = *world.effects.particles;
    std::printf("  particles drawn: %u of %u (%u in view left out: no alpha, or no pixel centre covered)\n",
                particles.quadsDrawn, static_cast<unsigned>(particles.numberObjects), particles.quadsLeftOut);
    if (const char* folder = getenv("DRAW_PASS_PICTURES"))
    {
        BeginFrame();
        DrawGameObjects(world);
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EndFrame();
        const std::string path = std::string(folder) + "/level-" + std::to_string(level) + ".png";
        if (!GLCanvas::WritePNG(path, pixels, kWidth, kHeight))
            std::printf("could not write %s\n", path.c_str());
    }
    glBuffer.initialized = 0;
    const double frameFps = kFramesPerRound / figures.measuredMedian;
    const double floorFps = kFramesPerRound / figures.baselineMedian;
    const double framesCounted = static_cast<double>((kFloorRounds + 1) * kFramesPerRound);
    state.counters["particles"] = world.effects.particles->numberObjects;
    state.counters["projectiles"] = demo_world::LiveProjectiles();
    state.counters["frame_fps"] = frameFps;
    state.counters["floor_fps"] = floorFps;
    state.counters["frame_to_floor_ratio"] = figures.medianRatio;
    state.counters["frame_to_floor_processor_ratio"] = figures.processorMedianRatio;
    std::printf("level %d full frame %dx%d, renderer threads %s: %.1f fps (%.2f ms), its floor %.1f fps (%.2f ms); "
                "%.2f screens of fragments a frame, %.0f %% of them opaque; %d floor frames of %.0f wrote other "
                "counts than the frame's, %d counts lost the blend state\n",
                level, kWidth, kHeight, getenv("LP_NUM_THREADS"), frameFps,
                1e3 * figures.measuredMedian / kFramesPerRound, floorFps,
                1e3 * figures.baselineMedian / kFramesPerRound,
                static_cast<double>(fragmentsCounted) / framesCounted / (kWidth * kHeight),
                fragmentsCounted > 0 ? 100.0 * static_cast<double>(opaqueCounted) / static_cast<double>(fragmentsCounted)
                                     : 0.0,
                floorMisses, framesCounted, countsLost);
    bench::PrintSpread(figures);
    const bool met = figures.medianRatio <= kGoal && floorMisses == 0 && countsLost == 0;
    goalMissed = goalMissed || !met;
    std::printf("level %d full frame, renderer threads %s: frame / floor median ratio %.2f, processor time %.2f "
                "(goal <= %.2f: %s)\n",
                level, getenv("LP_NUM_THREADS"), figures.medianRatio, figures.processorMedianRatio, kGoal,
                met ? "met" : "missed");
    std::fflush(stdout);
}

// The projectile pass alone on the same scene: glows batched by sheet against
// each glow drawn by itself, the bodies alike in both. Each pass is drawn on
// a cleared frame and swapped, so both sides do the same clearing and
// swapping; the clock stops when the frame is finished.
void ProjectilePass(benchmark::State& state)
{
    if (!BuildFullScene(state, 1))
        return;
    glBuffer.initialized = 1;
    BeginFrame();
    DrawGameObjects(world);
    EndFrame();
    ProjectileList& shots = *world.effects.projectiles;
    const auto passes = [&shots](void (ProjectileList::*draw)(const ViewTransform&)) {
        return bench::TimedSide{[&shots, draw] {
            for (int i = 0; i < kFramesPerRound; i++)
            {
                BeginFrame();
                glEnable(GL_TEXTURE_2D);
                (shots.*draw)(world.viewTransform);
                EndFrame();
            }
        }};
    };
    bench::RatioFigures figures;
    for (auto _ : state)
        figures = bench::Interleave(passes(&ProjectileList::Draw), passes(&ProjectileList::DrawOneByOne), kRounds);
    glBuffer.initialized = 0;
    state.counters["projectiles"] = demo_world::LiveProjectiles();
    state.counters["batched_ms"] = 1e3 * figures.measuredMedian / kFramesPerRound;
    state.counters["one_by_one_ms"] = 1e3 * figures.baselineMedian / kFramesPerRound;
    state.counters["batched_to_one_by_one_ratio"] = figures.medianRatio;
    std::printf("projectile pass: batched %.2f ms, one by one %.2f ms, median ratio %.2f\n",
                1e3 * figures.measuredMedian / kFramesPerRound, 1e3 * figures.baselineMedian / kFramesPerRound,
                figures.medianRatio);
}

// The full frame of each level with the ground's triangles drawn each in one
// program against the ground drawn pass by pass, all else alike; both sides
// run the same world steps and end with the swap and glFinish.
void GroundPasses(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    if (!BuildFullScene(state, level))
        return;
    glBuffer.initialized = 1;
    const auto frames = [](bool combined) {
        return bench::TimedSide{[combined] {
            BackgroundLayer::AllowCombinedDrawing(combined);
            for (int i = 0; i < kFramesPerRound; i++)
            {
                UpdateGameObjects(world);
                BeginFrame();
                DrawGameObjects(world);
                EndFrame();
            }
            BackgroundLayer::AllowCombinedDrawing(true);
        }};
    };
    BackgroundLayer::AllowCombinedDrawing(true);
    if (!BackgroundLayer::CombinedDrawing())
    {
        glBuffer.initialized = 0;
        state.SkipWithError("the context runs no shader programs");
        return;
    }
    bench::RatioFigures figures;
    for (auto _ : state)
        figures = bench::Interleave(frames(true), frames(false), kRounds);
    glBuffer.initialized = 0;
    state.counters["combined_ms"] = 1e3 * figures.measuredMedian / kFramesPerRound;
    state.counters["pass_by_pass_ms"] = 1e3 * figures.baselineMedian / kFramesPerRound;
    std::printf("level %d full frame, ground in one program a triangle: %.2f ms (%.1f fps), pass by pass %.2f ms "
                "(%.1f fps), median ratio %.2f\n",
                level, 1e3 * figures.measuredMedian / kFramesPerRound, kFramesPerRound / figures.measuredMedian,
                1e3 * figures.baselineMedian / kFramesPerRound, kFramesPerRound / figures.baselineMedian,
                figures.medianRatio);
}

} // namespace

BENCHMARK(FullFrame)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectilePass)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GroundPasses)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The renderer's thread count the goal is set for; a visible window when
    // there is a display to show it on.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return goalMissed ? 1 : 0;
}
