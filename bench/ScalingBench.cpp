// Time per record at 1,000, 10,000 and 100,000 records on the paths whose cost
// must grow in step with the data: writing a container (resources added in a
// shuffled order), a manager's load of an ID range, a folder listing read
// entry by entry, and the resource ID translator (adds, then a look-up of every
// translation). The goal is a flat time per record: at most 1.5x between the
// smallest and the largest size.
//
// Both the elapsed and the processor time are given. Saving a container waits
// for two flushes to the disk, a wait that varies by milliseconds from run to
// run and has nothing to do with the number of records; the writing goal
// judges the processor time, which shows the work per record without it (the
// elapsed ratio is printed beside it).
//
// A manager's load cannot be flatter than the bytes it must read and copy:
// a plain read of the same container is itself far from flat once the file
// and its copy outgrow the processor's caches. So the load is judged against
// that plain read at each size (PlainRead.h, the loading benchmarks'
// baseline): per size, the median over interleaved rounds of load / plain
// read, and the goal is that this ratio stays within 1.5x between the sizes.
// Both sides' medians are printed beside it, and the table keeps each side's
// own time per record for comparison.
//
// Unless asked otherwise, every size runs 15 repetitions in random interleaved
// order; after the table the median time per record is printed per path and
// size with the spread of the repetitions (the middle half, lowest and
// highest), then the ratio of the largest to the smallest of those medians,
// the figure the goal judges. The program exits non-zero when a goal is
// missed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "ContainerBuilder.h"
#include "InterleavedRatio.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MResourceIDTranslator.h"
#include "PlainRead.h"
#include "ResourceManager.h"
#include "TempFolder.h"

