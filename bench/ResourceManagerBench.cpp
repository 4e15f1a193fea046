// Loading a whole ID range of a 10,000-record container through
// ResourceManager, side by side with reading the same file's bytes in one read.
// The goal is a load within twice the plain read; the ratio is printed last.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "RecordBuilder.h"
#include "ResourceManager.h"

namespace {

constexpr uint32_t kType = FourCharCode("BNCH");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kRecordCount = 10000;
constexpr char kFileName[] = "bench.orvx";

PreferencesFolder* folder = nullptr;

void BuildContainer(int byteOrder)
{
    ContainerBuilder builder(byteOrder);
    for (uint32_t i = 0; i < kRecordCount; i++)
    {
        RecordBuilder record(byteOrder);
        record.Header(kType);
        for (uint32_t word = 0; word < 24; word++)
            record.U32(i * 31 + word);
        builder.Add(kType, kFirstID + i, record.Data(), "Benchmark record");
    }
    builder.WriteTo(folder->File(kFileName));
}

// A record type of 128 bytes: the versioned header and 24 swapped words.
constexpr auto kFields = [] {
    std::array<ResourceLayout::LayoutField, 24> fields{};
    for (uint16_t i = 0; i < 24; i++)
        fields[i] = {static_cast<uint16_t>(32 + 4 * i), 4, ResourceLayout::kSwapAlways};
    return fields;
}();

// Loads the range with AddResourcesFromFile alone (withPattern false) or with
// the whole reading pattern of a manager: header check, size check and the
// conversion of every field. Freeing the records afterwards is not timed.
void LoadRange(benchmark::State& state, bool withPattern)
{
    BuildContainer(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        auto manager = std::make_unique<ResourceManager>();
        manager->Initialize(kType, kFirstID, kRecordCount);
        MResourceFile file;
        if (!file.OpenResourceFile(&folder->path, kFileName))
        {
            state.SkipWithError("the container could not be opened");
            break;
        }
        if (withPattern)
        {
            ResourceReadingRules rules;
            rules.firstID = kFirstID;
            rules.lastID = kFirstID + kRecordCount - 1;
            rules.recordSize = 128;
            rules.fields = kFields;
            manager->ReadManagedResources(true, &file, rules, ResourceReadingHooks{}, nullptr);
        }
        else
        {
            manager->AddResourcesFromFile(&file, kFirstID, kFirstID + kRecordCount - 1, nullptr);
        }
        file.CloseResourceFile();
        if (manager->ResourceCount() != kRecordCount)
        {
            state.SkipWithError("not every record was loaded");
            break;
        }
        benchmark::DoNotOptimize(manager->GetResource(kRecordCount - 1));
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
    BuildContainer(static_cast<int>(state.range(0)));
    std::string path = folder->File(kFileName);
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}

// Prints, after the usual table, the load time over the plain read time per byte order.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* load : {"LoadRangeThroughManager", "ReadRangeWithReadingPattern"})
            for (const char* order : {"0", "1"})
            {
                std::string loadName = std::string(load) + "/" + order;
                std::string plainName = std::string("ReadFileInOneRead/") + order;
                if (times.count(loadName) != 0 && times.count(plainName) != 0 && times[plainName] > 0)
                    std::printf("%s, %s-endian file: load / plain read = %.2f\n", load,
                                order[0] == '0' ? "big" : "little", times[loadName] / times[plainName]);
            }
    }

private:
    std::map<std::string, double> times;
};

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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    folder = nullptr;
    return 0;
}
