// Opening a damaged settings file made to cost its reader the most, against
// opening an intact settings file of the same size. Two damaged shapes: a
// record header every 64 bytes, each claiming a record to the end of the file
// with a CRC that does not match; and the same claims packed as close as
// headers can lie, overlapping, one every 16 bytes (the dense file).
//
// All go the way the settings are read: MResourceFile::OpenResourceFile with
// the salvage of damaged files on. The intact file is read whole and every
// record checked against its CRC; a damaged one is read whole, found damaged
// and searched for its intact records. The clock stops when the open
// returns; the file is closed after. A damaged file's copy is made once, at
// the warm-up open, as at a start.
//
// Goal: each damaged file opens within 2x the intact one of its size, judged
// by the median ratio of interleaved rounds in this process.
#include "ContainerBuilder.h"
#include "CraftedContainer.h"
#include "DamagedFiles.h"
#include "InterleavedRatio.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kType = FourCharCode("PREF");
constexpr double kGoal = 2.0;

enum Shape
{
    kSpacedClaims,
    kDenseClaims,
};
constexpr const char* kShapeNames[] = {"crafted damaged", "dense damaged"};

struct SizeFiles
{
    size_t size;
    std::string intact;
    std::string damaged[2]; // by Shape
};

struct BenchFiles
{
    BenchFiles()
    {
        for (size_t size : {size_t(1) << 20, size_t(16) << 20})
        {
            const std::vector<uint8_t> intactBytes =
                crafted_container::IntactOfSize(ResourceLayout::HostByteOrder(), kType, 1000, size);
            ContainerBuilder builder(ResourceLayout::HostByteOrder());
            builder.Add(kType, 1000, std::vector<uint8_t>(64, 'p'));
            const std::string megabytes = std::to_string(size >> 20);
            SizeFiles files{intactBytes.size(),
                            "intact-" + megabytes + ".prefs",
                            {"crafted-" + megabytes + ".prefs", "dense-" + megabytes + ".prefs"}};
            ContainerBuilder::WriteBytes(folder.Join(files.intact), intactBytes);
            ContainerBuilder::WriteBytes(folder.Join(files.damaged[kSpacedClaims]),
                                         crafted_container::FullOfLongClaims(builder, intactBytes.size()));
            ContainerBuilder::WriteBytes(folder.Join(files.damaged[kDenseClaims]),
                                         crafted_container::FullOfDenseClaims(builder, intactBytes.size()));
            sizes.push_back(files);
        }
        FSRef reference{folder.Path()};
        path.InitializePathFromDirectoryFSRef(&reference);
    }
    TempFolder folder;
    MPath path;
    std::vector<SizeFiles> sizes;
};

BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

// One open; true when it opened and, for a damaged file, salvaged its one record.
bool Open(MResourceFile& file, const std::string& name)
{
    file.salvageDamaged = true;
    return file.OpenResourceFile(&Files().path, name.c_str()) && file.GetResourceCount() > 0;
}

// `shape` < 0: the intact file.
void OpenFile(benchmark::State& state, int shape)
{
    const SizeFiles& files = Files().sizes[size_t(state.range(0))];
    for (auto _ : state)
    {
        MResourceFile file;
        if (!Open(file, shape < 0 ? files.intact : files.damaged[shape]))
            state.SkipWithError("the file did not open");
        state.PauseTiming();
        file.CloseResourceFile();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(files.size));
}

void OpenIntactSettings(benchmark::State& state)
{
    OpenFile(state, -1);
}
void OpenCraftedDamagedSettings(benchmark::State& state)
{
    OpenFile(state, kSpacedClaims);
}
void OpenDenseDamagedSettings(benchmark::State& state)
{
    OpenFile(state, kDenseClaims);
}
BENCHMARK(OpenIntactSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCraftedDamagedSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDenseDamagedSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

bool PrintRatios()
{
    std::printf("\nInterleaved rounds, medians:\n");
    bench::PrintLoadAverage("before");
    bool allMet = true;
    for (const SizeFiles& files : Files().sizes)
        for (int shape : {kSpacedClaims, kDenseClaims})
        {
            bool opened = true;
            MResourceFile measured;
            MResourceFile baseline;
            const bench::RatioFigures figures = bench::Interleave(
                {[&] { opened = Open(measured, files.damaged[shape]) && opened; },
                 [&] { measured.CloseResourceFile(); }},
                {[&] { opened = Open(baseline, files.intact) && opened; }, [&] { baseline.CloseResourceFile(); }},
                files.size > (size_t(4) << 20) ? 9 : 31);
            char label[160];
            std::snprintf(label, sizeof label, "%zu-byte settings file: %s open / intact open", files.size,
                          kShapeNames[shape]);
            if (!opened)
            {
                std::printf("%s: an open failed\n", label);
                allMet = false;
                continue;
            }
            bench::PrintRatio(label, figures, kGoal);
            allMet = allMet && figures.medianRatio <= kGoal;
        }
    bench::PrintLoadAverage("after");
    return allMet;
}

} // namespace

int main(int argc, char** argv)
{
    Files();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = PrintRatios();
    damaged_files::Forget();
    return met ? 0 : 1;
}
