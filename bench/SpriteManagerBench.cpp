// Loading a range of sprite sheets through SpriteManager (container lookup,
// record decoding, texture upload; the colour statistics wait until asked
// for) against uploading the
// same pixels with glTexImage2D alone, and against the floor of any loader
// that reads the records from the file: reading each record's bytes and
// uploading them, into one reused buffer or into a buffer kept per sheet (a
// loaded sheet keeps its record; with the memory policy the sprite manager
// sets, so a repeated batch reuses the pages of the last one). Runs in an
// offscreen GL context.
//
// The goal (a load within 1.5x the bare upload) is judged last, by the median
// ratio of interleaved rounds: each round loads the 240 sheets through the
// manager and uploads the same pixels bare, in turn, the clocks stopping after
// glFinish and before anything is released. The bare upload there does the
// upload's whole work as the load does it and nothing else: the pixels are
// read where the load reads them (a read-only mapping of the same container
// file, each record's pages made present and let go after its upload as the
// load does), and each sheet gets a texture name of its own and the texture
// parameters, unpacking and format the load gives it. What is left between
// the two is the manager's own work. The program exits non-zero when the
// goal is missed.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "InterleavedRatio.h"
#include "GLTestContext.h"
#include "OpenedContainer.h"
#include "PlatformFileMapping.h"
#include "PlatformMemory.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "TempFolder.h"

namespace {

constexpr uint32_t kSheets = 240;
constexpr uint32_t kSide = 256;
constexpr uint32_t kFirstID = 20000;

struct Fixture
{
    std::vector<std::vector<uint8_t>> records;
    OpenedContainer container;
    // The same container as a plain file, with where each record's bytes lie.
    TempFolder folder;
    std::string containerPath;
    std::vector<uint64_t> recordOffsets;
    std::vector<uint32_t> recordLengths;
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

        const std::vector<uint8_t> bytes = builder.Build();
        containerPath = folder.Join("Plain.orvx");
        ready = ready && ContainerBuilder::WriteBytes(containerPath, bytes);
        for (uint32_t i = 0; i < kSheets; ++i)
        {
            const uint64_t entry = ContainerBuilder::TOCEntryPosition(i);
            // Table entry: type, ID, length, offset (of the record header).
            recordLengths.push_back(builder.GetWord(bytes, entry + 8));
            recordOffsets.push_back(builder.GetWord(bytes, entry + 12) + ResourceLayout::kRecordHeaderSize);
        }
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

// Reads every record's bytes from the file and uploads its pixels: into one
// buffer reused for every sheet (keep = false) or into a fresh buffer per
// sheet kept until the batch is released (keep = true, what a loader that
// keeps each sheet's record pays at the least).
void ReadAndUpload(benchmark::State& state, bool keep)
{
    Fixture& fixture = SharedFixture();
    if (!fixture.ready)
    {
        state.SkipWithError("no GL context or container");
        return;
    }
    const int descriptor = open(fixture.containerPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        state.SkipWithError("cannot open the container");
        return;
    }
    // The memory policy the sprite manager sets for its batches.
    if (keep)
        platform::KeepReleasedMemoryForReuse();
    std::vector<GLuint> names(kSheets);
    std::vector<std::unique_ptr<uint8_t[]>> kept(kSheets);
    std::unique_ptr<uint8_t[]> shared(new uint8_t[fixture.recordLengths[0]]);
    for (auto _ : state)
    {
        glGenTextures(kSheets, names.data());
        for (uint32_t i = 0; i < kSheets; ++i)
        {
            const uint32_t length = fixture.recordLengths[i];
            uint8_t* buffer = shared.get();
            if (keep)
            {
                kept[i].reset(new uint8_t[length]);
                buffer = kept[i].get();
            }
            if (pread(descriptor, buffer, length, static_cast<off_t>(fixture.recordOffsets[i])) !=
                static_cast<ssize_t>(length))
            {
                state.SkipWithError("short read");
                break;
            }
            glBindTexture(GL_TEXTURE_2D, names[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         buffer + SpriteRecord::kHeaderSize);
        }
        glFinish();
        state.PauseTiming();
        glDeleteTextures(kSheets, names.data());
        for (auto& buffer : kept)
            buffer.reset();
        glFinish();
        state.ResumeTiming();
    }
    close(descriptor);
    state.SetItemsProcessed(state.iterations() * kSheets);
    state.SetBytesProcessed(state.iterations() * kSheets * kSide * kSide * 4);
}

void BM_ReadAndUploadFloor(benchmark::State& state)
{
    ReadAndUpload(state, false);
}

void BM_ReadKeepAndUploadFloor(benchmark::State& state)
{
    ReadAndUpload(state, true);
}

// The colour statistics of the 240 sheets alone (part of every load).
void BM_PopularColors(benchmark::State& state)
{
    Fixture& fixture = SharedFixture();
    if (!fixture.ready)
    {
        state.SkipWithError("no GL context or container");
        return;
    }
    std::vector<std::unique_ptr<SpriteImage>> images;
    for (const std::vector<uint8_t>& record : fixture.records)
    {
        images.push_back(std::make_unique<SpriteImage>());
        if (!images.back()->InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())))
        {
            state.SkipWithError("a sheet did not load");
            return;
        }
    }
    for (auto _ : state)
        for (auto& image : images)
        {
            image->ComputePopularColors();
            benchmark::DoNotOptimize(image->PopularColorTotal());
        }
    for (auto& image : images)
        image->DeleteSpriteResource();
    state.SetItemsProcessed(state.iterations() * kSheets);
}

} // namespace