namespace {

constexpr uint32_t kType = FourCharCode("BNCH");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kRecordSize = 128;

TempFolder& Scratch()
{
    static TempFolder folder;
    return folder;
}

MPath FolderPath(const std::string& folder)
{
    MPath path;
    FSRef reference{folder};
    path.InitializePathFromDirectoryFSRef(&reference);
    return path;
}

// N resources with distinct IDs, in a fixed shuffled order.
std::vector<std::unique_ptr<MResource>> ShuffledResources(uint32_t count)
{
    std::vector<uint32_t> ids(count);
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = kFirstID + i;
    std::mt19937 random(2024);
    std::shuffle(ids.begin(), ids.end(), random);
    std::vector<std::unique_ptr<MResource>> resources;
    std::vector<uint8_t> bytes(kRecordSize);
    for (uint32_t id : ids)
    {
        std::fill(bytes.begin(), bytes.end(), static_cast<uint8_t>(id));
        resources.push_back(std::make_unique<MResource>());
        resources.back()->CreateResource(kType, id, "Benchmark record", kRecordSize, bytes.data());
    }
    return resources;
}

void BM_WriteContainer(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    const std::vector<std::unique_ptr<MResource>> resources = ShuffledResources(count);
    MPath path = FolderPath(Scratch().Path());
    const std::string name = "Written" + std::to_string(count) + ".orvx";
    for (auto _ : state)
    {
        MResourceFile file;
        bool written = file.CreateResourceFile(&path, name.c_str());
        for (const auto& resource : resources)
            written = file.AddNewResource(resource.get()) && written;
        written = file.CloseResourceFile() && written;
        if (!written)
        {
            state.SkipWithError("the container was not written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The container a load reads, made once per size, big-endian like shipped data.
std::string LoadContainer(uint32_t count)
{
    const std::string name = "Load" + std::to_string(count) + ".orvx";
    const std::string file = Scratch().Join(name);
    if (access(file.c_str(), R_OK) != 0)
    {
        ContainerBuilder builder(ResourceLayout::kBigEndian);
        for (uint32_t i = 0; i < count; ++i)
            builder.Add(kType, kFirstID + i, std::vector<uint8_t>(kRecordSize, static_cast<uint8_t>(i)));
        builder.WriteTo(file);
    }
    return name;
}

void BM_ManagerLoad(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    const std::string name = LoadContainer(count);
    MPath path = FolderPath(Scratch().Path());
    for (auto _ : state)
    {
        auto manager = std::make_unique<ResourceManager>();
        manager->Initialize(kType, kFirstID, count);
        MResourceFile file;
        if (!file.OpenResourceFile(&path, name.c_str()))
        {
            state.SkipWithError("the container could not be opened");
            break;
        }
        manager->AddResourcesFromFile(&file, kFirstID, kFirstID + count - 1, nullptr);
        file.CloseResourceFile();
        if (manager->ResourceCount() != count)
        {
            state.SkipWithError("not every record was loaded");
            break;
        }
        // Freeing the records is not part of the load.
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// For comparison with the manager's load, not a goal of its own: one plain
// read of the same container (PlainRead.h, the loading benchmarks'
// baseline). Its time per record is not flat either once the file and its
// copy no longer fit the processor's caches; a load cannot be flatter than
// the bytes it must copy.
void BM_PlainReadOfTheLoadedContainer(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    const std::string file = Scratch().Join(LoadContainer(count));
    std::unique_ptr<uint8_t[]> kept;
    for (auto _ : state)
    {
        if (!bench::PlainRead(file, &kept))
        {
            state.SkipWithError("the container could not be read");
            break;
        }
        state.PauseTiming();
        kept.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A folder of N empty files, made once per size.
std::string ListedFolder(uint32_t count)
{
    const std::string folder = Scratch().Join("Listing" + std::to_string(count));
    if (access(folder.c_str(), F_OK) != 0)
    {
        Scratch().MakeFolder("Listing" + std::to_string(count));
        for (uint32_t i = 0; i < count; ++i)
        {
            const std::string file = folder + "/Item " + std::to_string(i) + ".orvx";
            const int descriptor = open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            if (descriptor >= 0)
                close(descriptor);
        }
    }
    return folder;
}

void BM_FolderListing(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    MPath path = FolderPath(ListedFolder(count));
    for (auto _ : state)
    {
        unsigned long found = 0;
        if (!path.CreateDirectoryList(&found) || found != count)
        {
            state.SkipWithError("the folder was not listed");
            break;
        }
        MString* name = nullptr;
        bool isFolder = false;
        unsigned long read = 0;
        while (path.GetDirectoryEntry(read, &name, &isFolder))
            ++read;
        if (read != count)
        {
            state.SkipWithError("not every entry was read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Renumbering an ID range in ID order, or in a shuffled order (then every add
// and look-up lands at a random place of a table that outgrows the caches).
void TranslatorAddAndLookUp(benchmark::State& state, bool shuffled)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    std::vector<uint32_t> oldIDs(count);
    for (uint32_t i = 0; i < count; ++i)
        oldIDs[i] = kFirstID + i;
    std::mt19937 random(7);
    if (shuffled)
        std::shuffle(oldIDs.begin(), oldIDs.end(), random);
    for (auto _ : state)
    {
        MResourceIDTranslator translator;
        for (uint32_t i = 0; i < count; ++i)
            translator.AddNewTranslation(kType, oldIDs[i], 500000 + i);
        uint64_t sum = 0;
        for (uint32_t i = 0; i < count; ++i)
            sum += translator.GetTranslatedResourceID(kType, oldIDs[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TranslatorInIDOrder(benchmark::State& state)
{
    TranslatorAddAndLookUp(state, false);
}

void BM_TranslatorShuffled(benchmark::State& state)
{
    TranslatorAddAndLookUp(state, true);
}

// Gathers each repetition's time per record and prints, after the table, the
// median per path and size and the spread of those medians over the sizes.
class FlatnessReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const long records = std::stol(run.run_name.args);
            // Microseconds per run to nanoseconds per record.
            Sizes& sizes = times[run.run_name.function_name];
            sizes[records].elapsed.push_back(run.GetAdjustedRealTime() * 1e3 / double(records));
            sizes[records].processor.push_back(run.GetAdjustedCPUTime() * 1e3 / double(records));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (auto& [name, sizes] : times)
        {
            Spread elapsed, processor;
            for (auto& [records, perRecord] : sizes)
            {
                const double elapsedMedian = bench::Median(perRecord.elapsed);
                const double processorMedian = bench::Median(perRecord.processor);
                elapsed.Add(elapsedMedian);
                processor.Add(processorMedian);
                std::printf("%s/%ld: median per record %.1f ns elapsed (middle half %.1f-%.1f, lowest %.1f, highest "
                            "%.1f), %.1f ns processor (%zu repetitions)\n",
                            name.c_str(), records, elapsedMedian, bench::Quantile(perRecord.elapsed, 0.25),
                            bench::Quantile(perRecord.elapsed, 0.75), bench::Quantile(perRecord.elapsed, 0.0),
                            bench::Quantile(perRecord.elapsed, 1.0), processorMedian, perRecord.elapsed.size());
            }
            // The load and its plain read are judged together, as a ratio
            // per size (JudgeLoadAgainstPlainRead); here they are figures.
            if (name == "BM_ManagerLoad" || name == "BM_PlainReadOfTheLoadedContainer")
            {
                std::printf("%s: largest / smallest time per record = %.2f elapsed, %.2f processor (for comparison, "
                            "no goal)\n",
                            name.c_str(), elapsed.Ratio(), processor.Ratio());
                continue;
            }
            // Writing waits for disk flushes unrelated to the record count;
            // its goal is on processor time.
            if (name == "BM_WriteContainer")
            {
                const bool met = processor.Ratio() <= 1.5;
                missed = missed || !met;
                std::printf("%s: largest / smallest time per record = %.2f elapsed (no goal), %.2f processor (goal "
                            "at most 1.50: %s)\n",
                            name.c_str(), elapsed.Ratio(), processor.Ratio(), met ? "met" : "missed");
                continue;
            }
            const bool met = elapsed.Ratio() <= 1.5;
            missed = missed || !met;
            std::printf("%s: largest / smallest time per record = %.2f elapsed, %.2f processor (goal at most "
                        "1.50: %s)\n",
                        name.c_str(), elapsed.Ratio(), processor.Ratio(), met ? "met" : "missed");
        }
    }
    bool Missed() const { return missed; }
    bool RanManagerLoad() const { return times.count("BM_ManagerLoad") != 0; }

private:
    struct PerRecord
    {
        std::vector<double> elapsed, processor;
    };
    using Sizes = std::map<long, PerRecord>;
    struct Spread
    {
        double lowest = 0.0, highest = 0.0;
        void Add(double value)
        {
            lowest = lowest == 0.0 ? value : std::min(lowest, value);
            highest = std::max(highest, value);
        }
        double Ratio() const { return lowest > 0.0 ? highest / lowest : 0.0; }
    };
    std::map<std::string, Sizes> times;
    bool missed = false;
};

// Per size, a manager's load of the whole container beside a plain read of
// the same file, alternated over interleaved rounds; the goal is that the
// median ratio load / plain read is flat across the sizes (at most 1.5x
// between the highest and the lowest). Returns whether it was met.
bool JudgeLoadAgainstPlainRead()
{
    constexpr uint32_t kSizes[] = {1000, 10000, 100000};
    constexpr int kRounds = 31;
    std::printf("\nManager load against a plain read of the same container, %d interleaved rounds per size:\n",
                kRounds);
    bench::PrintLoadAverage("before");
    MPath path = FolderPath(Scratch().Path());
    double lowest = 0.0, highest = 0.0;
    bool complete = true;
    for (const uint32_t count : kSizes)
    {
        const std::string name = LoadContainer(count);
        const std::string file = Scratch().Join(name);
        std::unique_ptr<ResourceManager> manager;
        std::unique_ptr<uint8_t[]> kept;
        bool loaded = true;
        const auto loadAll = [&] {
            manager = std::make_unique<ResourceManager>();
            manager->Initialize(kType, kFirstID, count);
            MResourceFile container;
            if (!container.OpenResourceFile(&path, name.c_str()))
            {
                loaded = false;
                return;
            }
            manager->AddResourcesFromFile(&container, kFirstID, kFirstID + count - 1, nullptr);
            container.CloseResourceFile();
        };
        // Freeing the records is not part of the load.
        const auto checkAndFree = [&] {
            loaded = loaded && manager && manager->ResourceCount() == count;
            manager.reset();
        };
        const bench::TimedSide load{loadAll, checkAndFree};
        const bench::TimedSide plain{[&] { loaded = bench::PlainRead(file, &kept) && loaded; },
                                     [&] { kept.reset(); }};
        const bench::RatioFigures figures = bench::Interleave(load, plain, kRounds);
        if (!loaded)
        {
            std::printf("%u records: a load or a read did not take every record\n", count);
            complete = false;
            continue;
        }
        std::printf("%u records: load %.3f ms, plain read %.3f ms (%.1f / %.1f ns per record), median ratio %.2f\n",
                    count, figures.measuredMedian * 1e3, figures.baselineMedian * 1e3,
                    figures.measuredMedian * 1e9 / count, figures.baselineMedian * 1e9 / count,
                    figures.medianRatio);
        bench::PrintSpread(figures);
        lowest = lowest == 0.0 ? figures.medianRatio : std::min(lowest, figures.medianRatio);
        highest = std::max(highest, figures.medianRatio);
    }
    const double flatness = lowest > 0.0 ? highest / lowest : 0.0;
    const bool met = complete && flatness > 0.0 && flatness <= 1.5;
    bench::PrintLoadAverage("after");
    std::printf("manager load / plain read: largest / smallest median ratio over the sizes = %.2f (goal at most "
                "1.50: %s)\n",
                flatness, met ? "met" : "missed");
    return met;
}

} // namespace

// Times are in microseconds, as the reporter expects.
BENCHMARK(BM_WriteContainer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManagerLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadOfTheLoadedContainer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FolderListing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslatorInIDOrder)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslatorShuffled)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Interleaved repetitions by default; flags given on the command line win.
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=15";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char onlyRuns[] = "--benchmark_report_aggregates_only=false";
    const auto given = [&](const char* flag) {
        return std::any_of(arguments.begin() + 1, arguments.end(),
                           [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
    };
    if (!given("--benchmark_repetitions"))
        arguments.insert(arguments.begin() + 1, repetitions);
    if (!given("--benchmark_enable_random_interleaving"))
        arguments.insert(arguments.begin() + 1, interleave);
    if (!given("--benchmark_report_aggregates_only"))
        arguments.insert(arguments.begin() + 1, onlyRuns);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    FlatnessReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The load's goal, when the selection ran the load.
    const bool loadMet = !reporter.RanManagerLoad() || JudgeLoadAgainstPlainRead();
    return reporter.Missed() || !loadMet ? 1 : 0;
}
