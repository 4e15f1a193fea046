// Drawing the terrain of a 200 x 200 node map at 1024 x 768 under the
// software renderer: the bottom background mesh (200 x 200 nodes) with the
// middle and top meshes over it at two and four times the density, as the
// map builds them, every layer's textures blending across its triangles and
// the upper layers textured in patches. The view pans across the map from
// frame to frame.
//
// Baseline: the same frame without the terrain, cleared and swapped. Both
// paths end each frame with the swap and glFinish, so the clock stops when
// the frame is complete. Unless asked otherwise, 5 repetitions in random
// interleaved order; after the table the median frame time of each path is
// printed as frames per second, with the ratio of the two. The terrain is
// drawn both ways the context allows: each triangle's passes in one program
// and pass by pass, the whole terrain and the bottom layer alone; the
// terrain's own time of each (its frame less the bare frame) is compared.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BackgroundLayer.h"
#include "GLTestContext.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kNodes = 200;
constexpr uint32_t kTriangleWidth = 64, kTriangleHeight = 48;
constexpr uint32_t kTextureBase = 30000;
constexpr uint32_t kTextures = 4;

// A fixed pattern over the map: which texture a node shows (0 none), from a
// hash of its position, in patches a few nodes wide.
uint32_t Patch(uint32_t column, uint32_t row, uint32_t scale, uint32_t salt)
{
    uint32_t h = (column / scale) * 73856093u ^ (row / scale) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

struct Scene
{
    std::unique_ptr<SpriteManager> sprites;
    BackgroundLayer layers[3];
    double mapWidth = 0, mapHeight = 0;
    bool ready = false;

    Scene()
    {
        if (!GLTestContext::Acquire(kWidth, kHeight))
        {
            std::fprintf(stderr, "No OpenGL context: %s\n", GLTestContext::FailureText());
            return;
        }
        sprites = std::make_unique<SpriteManager>();
        SpriteManager::spriteManager = sprites.get();
        if (!sprites->Initialize())
            return;
        for (uint32_t t = 0; t < kTextures; ++t)
        {
            const std::vector<uint8_t> record =
                SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                    .Format(SpriteRecord::kRGBA)
                    .Size(64, 64)
                    .Tiling(1)
                    .Pixels([t](uint32_t x, uint32_t y, uint8_t* p) {
                        const uint32_t grain = (x * 7 + y * 13 + t * 29) % 23;
                        p[0] = static_cast<uint8_t>(60 + 40 * t + grain);
                        p[1] = static_cast<uint8_t>(180 - 30 * t + grain);
                        p[2] = static_cast<uint8_t>(40 + 50 * (t % 2) + grain);
                        p[3] = 255;
                    })
                    .Build();
            if (!sprites->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()),
                                                      kTextureBase + t))
                return;
        }
        // The map's three meshes: h x v, (2h - 2) x (2v - 1), (4h - 5) x (4v - 3).
        const uint32_t h[3] = {kNodes, 2 * kNodes - 2, 4 * kNodes - 5};
        const uint32_t v[3] = {kNodes, 2 * kNodes - 1, 4 * kNodes - 3};
        const uint32_t density[3] = {1, 2, 4};
        for (int l = 0; l < 3; ++l)
        {
            BackgroundLayer& layer = layers[l];
            if (!layer.InitializeLayer(h[l], v[l], kTriangleWidth / density[l], kTriangleHeight / density[l],
                                       kTextureBase))
                return;
            for (uint32_t row = 0; row < v[l]; ++row)
                for (uint32_t column = 0; column < h[l]; ++column)
                {
                    const uint32_t pick = Patch(column, row, 3 * density[l], l);
                    // The bottom is textured everywhere; the upper layers in patches.
                    if (l > 0 && pick % 3 != 0)
                        continue;
                    layer.SetNodeProperties(column, row, kTextureBase + pick % kTextures, 0, 0, 255, 255, 255, 255);
                }
            layer.ProcessBackgroundLayer(0, 0, 0, 0);
        }
        mapWidth = (kNodes - 1.5) * kTriangleWidth;
        mapHeight = (kNodes - 1.0) * kTriangleHeight;
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        ready = true;
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Draws the first `layerCount` layers (0: none) each frame, their passes
// combined in one program where the context runs it, or pass by pass.
void Frames(benchmark::State& state, int layerCount, bool combined = true)
{
    Scene& scene = TheScene();
    if (!scene.ready)
    {
        state.SkipWithError("the scene could not be built");
        return;
    }
    BackgroundLayer::AllowCombinedDrawing(combined);
    if (combined && layerCount > 0 && !BackgroundLayer::CombinedDrawing())
    {
        state.SkipWithError("the context runs no shader programs");
        return;
    }
    uint64_t frame = 0;
    for (auto _ : state)
    {
        // A diagonal pan across the map, a few units per frame.
        const double left = std::fmod(frame * 5.0, scene.mapWidth - kWidth);
        const double bottom = std::fmod(frame * 3.0, scene.mapHeight - kHeight);
        ++frame;
        glClear(GL_COLOR_BUFFER_BIT);
        for (int l = 0; l < layerCount; ++l)
            scene.layers[l].DrawBackgroundLayer(left, left + kWidth, bottom, bottom + kHeight, 0.0, 0.0);
        GLTestContext::Swap();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ClearAndSwap(benchmark::State& state)
{
    Frames(state, 0);
}

void BM_ThreeBlendedLayers(benchmark::State& state)
{
    Frames(state, 3);
}

void BM_ThreeBlendedLayersPassByPass(benchmark::State& state)
{
    Frames(state, 3, false);
}

void BM_BottomLayer(benchmark::State& state)
{
    Frames(state, 1);
}

void BM_BottomLayerPassByPass(benchmark::State& state)
{
    Frames(state, 1, false);
}

// Gathers each repetition's time per frame and prints the medians as frames
// per second and the ratio of the terrain frame to the bare one.
class FrameRateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::map<std::string, double> medians;
        for (auto& [name, values] : times)
        {
            std::sort(values.begin(), values.end());
            medians[name] = values[values.size() / 2];
            std::printf("%s: median %.3f ms per frame, %.1f frames per second (%zu repetitions)\n", name.c_str(),
                        medians[name], 1000.0 / medians[name], values.size());
        }
        if (medians.count("BM_ClearAndSwap") != 0 && medians.count("BM_ThreeBlendedLayers") != 0)
            std::printf("terrain frame / bare frame time = %.2f\n",
                        medians["BM_ThreeBlendedLayers"] / medians["BM_ClearAndSwap"]);
        // The terrain's own time (the frame less the bare frame), one program
        // against the passes.
        const auto own = [&](const char* name) {
            return medians.count(name) != 0 && medians.count("BM_ClearAndSwap") != 0
                       ? medians[name] - medians["BM_ClearAndSwap"]
                       : 0.0;
        };
        for (const auto& [combined, passes] : {std::pair{"BM_BottomLayer", "BM_BottomLayerPassByPass"},
                                               std::pair{"BM_ThreeBlendedLayers", "BM_ThreeBlendedLayersPassByPass"}})
            if (own(combined) > 0.0 && own(passes) > 0.0)
                std::printf("%s: %.2f ms of terrain a frame in one program, %.2f ms pass by pass, ratio %.2f\n",
                            combined, own(combined), own(passes), own(combined) / own(passes));
    }

private:
    std::map<std::string, std::vector<double>> times;
};

} // namespace

BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ThreeBlendedLayers)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ThreeBlendedLayersPassByPass)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BottomLayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BottomLayerPassByPass)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    // Repeated, interleaved runs; flags given on the command line come later and win.
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], repetitions, interleave};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    FrameRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
