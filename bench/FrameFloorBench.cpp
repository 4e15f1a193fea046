// The game's frame against the floor of its fill, at 1280 x 1024 under the
// software renderer on a shown window (run it under Xvfb), for each of the
// demo scenario's first three levels and for the first level with the pools
// full (particles, projectiles, 20 enemy aircraft and 100 pieces of debris).
// In every scene the player holds all three triggers, as in play, so the
// frame carries the player's shots and their effects.
//
// Measured: the game's loop as the frame benchmark runs it, a world step and
// the real draw pass, cleared as the game's screen clears it, swapped and
// finished (glFinish). The fragments each frame writes are counted with
// occlusion queries (GL_SAMPLES_PASSED), those written blended apart from
// those written with blending off (FragmentFloor.h).
// Floor: a frame that writes the same numbers of blended and of opaque
// fragments, frame by frame, as the cheapest drawing can: textured,
// screen-sized quads, the opaque ones with blending off and the blended ones
// blended, one draw each (FragmentFloor.h), cleared, swapped and finished
// alike. The floor side carries the same queries and checks that it wrote
// both counts it was asked to. The floor steps no world: the world step is
// the game's own work, and its time is printed beside the figures.
//
// 31 rounds of 10 frames, the sides alternating and the order swapped every
// round; the figure is the median of the rounds' ratios of wall time, printed
// with their spread and with the median ratio of processor time (every thread
// of the process, the renderer's included). Goals, judged on the wall time:
// within 1.3x the floor on levels 1 to 3, within 1.5x with the pools full.
// After the figures each item of the frame is timed (finished before the
// next) and counted, and its time per fragment printed against the floor's,
// with the sprites gathered into runs and drawn one by one; beside it,
// against the floor drawing the item's fragments finished on its own alike,
// so that a small item's finish is not taken for slow drawing.
//
// The scenes run once with the renderer on 2 threads and once on its default
// count (one a processor), each in a process of its own (the renderer reads
// its thread count once); with LP_NUM_THREADS set, only on that count. The
// program exits non-zero when a goal is missed or a scene cannot be built.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DemoWorld.h"
#include "FragmentFloor.h"
#include "GLBuffer.h"
#include "GLTestContext.h"
#include "Game.h"
#include "InterleavedRatio.h"
#include "SharedWorld.h"
#include "SpriteQuadBatch.h"
#include "World.h"
#include "WorldFrame.h"

namespace {

using fragment_floor::Fragments;

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kFramesPerRound = 10;
constexpr int kRounds = 31;
// World steps with the triggers held before a scene is timed, so that its
// shots are out.
constexpr int kFiringSteps = 60;

fragment_floor::FloorDrawing floorDrawing;

// Every trigger held, as a player in a fight holds them.
void HoldFire(WorldControls* keyboard, WorldControls*)
{
    keyboard->firePrimary = keyboard->fireSecondary = keyboard->fireTertiary = 1;
}

void EndFrame()
{
    GLTestContext::Swap();
    glFinish();
}

// The counts of the last run of each side, frame by frame.
fragment_floor::Count gameCounts[kFramesPerRound], floorCounts[kFramesPerRound];
Fragments gameFragments[kFramesPerRound] = {};
Fragments floorFragments[kFramesPerRound] = {};
Fragments gameTotal, floorTotal;
// Floor frames that did not write what they were asked to, and counts whose
// blending changed more often than they could follow.
int floorMisses = 0, overflows = 0;
// Query stretches of the game's frames (one a change of blending, plus one).
uint64_t gameStretches = 0;

void ReadFragments(const fragment_floor::Count* counts, Fragments* into, Fragments* total)
{
    for (int frame = 0; frame < kFramesPerRound; ++frame)
    {
        into[frame] = counts[frame].Read();
        overflows += counts[frame].overflowed;
        total->blended += into[frame].blended;
        total->opaque += into[frame].opaque;
    }
}

const bench::TimedSide gameSide{[] {
                                     for (int frame = 0; frame < kFramesPerRound; ++frame)
                                     {
                                         UpdateGameObjects(world);
                                         world_frame::BeginAsGame(kWidth, kHeight);
                                         fragment_floor::Begin(&gameCounts[frame]);
                                         DrawGameObjects(world);
                                         fragment_floor::End();
                                         EndFrame();
                                     }
                                 },
                                [] {
                                    ReadFragments(gameCounts, gameFragments, &gameTotal);
                                    for (const fragment_floor::Count& count : gameCounts)
                                        gameStretches += static_cast<uint64_t>(count.stretches);
                                }};

const bench::TimedSide floorSide{[] {
                                      for (int frame = 0; frame < kFramesPerRound; ++frame)
                                      {
                                          world_frame::Begin(kWidth, kHeight);
                                          fragment_floor::Begin(&floorCounts[frame]);
                                          floorDrawing.Draw(gameFragments[frame]);
                                          fragment_floor::End();
                                          EndFrame();
                                      }
                                  },
                                 [] {
                                     ReadFragments(floorCounts, floorFragments, &floorTotal);
                                     for (int frame = 0; frame < kFramesPerRound; ++frame)
                                         floorMisses += !(floorFragments[frame] == gameFragments[frame]);
                                 }};

// Where a frame's fragments and time go: each item finished before the next
// starts and its fragments counted, summed over a few frames.
struct Item
{
    const char* name = nullptr;
    double ms = 0;
    Fragments fragments;
    // The floor's time for the same fragments, finished alike.
    double floorMs = 0;
};
constexpr int kMaxItems = 48;
Item items[kMaxItems];
int itemCount = 0, currentItem = -1;
std::chrono::steady_clock::time_point itemStart;
fragment_floor::Count itemFragmentCount;
// The items of the frame being drawn, in order, with their fragments.
struct Drawn
{
    int item;
    Fragments fragments;
};
Drawn drawnItems[kMaxItems * 2];
int drawnCount = 0;

void CloseItem()
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    if (currentItem >= 0)
    {
        fragment_floor::End();
        items[currentItem].ms += std::chrono::duration<double, std::milli>(now - itemStart).count();
        const Fragments fragments = itemFragmentCount.Read();
        overflows += itemFragmentCount.overflowed;
        items[currentItem].fragments.blended += fragments.blended;
        items[currentItem].fragments.opaque += fragments.opaque;
        if (drawnCount < kMaxItems * 2)
            drawnItems[drawnCount++] = {currentItem, fragments};
    }
    currentItem = -1;
}

