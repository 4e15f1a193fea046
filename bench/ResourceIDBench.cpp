// Scaling of adding records from memory to a ResourceManager at 1,000, 10,000
// and 100,000 records: every add asks the table for the next unused ID from
// the manager's first ID, so the cost of that look-up shows in the time per
// record. The goal is a time per record flat within 1.5x across the sizes.
//
// Each size runs the same work per record (one 128-byte record made and
// inserted); freeing the manager is not timed. Sizes are repeated and
// interleaved in one process; the ratios printed last are medians of the time
// per record against the 1,000-record size.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
