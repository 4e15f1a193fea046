// Scaling of adding records from memory to a ResourceManager at 1,000, 10,000
// and 100,000 records: every add asks the table for the next unused ID from
// the manager's first ID, so the cost of that look-up shows in the time per
// record. The goal is a time per record flat within 1.5x across the sizes.
//
// Each size runs the same work per record (one 128-byte record made and
// inserted); freeing the manager is not timed. The table's sizes are
// repeated and interleaved in one process.
//
// The goal is judged after the table, in rounds: every round times each size
// in turn (the order turns every round) over the same number of records (a
// hundred managers of 1,000 records, ten of 10,000, one of 100,000, each
// living until the clock has stopped), and the figure is the spread of the
// sizes' median times per record: a size far cheaper per record than another
// is as much a miss as one far dearer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InterleavedRatio.h"
#include "PlatformFolders.h"
#include "ResourceManager.h"

namespace {

constexpr uint32_t kType = FourCharCode("BNCH");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kSizes[] = {1000, 10000, 100000};

void AddFromMemory(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    std::array<uint8_t, 128> record{};
    for (auto _ : state)
    {
        auto manager = std::make_unique<ResourceManager>();
        manager->Initialize(kType, kFirstID, count);
        for (uint32_t i = 0; i < count; i++)
        {
            record[0] = static_cast<uint8_t>(i);
            if (!manager->AddResourceFromMemory("Benchmark record", record.size(), record.data()))
            {
                state.SkipWithError("a record was refused");
                break;
            }
        }
        benchmark::DoNotOptimize(manager->GetResource(count - 1));
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Fills `manager` with `count` records; false when one was refused.
bool Fill(ResourceManager& manager, uint32_t count)
{
    std::array<uint8_t, 128> record{};
    manager.Initialize(kType, kFirstID, count);
    for (uint32_t i = 0; i < count; i++)
    {
        record[0] = static_cast<uint8_t>(i);
        if (!manager.AddResourceFromMemory("Benchmark record", record.size(), record.data()))
            return false;
    }
    benchmark::DoNotOptimize(manager.GetResource(count - 1));
    return true;
}

void AddFromMemoryFlatness(benchmark::State& state)
{
    constexpr int kRounds = 15;
    constexpr size_t kSizeCount = std::size(kSizes);
    constexpr uint32_t kRecordsPerTiming = kSizes[kSizeCount - 1];
    std::vector<double> perRecord[kSizeCount];
    std::vector<double> ratios[kSizeCount];
    bool complete = true;
    for (auto _ : state)
        for (int round = 0; round < kRounds + 1; ++round)
        {
            double times[kSizeCount] = {};
            for (size_t k = 0; k < kSizeCount; ++k)
            {
                const size_t s = (k + static_cast<size_t>(round)) % kSizeCount;
                const uint32_t count = kSizes[s];
                const uint32_t fills = kRecordsPerTiming / count;
                std::vector<std::unique_ptr<ResourceManager>> managers(fills);
                for (auto& manager : managers)
                    manager = std::make_unique<ResourceManager>();
                const bench::TimedSide side{[&] {
                                                for (auto& manager : managers)
                                                    complete = Fill(*manager, count) && complete;
                                            },
                                            [&] { managers.clear(); }};
                times[s] = bench::TimeOnce(side) / (double(count) * fills);
            }
            if (round == 0)
                continue; // warm-up
            for (size_t s = 0; s < kSizeCount; ++s)
            {
                perRecord[s].push_back(times[s]);
                ratios[s].push_back(times[s] / times[0]);
            }
        }
    if (!complete)
    {
        state.SkipWithError("a record was refused");
        std::printf("AddFromMemory: a record was refused\n");
        return;
    }
    double lowest = 0, highest = 0;
    for (size_t s = 0; s < kSizeCount; ++s)
    {
        const double median = bench::Median(perRecord[s]);
        lowest = s == 0 ? median : std::min(lowest, median);
        highest = std::max(highest, median);
        std::printf("AddFromMemory, %6u records: %.1f ns per record, per record / at %u = %.2f\n", kSizes[s],
                    median * 1e9, kSizes[0], bench::Median(ratios[s]));
    }
    const double flatness = lowest > 0 ? highest / lowest : 0.0;
    state.counters["flatness"] = flatness;
    std::printf("AddFromMemory: largest / smallest time per record = %.2f (goal <= 1.50: %s)\n", flatness,
                flatness <= 1.5 ? "met" : "missed");
}

// Prints, after the usual table, each size's median time per record over
// that of the smallest size.
class ScalingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            // Without repetitions there is no median: the single run stands for it.
            if (run.run_name.function_name != "AddFromMemory")
                continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                perRecord[run.run_name.args] = run.GetAdjustedRealTime() / std::stod(run.run_name.args);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::string base = std::to_string(kSizes[0]);
        if (perRecord.count(base) == 0)
            return;
        for (uint32_t size : kSizes)
        {
            std::string name = std::to_string(size);
            if (perRecord.count(name) != 0)
                std::printf("AddFromMemory, %6u records: time per record / at %s = %.2f\n", size, base.c_str(),
                            perRecord[name] / perRecord[base]);
        }
    }

private:
    std::map<std::string, double> perRecord;
};

} // namespace

BENCHMARK(AddFromMemory)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2])->Unit(benchmark::kMillisecond);
// Judged once, after the table; its rounds are its own repetitions.
BENCHMARK(AddFromMemoryFlatness)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Repeated, interleaved runs; flags given on the command line come later and win.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repetitions, interleave, aggregatesOnly};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    ScalingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
