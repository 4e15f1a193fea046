// Loading a whole ID range of a container of 128-byte records through
// ResourceManager, against reading the same file's bytes with one plain read.
//
// The plain read does the work any load must do at the least: open the file,
// take its size, read all its bytes into a buffer that, like the manager's
// records, lives on after the clock stops (it is not zero-filled first: the
// load pays no such fill either), and close the file. Both are timed
// alternately in one process; the ratios are medians of the rounds.
//
// Goals: a manager load of 10,000 records within 2x the plain read (101
// rounds); the time per record of a load flat within 1.5x from 1,000 to
// 100,000 records (41 rounds, every size in each, the figure from the median
// of each size's ratio to the smallest within its round). Each figure is
// printed with the spread of its rounds; the program exits non-zero when a
// goal is missed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "InterleavedRatio.h"
#include "PlainRead.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "RecordBuilder.h"
#include "ResourceManager.h"

namespace {

constexpr uint32_t kType = FourCharCode("BNCH");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kRecordCount = 10000;
constexpr uint32_t kScalingSizes[] = {1000, 10000, 100000};

PreferencesFolder* folder = nullptr;

std::string FileName(uint32_t count, int byteOrder)
{
    return "bench-" + std::to_string(count) + "-" + std::to_string(byteOrder) + ".orvx";
}

void BuildContainer(uint32_t count, int byteOrder)
{
    ContainerBuilder builder(byteOrder);
    for (uint32_t i = 0; i < count; i++)
    {
        RecordBuilder record(byteOrder);
        record.Header(kType);
        for (uint32_t word = 0; word < 24; word++)
            record.U32(i * 31 + word);
        builder.Add(kType, kFirstID + i, record.Data(), "Benchmark record");
    }
    builder.WriteTo(folder->File(FileName(count, byteOrder)));
}

// A record type of 128 bytes: the versioned header and 24 swapped words.
constexpr auto kFields = [] {
    std::array<ResourceLayout::LayoutField, 24> fields{};
    for (uint16_t i = 0; i < 24; i++)
        fields[i] = {static_cast<uint16_t>(32 + 4 * i), 4, ResourceLayout::kSwapAlways};
    return fields;
}();

// One load of `count` records: with AddResourcesFromFile alone (withPattern
// false) or the whole reading pattern of a manager (header check, size check,
// conversion of every field). The manager is left loaded for the caller to free.
bool Load(ResourceManager& manager, uint32_t count, int byteOrder, bool withPattern)
{
    manager.Initialize(kType, kFirstID, count);
    MResourceFile file;
    if (!file.OpenResourceFile(&folder->path, FileName(count, byteOrder).c_str()))
        return false;
    if (withPattern)
    {
        ResourceReadingRules rules;
        rules.firstID = kFirstID;
        rules.lastID = kFirstID + count - 1;
        rules.recordSize = 128;
        rules.fields = kFields;
        manager.ReadManagedResources(true, &file, rules, ResourceReadingHooks{}, nullptr);
    }
    else
        manager.AddResourcesFromFile(&file, kFirstID, kFirstID + count - 1, nullptr);
    file.CloseResourceFile();
    return manager.ResourceCount() == count;
}


void LoadRange(benchmark::State& state, bool withPattern)
{
    const int byteOrder = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        auto manager = std::make_unique<ResourceManager>();
        if (!Load(*manager, kRecordCount, byteOrder, withPattern))
        {
            state.SkipWithError("not every record was loaded");
            break;
        }
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}

void LoadRangeThroughManager(benchmark::State& state)
{
    LoadRange(state, false);
}

void ReadRangeWithReadingPattern(benchmark::State& state)
{
    LoadRange(state, true);
}

void ReadFileInOneRead(benchmark::State& state)
{
    const std::string path = folder->File(FileName(kRecordCount, static_cast<int>(state.range(0))));
    std::unique_ptr<uint8_t[]> kept;
    for (auto _ : state)
    {
        if (!bench::PlainRead(path, &kept))
        {
            state.SkipWithError("the file could not be read");
            break;
        }
        state.PauseTiming();
        kept.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}

// True when every goal is met.
bool PrintRatios()
{
    bool met = true;
    std::printf("\nInterleaved rounds, medians:\n");
    for (int byteOrder : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        for (bool withPattern : {false, true})
        {
            std::unique_ptr<ResourceManager> manager;
            std::unique_ptr<uint8_t[]> kept;
            const std::string path = folder->File(FileName(kRecordCount, byteOrder));
            bool loaded = true;
            const bench::RatioFigures figures = bench::Interleave(
                {[&] {
                     manager = std::make_unique<ResourceManager>();
                     loaded = Load(*manager, kRecordCount, byteOrder, withPattern) && loaded;
                 },
                 [&] { manager.reset(); }},
                {[&] { loaded = bench::PlainRead(path, &kept) && loaded; }, [&] { kept.reset(); }}, 101);
            char label[160];
            std::snprintf(label, sizeof label, "%s, %s-endian, 10,000 records: load / plain read",
                          withPattern ? "Reading pattern" : "AddResourcesFromFile",
                          byteOrder == ResourceLayout::kBigEndian ? "big" : "little");
            if (!loaded)
                std::printf("%s: a load or read failed (goal <= 2.00: missed)\n", label);
            else
                bench::PrintRatio(label, figures, 2.0);
            met = met && loaded && figures.medianRatio <= 2.0;
        }

    // Scaling: the sizes run in turn every round; the time per record of each
    // against that of the smallest, as the median of the rounds' ratios. A
    // timing holds the same number of records at every size (a hundred loads
    // of 1,000 records, ten of 10,000, one of 100,000), each load into a
    // manager of its own that lives until the clock has stopped: a single
    // load of 1,000 records takes some 40 us, less than one interruption of
    // a busy machine, so timed alone its figure would be the scheduler's.
    constexpr int kRounds = 41;
    constexpr uint32_t kRecordsPerTiming = kScalingSizes[std::size(kScalingSizes) - 1];
    std::vector<std::vector<double>> perRecord(std::size(kScalingSizes));
    std::vector<double> ratios[std::size(kScalingSizes)];
    bool complete = true;
    for (int round = 0; round < kRounds + 1; ++round)
    {
        double times[std::size(kScalingSizes)] = {};
        for (size_t k = 0; k < std::size(kScalingSizes); ++k)
        {
            // The order turns every round.
            const size_t s = (k + round) % std::size(kScalingSizes);
            const uint32_t count = kScalingSizes[s];
            const uint32_t loads = kRecordsPerTiming / count;
            std::vector<std::unique_ptr<ResourceManager>> managers(loads);
            for (auto& manager : managers)
                manager = std::make_unique<ResourceManager>();
            bench::TimedSide side{[&] {
                                      for (auto& manager : managers)
                                          complete = Load(*manager, count, ResourceLayout::kBigEndian, true) &&
                                                     complete;
                                  },
                                  [&] { managers.clear(); }};
            times[s] = bench::TimeOnce(side) / (double(count) * loads);
        }
        if (round == 0)
            continue; // warm-up
        for (size_t s = 0; s < std::size(kScalingSizes); ++s)
        {
            perRecord[s].push_back(times[s]);
            ratios[s].push_back(times[s] / times[0]);
        }
    }
    if (!complete)
        std::printf("Reading pattern: a load of the scaling sizes failed\n");
    // Each size against the smallest, as the median of the rounds' ratios:
    // the sizes of one round ran within moments of each other, so a busy
    // spell of the machine falls on a round's sizes alike.
    double lowest = 1.0, highest = 1.0;
    for (size_t s = 0; s < std::size(kScalingSizes); ++s)
    {
        const double ratio = bench::Median(ratios[s]);
        lowest = std::min(lowest, ratio);
        highest = std::max(highest, ratio);
        std::printf("Reading pattern, %6u records: %.1f ns per record, per record / at %u = %.2f (middle half "
                    "%.2f-%.2f, lowest %.2f, highest %.2f over %d rounds)\n",
                    kScalingSizes[s], bench::Median(perRecord[s]) * 1e9, kScalingSizes[0], ratio,
                    bench::Quantile(ratios[s], 0.25), bench::Quantile(ratios[s], 0.75),
                    bench::Quantile(ratios[s], 0.0), bench::Quantile(ratios[s], 1.0), kRounds);
    }
    // Flat both ways: a size far cheaper per record than another is as much
    // a miss as one far dearer.
    const double flatness = highest / lowest;
    const bool flat = complete && flatness <= 1.5;
    std::printf("Reading pattern: largest / smallest time per record = %.2f (goal <= 1.50: %s)\n", flatness,
                flat ? "met" : "missed");
    return met && flat;
}

} // namespace

BENCHMARK(LoadRangeThroughManager)->Arg(ResourceLayout::kBigEndian)->Arg(ResourceLayout::kLittleEndian)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRangeWithReadingPattern)->Arg(ResourceLayout::kBigEndian)->Arg(ResourceLayout::kLittleEndian)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFileInOneRead)->Arg(ResourceLayout::kBigEndian)->Arg(ResourceLayout::kLittleEndian)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    PreferencesFolder scratch;
    folder = &scratch;
    for (int byteOrder : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        BuildContainer(kRecordCount, byteOrder);
    for (uint32_t count : kScalingSizes)
        if (count != kRecordCount)
            BuildContainer(count, ResourceLayout::kBigEndian);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = PrintRatios();
    folder = nullptr;
    return met ? 0 : 1;
}
