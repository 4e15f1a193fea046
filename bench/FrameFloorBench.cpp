// The game's frame against the floor of its fill, at 1280 x 1024 under the
// software renderer on a shown window (run it under Xvfb), for each of the
// demo scenario's first three levels and for the first level with the pools
// full (particles, projectiles, 20 enemy aircraft and 100 pieces of debris).
//
// Measured: the game's loop as the frame benchmark runs it, a world step and
// the real draw pass, cleared as the game's screen clears it, swapped and
// finished (glFinish). The fragments each frame writes are counted with an
// occlusion query (GL_SAMPLES_PASSED).
// Floor: a frame that writes the same number of fragments, frame by frame, as
// the cheapest drawing can: textured, blended, screen-sized quads in one draw
// (the remainder in one part quad and one part row), cleared, swapped and
// finished alike. The floor side carries the same query and checks that it
// wrote what it was asked to. The floor steps no world: the world step is the
// game's own work, and its time is printed beside the figures.
//
// 15 rounds of 10 frames, the sides alternating and the order swapped every
// round; the figure is the median of the rounds' ratios. Goals: within 1.3x
// the floor on levels 1 to 3, within 1.5x with the pools full. After the
// figures each item of the frame is timed (finished before the next) and
// counted, and its time per fragment printed against the floor's, with the
// sprites gathered into runs and drawn one by one; beside it, against the
// floor drawing the item's fragments finished on its own alike, so that a
// small item's finish is not taken for slow drawing. The
// program exits non-zero when a goal is missed or a scene cannot be built.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLTestContext.h"
#include "Game.h"
#include "InterleavedRatio.h"
#include "PlatformGLContext.h"
#include "SharedWorld.h"
#include "SpriteQuadBatch.h"
#include "World.h"
#include "WorldFrame.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kFramesPerRound = 10;
constexpr int kRounds = 15;
constexpr int kFloorTextureSide = 256;
// Whole screens the floor draws at most in one frame, beside its part quads.
constexpr int kMaxFloorScreens = 32;

struct QueryCalls
{
    PFNGLGENQUERIESPROC gen = nullptr;
    PFNGLBEGINQUERYPROC begin = nullptr;
    PFNGLENDQUERYPROC end = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC result = nullptr;
    GLuint queries[kFramesPerRound] = {};

    bool Load()
    {
        gen = reinterpret_cast<PFNGLGENQUERIESPROC>(platform::PlatformGLContext::GetProcAddress("glGenQueries"));
        begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(platform::PlatformGLContext::GetProcAddress("glBeginQuery"));
        end = reinterpret_cast<PFNGLENDQUERYPROC>(platform::PlatformGLContext::GetProcAddress("glEndQuery"));
        result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(
            platform::PlatformGLContext::GetProcAddress("glGetQueryObjectuiv"));
        if (gen == nullptr || begin == nullptr || end == nullptr || result == nullptr)
            return false;
        gen(kFramesPerRound, queries);
        return glGetError() == GL_NO_ERROR;
    }
    GLuint Result(int frame) const
    {
        GLuint samples = 0;
        result(queries[frame], GL_QUERY_RESULT, &samples);
        return samples;
    }
} query;

// The floor's drawing: a texture of sprite-like pixels (colour and varied
// alpha, premultiplied) and the vertex arrays of its quads, made once.
struct Floor
{
    GLuint texture = 0;
    // Whole screens, then a part quad of whole rows, then a part row.
    float positions[(kMaxFloorScreens + 2) * 8] = {};
    float textureCoordinates[(kMaxFloorScreens + 2) * 8] = {};

    void Make()
    {
        static uint8_t pixels[kFloorTextureSide * kFloorTextureSide * 4];
        for (int y = 0; y < kFloorTextureSide; ++y)
            for (int x = 0; x < kFloorTextureSide; ++x)
            {
                uint8_t* p = &pixels[(y * kFloorTextureSide + x) * 4];
                const int alpha = (x * 3 + y * 5) % 256;
                p[0] = static_cast<uint8_t>(x * alpha / 255);
                p[1] = static_cast<uint8_t>(y * alpha / 255);
                p[2] = static_cast<uint8_t>(((x ^ y) & 255) * alpha / 255);
                p[3] = static_cast<uint8_t>(alpha);
            }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kFloorTextureSide, kFloorTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }

    // One quad over [0, width] x [0, height] of the screen, the texture a
    // texel a pixel.
    void SetQuad(int at, float width, float height)
    {
        const float x[4] = {0, 0, width, width}, y[4] = {0, height, height, 0};
        for (int corner = 0; corner < 4; ++corner)
        {
            positions[at * 8 + corner * 2] = x[corner];
            positions[at * 8 + corner * 2 + 1] = y[corner];
            textureCoordinates[at * 8 + corner * 2] = x[corner] / kFloorTextureSide;
            textureCoordinates[at * 8 + corner * 2 + 1] = y[corner] / kFloorTextureSide;
        }
    }

    // `fragments` fragments as textured, blended quads: whole screens, one
    // part of whole rows and one part of a row, in one draw.
    void Draw(GLuint fragments)
    {
        const GLuint screen = kWidth * kHeight;
        int quads = 0;
        GLuint left = fragments;
        while (left >= screen && quads < kMaxFloorScreens)
        {
            SetQuad(quads++, kWidth, kHeight);
            left -= screen;
        }
        if (left >= static_cast<GLuint>(kWidth))
        {
            SetQuad(quads++, kWidth, static_cast<float>(left / kWidth));
            left %= kWidth;
        }
        if (left > 0)
            SetQuad(quads++, static_cast<float>(left), 1.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1, 1, 1, 1);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates);
        glDrawArrays(GL_QUADS, 0, quads * 4);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
} floorDrawing;

void EndFrame()
{
    GLTestContext::Swap();
    glFinish();
}

// Fragments of the last run of each side, frame by frame.
GLuint gameFragments[kFramesPerRound] = {};
GLuint floorFragments[kFramesPerRound] = {};
uint64_t gameTotal = 0, floorTotal = 0;
// Floor frames that did not write what they were asked to.
int floorMisses = 0;

void ReadFragments(GLuint* into, uint64_t* total)
{
    for (int frame = 0; frame < kFramesPerRound; ++frame)
    {
        into[frame] = query.Result(frame);
        *total += into[frame];
    }
}

const bench::TimedSide gameSide{[] {
                                     for (int frame = 0; frame < kFramesPerRound; ++frame)
                                     {
                                         UpdateGameObjects(world);
                                         world_frame::BeginAsGame(kWidth, kHeight);
                                         query.begin(GL_SAMPLES_PASSED, query.queries[frame]);
                                         DrawGameObjects(world);
                                         query.end(GL_SAMPLES_PASSED);
                                         EndFrame();
                                     }
                                 },
                                [] { ReadFragments(gameFragments, &gameTotal); }};

const bench::TimedSide floorSide{[] {
                                      for (int frame = 0; frame < kFramesPerRound; ++frame)
                                      {
                                          world_frame::Begin(kWidth, kHeight);
                                          query.begin(GL_SAMPLES_PASSED, query.queries[frame]);
                                          floorDrawing.Draw(gameFragments[frame]);
                                          query.end(GL_SAMPLES_PASSED);
                                          EndFrame();
                                      }
                                  },
                                 [] {
                                     ReadFragments(floorFragments, &floorTotal);
                                     for (int frame = 0; frame < kFramesPerRound; ++frame)
                                         floorMisses += floorFragments[frame] != gameFragments[frame];
                                 }};

// Where a frame's fragments and time go: each item finished before the next
// starts and its fragments counted, summed over a few frames.
struct Item
{
    const char* name = nullptr;
    double ms = 0;
    uint64_t fragments = 0;
    // The floor's time for the same fragments, finished alike.
    double floorMs = 0;
};
constexpr int kMaxItems = 48;
Item items[kMaxItems];
int itemCount = 0, currentItem = -1;
std::chrono::steady_clock::time_point itemStart;
GLuint itemQuery = 0;
// The items of the frame being drawn, in order, with their fragments.
struct Drawn
{
    int item;
    GLuint fragments;
};
Drawn drawnItems[kMaxItems * 2];
int drawnCount = 0;

