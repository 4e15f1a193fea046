// Reading a whole range of 10,000 records of 256 bytes from a container,
// against reading the same file's bytes with one plain read.
//
// The range read is the managers' way: the range found by the halving search
// over the table (as the run of the table it is, or listed entry by entry
// where an ID repeats), its records read into one block with one read
// (MResourceFile::RangeRead) and taken out a run at a time into the caller's
// array. The older ways (a look-up
// and a read per ID, a read per table index) are timed beside it for
// comparison. The plain read opens the file, takes its size, reads all its
// bytes into a buffer that is not zero-filled first and, like the records,
// lives on after the clock stops, and closes the file.
//
// The goal (a range read within 1.5x the plain read) is judged last, by the
// median ratio of 601 interleaved rounds in this process, printed with the
// spread of the rounds; the program exits non-zero when it is missed.
#include "ContainerBuilder.h"
#include "InterleavedRatio.h"
#include "PlainRead.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kType = FourCharCode("PART");
constexpr uint32_t kFirstID = 10000;
constexpr uint32_t kCount = 10000;
constexpr uint32_t kRecordSize = 256;
constexpr const char* kFileName = "Bench.orvx";

// One container for the whole run, big-endian like the shipped data.
struct BenchFile
{
    BenchFile()
    {
        ContainerBuilder builder(ResourceLayout::kBigEndian);
        for (uint32_t i = 0; i < kCount; ++i)
            builder.Add(kType, kFirstID + i, std::vector<uint8_t>(kRecordSize, static_cast<uint8_t>(i)));
        builder.WriteTo(folder.Join(kFileName));
        FSRef reference{folder.Path()};
        path.InitializePathFromDirectoryFSRef(&reference);
    }
    TempFolder folder;
    MPath path;
};

BenchFile& File()
{
    static BenchFile file;
    return file;
}

// The records of a read, in an array of the caller's (not zero-filled, as
// the plain read's buffer is not) as a manager's table holds them; freed
// after the clock stops.
struct Records
{
    std::unique_ptr<MResource*[]> items;
    uint32_t count = 0;
};

void Free(Records* records)
{
    for (uint32_t n = 0; n < records->count; ++n)
        delete records->items[n];
    records->items.reset();
    records->count = 0;
}

// The range read; the records go to `kept` for the caller to free.
bool ReadRange(Records* kept)
{
    MResourceFile file;
    std::vector<MResourceFile::ResourceLocation> locations;
    MResourceFile::RangeSpan span;
    uint32_t first = 0, count = 0;
    if (!file.OpenResourceFile(&File().path, kFileName))
        return false;
    const bool asRun = file.GetResourceRunInRange(kType, kFirstID, kFirstID + 99999, &first, &count, &span);
    if (!asRun)
    {
        if (!file.GetResourceIndexesInRange(kType, kFirstID, kFirstID + 99999, &locations, &span))
            return false;
        count = static_cast<uint32_t>(locations.size());
    }
    kept->items.reset(new MResource*[count]);
    kept->count = count;
    {
        // A run at a time, as the managers take them, straight into the array.
        std::optional<MResourceFile::RangeRead> read;
        if (asRun)
            read.emplace(&file, first, count, span);
        else
            read.emplace(&file, locations, &span);
        for (uint32_t n = 0; n < count; n += 64)
            read->TakeRun(n, std::min<uint32_t>(64, count - n), kept->items.get() + n);
    }
    file.CloseResourceFile();
    return count == kCount && kept->items[count - 1] != nullptr;
}

void BM_ReadRangeInOneBlock(benchmark::State& state)
{
    for (auto _ : state)
    {
        Records kept;
        if (!ReadRange(&kept))
        {
            state.SkipWithError("the range could not be read");
            break;
        }
        state.PauseTiming();
        Free(&kept);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadRangeInOneBlock)->Unit(benchmark::kMillisecond);

// A look-up and a read per ID, the way single records are read.
void BM_ReadRangeIDByID(benchmark::State& state)
{
    for (auto _ : state)
    {
        MResourceFile file;
        if (!file.OpenResourceFile(&File().path, kFileName))
        {
            state.SkipWithError("open failed");
            return;
        }
        Records kept;
        kept.items.reset(new MResource*[kCount]);
        const uint32_t largest = file.GetLargestResourceIDInRange(kType, kFirstID, kFirstID + 99999);
        for (uint32_t id = kFirstID; id <= largest && kept.count < kCount; ++id)
            if (file.ResourceExists(kType, static_cast<int32_t>(id)))
                kept.items[kept.count++] = file.GetResource(kType, static_cast<int32_t>(id));
        file.CloseResourceFile();
        state.PauseTiming();
        Free(&kept);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadRangeIDByID)->Unit(benchmark::kMillisecond);

void BM_ReadFileInOneRead(benchmark::State& state)
{
    const std::string name = File().folder.Join(kFileName);
    for (auto _ : state)
    {
        std::unique_ptr<uint8_t[]> kept;
        if (!bench::PlainRead(name, &kept))
        {
            state.SkipWithError("the file could not be read");
            break;
        }
        state.PauseTiming();
        kept.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadFileInOneRead)->Unit(benchmark::kMillisecond);

// True when the goal is met.
bool PrintRatio()
{
    Records records;
    std::unique_ptr<uint8_t[]> bytes;
    const std::string name = File().folder.Join(kFileName);
    bool complete = true;
    const bench::RatioFigures figures =
        bench::Interleave({[&] { complete = ReadRange(&records) && complete; }, [&] { Free(&records); }},
                          {[&] { complete = bench::PlainRead(name, &bytes) && complete; }, [&] { bytes.reset(); }},
                          601);
    std::printf("\nInterleaved rounds, medians:\n");
    if (!complete)
        std::printf("A read failed.\n");
    bench::PrintRatio("10,000 records of 256 bytes: container range read / plain read", figures, 1.5);
    return complete && figures.medianRatio <= 1.5;
}

} // namespace

int main(int argc, char** argv)
{
    File();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return PrintRatio() ? 0 : 1;
}