BENCHMARK(BM_PopularColors)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadAndUploadFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadKeepAndUploadFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TexImage2DAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpriteManagerLoadRange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

namespace {

constexpr double kGoal = 1.5;

// The upload of every sheet as the sprite manager's load does it, from the
// pixels where the load finds them, and nothing else.
class SameWorkUpload
{
public:
    explicit SameWorkUpload(const Fixture& fixture) : fixture(fixture)
    {
        descriptor = open(fixture.containerPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor >= 0)
        {
            const off_t length = lseek(descriptor, 0, SEEK_END);
            if (length > 0)
                mapping = platform::FileMapping::Map(descriptor, static_cast<uint64_t>(length));
        }
    }
    ~SameWorkUpload()
    {
        mapping.reset();
        if (descriptor >= 0)
            close(descriptor);
    }
    SameWorkUpload(const SameWorkUpload&) = delete;
    SameWorkUpload& operator=(const SameWorkUpload&) = delete;

    bool Ready() const { return mapping != nullptr; }

    void Upload()
    {
        for (uint32_t i = 0; i < kSheets; ++i)
        {
            const uint64_t offset = fixture.recordOffsets[i];
            mapping->MakePresent(offset, fixture.recordLengths[i]);
            const uint8_t* pixels = mapping->Bytes() + offset + SpriteRecord::kHeaderSize;
            glGenTextures(1, &names[i]);
            glBindTexture(GL_TEXTURE_2D, names[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            platform::FileMapping::LetPagesGo(pixels, uint64_t(kSide) * kSide * 4);
        }
        platform::FileMapping::ReleaseLetGoPages();
        glFinish();
    }

    void Release()
    {
        glDeleteTextures(kSheets, names);
        glFinish();
    }

private:
    const Fixture& fixture;
    int descriptor = -1;
    std::shared_ptr<const platform::FileMapping> mapping;
    GLuint names[kSheets] = {};
};

// True when the goal is met.
bool PrintRatio()
{
    Fixture& fixture = SharedFixture();
    if (!fixture.ready)
    {
        std::printf("no GL context or container (goal <= %.2f: missed)\n", kGoal);
        return false;
    }
    SpriteManager manager;
    manager.Initialize();
    SameWorkUpload bare(fixture);
    if (!bare.Ready())
    {
        std::printf("the container cannot be mapped (goal <= %.2f: missed)\n", kGoal);
        return false;
    }
    bool complete = true;
    bench::PrintLoadAverage("as the rounds start");
    const bench::RatioFigures figures = bench::Interleave(
        {[&] {
             manager.InitializeNewSprites(fixture.container.File(), kFirstID, kFirstID + 9999, nullptr);
             glFinish();
         },
         [&] {
             complete = complete && manager.Count() == kSheets;
             manager.DeleteSprites(kFirstID, kFirstID + 9999);
             glFinish();
         }},
        {[&] { bare.Upload(); }, [&] { bare.Release(); }}, 31);
    bench::PrintLoadAverage("as the rounds end");
    std::printf("\nInterleaved rounds, medians:\n");
    if (!complete)
        std::printf("Not every sheet loaded.\n");
    bench::PrintRatio("240 sheets of 256 x 256: sprite manager load / the same upload bare", figures, kGoal);
    return complete && figures.medianRatio <= kGoal;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return PrintRatio() ? 0 : 1;
}