void CloseItem()
{
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    if (currentItem >= 0)
    {
        query.end(GL_SAMPLES_PASSED);
        items[currentItem].ms += std::chrono::duration<double, std::milli>(now - itemStart).count();
        GLuint fragments = 0;
        query.result(itemQuery, GL_QUERY_RESULT, &fragments);
        items[currentItem].fragments += fragments;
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
        items[itemCount] = {name, 0.0, 0, 0.0};
        currentItem = itemCount++;
    }
    if (currentItem >= 0)
        query.begin(GL_SAMPLES_PASSED, itemQuery);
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
            if (drawnItems[i].fragments == 0)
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
    std::printf("  %-34s %8s %10s %14s %10s %12s\n", "item (each finished)", "ms", "screens", "x floor/pixel",
                "floor ms", "x floor item");
    for (int i = 0; i < itemCount; ++i)
    {
        const double ms = items[i].ms / kFrames;
        const double fragments = static_cast<double>(items[i].fragments) / kFrames;
        const double ratio = fragments > 0 ? 1e6 * ms / fragments / floorNanosecondsPerFragment : 0.0;
        const double floorMs = items[i].floorMs / kFrames;
        std::printf("  %-34s %8.3f %10.3f %14.2f %10.3f %12.2f\n", items[i].name, ms, fragments / (kWidth * kHeight),
                    ratio, floorMs, floorMs > 0 ? ms / floorMs : 0.0);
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
bool RunScene(const Scene& scene)
{
    if (const char* problem = demo_world::StartShownLevel(kWidth, kHeight, scene.level - 1))
    {
        std::printf("%s: %s (goal <= %.2f: missed)\n", scene.name, problem, scene.goal);
        std::fflush(stdout);
        return false;
    }
    if (scene.fullPools)
        demo_world::FillPools(20, 100);
    glBuffer.initialized = 1;
    gameTotal = floorTotal = 0;
    floorMisses = 0;
    const bench::RatioFigures figures = bench::Interleave(gameSide, floorSide, kRounds);
    const double stepMs = StepMilliseconds();
    const double gameMs = 1e3 * figures.measuredMedian / kFramesPerRound;
    const double floorMs = 1e3 * figures.baselineMedian / kFramesPerRound;
    const double screens = static_cast<double>(gameTotal) / (kRounds + 1) / kFramesPerRound / (kWidth * kHeight);
    std::printf("%s: frame %.2f ms (world step %.2f ms of it), floor %.2f ms, %.2f screens of fragments a frame; "
                "%d floor frames of %d wrote other than the game's count\n",
                scene.name, gameMs, stepMs, floorMs, screens, floorMisses, (kRounds + 1) * kFramesPerRound);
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
    const double floorFragmentsPerFrame = static_cast<double>(floorTotal) / (kRounds + 1) / kFramesPerRound;
    const double floorNs = floorFragmentsPerFrame > 0 ? 1e6 * std::max(floorMs - emptyMs, 1e-3) / floorFragmentsPerFrame
                                                      : 1.0;
    std::printf("  clear and swap alone %.2f ms; the floor's fill %.3f ns a fragment\n", emptyMs, floorNs);
    PrintItems(floorNs, false);
    PrintItems(floorNs, true);
    glBuffer.initialized = 0;
    const bool met = figures.medianRatio <= scene.goal && floorMisses == 0;
    std::printf("%s, renderer threads %s: frame / floor median ratio %.2f (goal <= %.2f: %s)\n", scene.name,
                getenv("LP_NUM_THREADS"), figures.medianRatio, scene.goal, met ? "met" : "missed");
    std::fflush(stdout);
    return met;
}

} // namespace

int main()
{
    // The renderer's thread count the frame goals are set for, unless the
    // environment names one; a visible window when there is a display.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!GLTestContext::Acquire(kWidth, kHeight, true))
    {
        std::printf("no GL context (goal frame ratios: missed)\n");
        return 1;
    }
    if (!query.Load())
    {
        std::printf("the context counts no fragments (goal frame ratios: missed)\n");
        return 1;
    }
    query.gen(1, &itemQuery);
    floorDrawing.Make();
    bench::PrintLoadAverage("as the scenes start");
    const Scene scenes[] = {{"level 1", 1, false, 1.3},
                            {"level 2", 2, false, 1.3},
                            {"level 3", 3, false, 1.3},
                            {"level 1 with the pools full", 1, true, 1.5}};
    bool allMet = true;
    for (const Scene& scene : scenes)
        allMet = RunScene(scene) && allMet;
    bench::PrintLoadAverage("as the scenes end");
    return allMet ? 0 : 1;
}