void OpenItem(const char* name)
{
    CloseItem();
    for (int i = 0; i < itemCount; ++i)
        if (std::strcmp(items[i].name, name) == 0)
            currentItem = i;
    if (currentItem < 0 && itemCount < kMaxItems)
    {
        items[itemCount] = {name, 0.0, {}, 0.0};
        currentItem = itemCount++;
    }
    if (currentItem >= 0)
        fragment_floor::Begin(&itemFragmentCount);
    itemStart = std::chrono::steady_clock::now();
}

// The items of a few frames against the floor's time per fragment, the
// sprites gathered into runs (as the game draws them) or drawn one by one.
void PrintItems(double floorNanosecondsPerFragment, bool gathered)
{
    constexpr int kFrames = 10;
    sprite_quad_batch::Allow(gathered);
    itemCount = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        UpdateGameObjects(world);
        world_frame::BeginAsGame(kWidth, kHeight);
        glFinish();
        drawnCount = 0;
        world.sources.drawPass = &OpenItem;
        DrawGameObjects(world);
        CloseItem();
        world.sources.drawPass = nullptr;
        EndFrame();
        // The floor of each item that wrote anything, drawn and finished
        // on its own as the item was: small items pay the finish too.
        world_frame::Begin(kWidth, kHeight);
        glFinish();
        for (int i = 0; i < drawnCount; ++i)
        {
            if (drawnItems[i].fragments.Total() == 0)
                continue;
            const auto begin = std::chrono::steady_clock::now();
            floorDrawing.Draw(drawnItems[i].fragments);
            glFinish();
            items[drawnItems[i].item].floorMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        }
        EndFrame();
    }
    sprite_quad_batch::Allow(true);
    std::printf("  sprites %s:\n", gathered ? "gathered into runs" : "drawn one by one");
    std::printf("  %-34s %8s %10s %9s %14s %10s %12s\n", "item (each finished)", "ms", "screens", "% opaque",
                "x floor/pixel", "floor ms", "x floor item");
    for (int i = 0; i < itemCount; ++i)
    {
        const double ms = items[i].ms / kFrames;
        const double fragments = static_cast<double>(items[i].fragments.Total()) / kFrames;
        const double opaqueShare = items[i].fragments.Total() > 0 ? 100.0 *
                                                                       static_cast<double>(items[i].fragments.opaque) /
                                                                       static_cast<double>(items[i].fragments.Total())
                                                                 : 0.0;
        const double ratio = fragments > 0 ? 1e6 * ms / fragments / floorNanosecondsPerFragment : 0.0;
        const double floorMs = items[i].floorMs / kFrames;
        std::printf("  %-34s %8.3f %10.3f %9.0f %14.2f %10.3f %12.2f\n", items[i].name, ms,
                    fragments / (kWidth * kHeight), opaqueShare, ratio, floorMs, floorMs > 0 ? ms / floorMs : 0.0);
    }
}

double StepMilliseconds()
{
    const auto begin = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFramesPerRound; ++frame)
        UpdateGameObjects(world);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() /
           kFramesPerRound;
}

struct Scene
{
    const char* name;
    int level;
    bool fullPools;
    double goal;
};

