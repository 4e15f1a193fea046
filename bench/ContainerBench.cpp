// Reading a whole data file of 10,000 resources through MResourceFile, the way
// the managers' readers do it (largest ID in range, then ResourceExists and
// GetResource for every ID), beside reading the same file's bytes in one read.
#include "ContainerBuilder.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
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

void BM_ReadRangeThroughContainer(benchmark::State& state)
{
    BenchFile& bench = File();
    for (auto _ : state)
    {
        MResourceFile file;
        if (!file.OpenResourceFile(&bench.path, kFileName))
        {
            state.SkipWithError("open failed");
            return;
        }
        const uint32_t largest = file.GetLargestResourceIDInRange(kType, kFirstID, kFirstID + 99999);
        uint64_t bytes = 0;
        for (uint32_t id = kFirstID; id <= largest; ++id)
        {
            if (!file.ResourceExists(kType, static_cast<int32_t>(id)))
                continue;
            std::unique_ptr<MResource> resource(file.GetResource(kType, static_cast<int32_t>(id)));
            bytes += resource ? resource->GetResourceLength() : 0;
        }
        file.CloseResourceFile();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadRangeThroughContainer)->Unit(benchmark::kMillisecond);

// The same range found by the halving search and read by table index, the way
// ResourceManager::AddResourcesFromFile reads it.
void BM_ReadRangeByIndex(benchmark::State& state)
{
    BenchFile& bench = File();
    std::vector<MResourceFile::ResourceLocation> locations;
    for (auto _ : state)
    {
        MResourceFile file;
        if (!file.OpenResourceFile(&bench.path, kFileName) ||
            !file.GetResourceIndexesInRange(kType, kFirstID, kFirstID + 99999, &locations))
        {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t bytes = 0;
        for (const MResourceFile::ResourceLocation& location : locations)
        {
            std::unique_ptr<MResource> resource(file.GetResourceByIndex(location.index));
            bytes += resource ? resource->GetResourceLength() : 0;
        }
        file.CloseResourceFile();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadRangeByIndex)->Unit(benchmark::kMillisecond);

void BM_ReadFileInOneRead(benchmark::State& state)
{
    BenchFile& bench = File();
    const std::string name = bench.folder.Join(kFileName);
    for (auto _ : state)
    {
        FILE* stream = std::fopen(name.c_str(), "rb");
        std::fseek(stream, 0, SEEK_END);
        const long size = std::ftell(stream);
        std::fseek(stream, 0, SEEK_SET);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        const size_t read = std::fread(bytes.data(), 1, bytes.size(), stream);
        std::fclose(stream);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadFileInOneRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
