// Loading a range of sprite sheets through SpriteManager (container lookup,
// record decoding, colour statistics, texture upload) against uploading the
// same pixels with glTexImage2D alone. Runs in an offscreen GL context.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "GLTestContext.h"
#include "OpenedContainer.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"

namespace {

constexpr uint32_t kSheets = 240;
constexpr uint32_t kSide = 256;
constexpr uint32_t kFirstID = 20000;

struct Fixture
{
    std::vector<std::vector<uint8_t>> records;
    OpenedContainer container;
    bool ready = false;

    Fixture()
    {
        if (!GLTestContext::Acquire())
        {
            std::fprintf(stderr, "No OpenGL context: %s\n", GLTestContext::FailureText());
            return;
        }
        ContainerBuilder builder(ResourceLayout::kBigEndian);
        for (uint32_t i = 0; i < kSheets; ++i)
        {
            // A different picture per sheet: gradients with a transparent border.
            records.push_back(SpriteRecordBuilder(ResourceLayout::kBigEndian)
                                  .Format(SpriteRecord::kRGBA).Size(kSide, kSide).Grid(2, 2).Frames(0, 3)
                                  .Pixels([i](uint32_t x, uint32_t y, uint8_t* p) {
                                      const bool border = (x % 128) < 8 || (y % 128) < 8;
                                      p[0] = static_cast<uint8_t>(x + i);
                                      p[1] = static_cast<uint8_t>(y * 3);
                                      p[2] = static_cast<uint8_t>((x ^ y) + 7 * i);
                                      p[3] = border ? 0 : 255;
                                  })
                                  .Build());
            builder.Add(SpriteRecord::kResourceType, kFirstID + i, records.back());
        }
        ready = container.Open(builder);
    }
};

Fixture& SharedFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_SpriteManagerLoadRange(benchmark::State& state)
{
    Fixture& fixture = SharedFixture();
    if (!fixture.ready)
    {
        state.SkipWithError("no GL context or container");
        return;
    }
    SpriteManager manager;
    manager.Initialize();
    for (auto _ : state)
    {
        manager.InitializeNewSprites(fixture.container.File(), kFirstID, kFirstID + 9999, nullptr);
        glFinish();
        state.PauseTiming();
        if (manager.Count() != kSheets)
            state.SkipWithError("not every sheet loaded");
        manager.DeleteSprites(kFirstID, kFirstID + 9999);
        glFinish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSheets);
    state.SetBytesProcessed(state.iterations() * kSheets * kSide * kSide * 4);
}

void BM_TexImage2DAlone(benchmark::State& state)
{
    Fixture& fixture = SharedFixture();
    if (!fixture.ready)
    {
        state.SkipWithError("no GL context or container");
        return;
    }
    std::vector<GLuint> names(kSheets);
    for (auto _ : state)
    {
        glGenTextures(kSheets, names.data());
        for (uint32_t i = 0; i < kSheets; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, names[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         fixture.records[i].data() + SpriteRecord::kHeaderSize);
        }
        glFinish();
        state.PauseTiming();
        glDeleteTextures(kSheets, names.data());
        glFinish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSheets);
    state.SetBytesProcessed(state.iterations() * kSheets * kSide * kSide * 4);
}

} // namespace

BENCHMARK(BM_TexImage2DAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpriteManagerLoadRange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