// One scene's figures; false when its goal is missed or it cannot be built.
bool RunScene(const Scene& scene, const char* threads)
{
    if (const char* problem = demo_world::StartShownLevel(kWidth, kHeight, scene.level - 1))
    {
        std::printf("%s, renderer threads %s: %s (goal <= %.2f: missed)\n", scene.name, threads, problem, scene.goal);
        std::fflush(stdout);
        return false;
    }
    if (scene.fullPools)
        demo_world::FillPools(20, 100);
    world.sources.controls = &HoldFire;
    for (int step = 0; step < kFiringSteps; ++step)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;
    gameTotal = floorTotal = {};
    floorMisses = overflows = 0;
    gameStretches = 0;
    const bench::RatioFigures figures = bench::Interleave(gameSide, floorSide, kRounds);
    const double stepMs = StepMilliseconds();
    const double gameMs = 1e3 * figures.measuredMedian / kFramesPerRound;
    const double floorMs = 1e3 * figures.baselineMedian / kFramesPerRound;
    const double framesCounted = static_cast<double>((kRounds + 1) * kFramesPerRound);
    const double screens = static_cast<double>(gameTotal.Total()) / framesCounted / (kWidth * kHeight);
    const double opaqueShare =
        gameTotal.Total() > 0 ? 100.0 * static_cast<double>(gameTotal.opaque) / static_cast<double>(gameTotal.Total())
                              : 0.0;
    std::printf("%s, renderer threads %s: frame %.2f ms (world step %.2f ms of it), floor %.2f ms; %.2f screens of "
                "fragments a frame, %.0f %% of them opaque (%.1f query stretches a frame); %d floor frames of %d "
                "wrote other blended or opaque counts than the game's; %d counts lost the blend state\n",
                scene.name, threads, gameMs, stepMs, floorMs, screens, opaqueShare,
                static_cast<double>(gameStretches) / framesCounted, floorMisses, (kRounds + 1) * kFramesPerRound,
                overflows);
    bench::PrintSpread(figures);
    // The floor's time per fragment, its clear and swap taken out by a
    // frame that writes none.
    const auto emptyBegin = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFramesPerRound; ++frame)
    {
        world_frame::Begin(kWidth, kHeight);
        EndFrame();
    }
    const double emptyMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - emptyBegin)
                               .count() /
                           kFramesPerRound;
    const double floorFragmentsPerFrame = static_cast<double>(floorTotal.Total()) / framesCounted;
    const double floorNs = floorFragmentsPerFrame > 0 ? 1e6 * std::max(floorMs - emptyMs, 1e-3) / floorFragmentsPerFrame
                                                      : 1.0;
    std::printf("  clear and swap alone %.2f ms; the floor's fill %.3f ns a fragment\n", emptyMs, floorNs);
    PrintItems(floorNs, false);
    PrintItems(floorNs, true);
    glBuffer.initialized = 0;
    world.sources.controls = &NoWorldControls;
    const bool met = figures.medianRatio <= scene.goal && floorMisses == 0 && overflows == 0;
    std::printf("%s, renderer threads %s: frame / floor median ratio %.2f, processor time %.2f (goal <= %.2f: %s)\n",
                scene.name, threads, figures.medianRatio, figures.processorMedianRatio, scene.goal,
                met ? "met" : "missed");
    std::fflush(stdout);
    return met;
}

// The scenes on the renderer's thread count now set; 0 when every goal is met.
int RunScenes()
{
    std::string threads = "default (" + std::to_string(std::thread::hardware_concurrency()) + " processors)";
    if (const char* set = getenv("LP_NUM_THREADS"))
        threads = set;
    setenv("SDL_VIDEODRIVER", getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!GLTestContext::Acquire(kWidth, kHeight, true))
    {
        std::printf("renderer threads %s: no GL context (goal frame ratios: missed)\n", threads.c_str());
        return 1;
    }
    if (!fragment_floor::queryCalls.Load())
    {
        std::printf("renderer threads %s: the context counts no fragments (goal frame ratios: missed)\n",
                    threads.c_str());
        return 1;
    }
    floorDrawing.Make(kWidth, kHeight);
    bench::PrintLoadAverage("as the scenes start");
    const Scene scenes[] = {{"level 1", 1, false, 1.3},
                            {"level 2", 2, false, 1.3},
                            {"level 3", 3, false, 1.3},
                            {"level 1 with the pools full", 1, true, 1.5}};
    bool allMet = true;
    for (const Scene& scene : scenes)
        allMet = RunScene(scene, threads.c_str()) && allMet;
    bench::PrintLoadAverage("as the scenes end");
    return allMet ? 0 : 1;
}

// This program again, on the renderer's thread count `threads` (nullptr: its
// default); its exit status.
int RunOn(const char* threads)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        if (threads != nullptr)
            setenv("LP_NUM_THREADS", threads, 1);
        else
            unsetenv("LP_NUM_THREADS");
        char self[] = "/proc/self/exe";
        char flag[] = "--on-this-thread-count";
        char* argv[] = {self, flag, nullptr};
        execv(self, argv);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc > 1 && std::strcmp(argv[1], "--on-this-thread-count") == 0) || getenv("LP_NUM_THREADS") != nullptr)
        return RunScenes();
    const int onTwo = RunOn("2");
    const int onDefault = RunOn(nullptr);
    return onTwo != 0 || onDefault != 0 ? 1 : 0;
}
