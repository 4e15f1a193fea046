#include "ByteCuts.h"
#include "ContainerBuilder.h"
#include "DamagedFiles.h"
#include "DataFileTrouble.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "ResourceManager.h"
#include "SavedGlobals.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace ResourceLayout;

namespace {

constexpr uint32_t kSPRT = FourCharCode("SPRT");
constexpr uint32_t kGAME = FourCharCode("GAME");
constexpr uint32_t kPREF = FourCharCode("PREF");

constexpr int kForeignOrder = HostByteOrder() == kBigEndian ? kLittleEndian : kBigEndian;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string DataOf(const MResource& resource)
{
    return std::string(reinterpret_cast<const char*>(resource.GetResourceDataPointer()),
                       resource.GetResourceLength());
}

class MResourceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Save(MFile::currentEndianness);
        FSRef reference{folder.Path()};
        ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string file = folder.Join(name);
        EXPECT_TRUE(ContainerBuilder::WriteBytes(file, bytes));
        return file;
    }

    // Writes a container through MResourceFile itself.
    bool Save(const std::string& name, const std::vector<MResource*>& resources)
    {
        MResourceFile file;
        if (!file.CreateResourceFile(&path, name.c_str()))
            return false;
        for (MResource* resource : resources)
            EXPECT_TRUE(file.AddNewResource(resource));
        return file.CloseResourceFile();
    }

    std::unique_ptr<MResource> Get(MResourceFile& file, uint32_t type, uint32_t id)
    {
        return std::unique_ptr<MResource>(file.GetResource(type, static_cast<int32_t>(id)));
    }

    TempFolder folder;
    MPath path;
    SavedGlobals saved;
};

TEST_F(MResourceFileTest, WrittenTableIsSortedAndFirstDuplicateWins)
{
    struct Item
    {
        uint32_t type;
        uint32_t id;
        const char* data;
    };
    const Item added[] = {
        {kSPRT, 2, "sprite two"}, {kPREF, 10000, "pref big"}, {kSPRT, 1, "first one"},
        {kGAME, 5, "game"},       {kPREF, 1000, "pref small"}, {kSPRT, 1, "second one"},
    };
    std::vector<std::unique_ptr<MResource>> owned;
    std::vector<MResource*> resources;
    for (const Item& item : added)
    {
        owned.push_back(std::make_unique<MResource>());
        ASSERT_TRUE(owned.back()->CreateResource(item.type, item.id, item.data,
                                                 static_cast<uint32_t>(std::strlen(item.data)), item.data));
        resources.push_back(owned.back().get());
    }
    ASSERT_TRUE(Save("Sorted.orvx", resources));
    EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);

    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Sorted.orvx"));
    EXPECT_EQ(file.GetHeader().typeCount, 3u);
    const std::pair<uint32_t, uint32_t> expected[] = {{kGAME, 5},  {kPREF, 1000}, {kPREF, 10000},
                                                      {kSPRT, 1},  {kSPRT, 1},    {kSPRT, 2}};
    ASSERT_EQ(file.GetResourceCount(), std::size(expected));
    for (uint32_t i = 0; i < std::size(expected); ++i)
    {
        uint32_t type = 0, id = 0, length = 0;
        ASSERT_TRUE(file.GetResourceInformation(i, &type, &id, &length));
        EXPECT_EQ(type, expected[i].first) << i;
        EXPECT_EQ(id, expected[i].second) << i;
    }
    auto first = Get(file, kSPRT, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DataOf(*first), "first one");
    EXPECT_EQ(first->GetResourceIdentity(), MResource::CalculateCRC32("first one", 9));
    EXPECT_TRUE(file.ResourceExists(kPREF, 10000));
    EXPECT_FALSE(file.ResourceExists(kPREF, 10001));
    EXPECT_EQ(Get(file, kGAME, 6), nullptr);
    EXPECT_TRUE(file.CloseResourceFile());
}

// Many records added in a shuffled order with IDs repeated and types whose
// top bit is set: the file lists them by type, then ID (unsigned), equal
// ones in the order they were added, and each add logs where a sorted list
// puts it (nothing for one below all added).
TEST_F(MResourceFileTest, RecordsAddedInAnyOrderAreWrittenInStableKeyOrder)
{
    const uint32_t types[] = {kSPRT, 0x80000001u, kGAME, 0xFFFFFFFEu};
    std::mt19937 random(11);
    std::vector<std::unique_ptr<MResource>> owned;
    std::vector<MResource*> resources;
    for (uint32_t n = 0; n < 600; ++n)
    {
        const uint32_t type = types[random() % std::size(types)];
        const uint32_t id = random() % 150 + (random() % 2 == 0 ? 0x80000000u : 0u);
        const std::string data = std::to_string(n);
        owned.push_back(std::make_unique<MResource>());
        ASSERT_TRUE(owned.back()->CreateResource(type, id, "shuffled", static_cast<uint32_t>(data.size()),
                                                 data.data()));
        resources.push_back(owned.back().get());
    }
    std::vector<MResource*> expected = resources;
    std::stable_sort(expected.begin(), expected.end(), [](const MResource* a, const MResource* b) { return *a < *b; });

    LogCapture log;
    ASSERT_TRUE(Save("Shuffled.orvx", resources));
    EXPECT_EQ(log.Count("The list is empty so this is the first item in the list."), 1u);
    // The adds' lines, counted the way a sorted list walks: below the
    // first, at or past the last, or between.
    size_t atEnd = 0, between = 0;
    for (size_t n = 1; n < resources.size(); ++n)
    {
        const auto begin = resources.begin(), at = resources.begin() + static_cast<long>(n);
        const MResource* lowest = *std::min_element(begin, at, [](auto* a, auto* b) { return *a < *b; });
        const MResource* highest = *std::max_element(begin, at, [](auto* a, auto* b) { return *a < *b; });
        if (*resources[n] < *lowest)
            continue;
        if (!(*resources[n] < *highest))
            atEnd++;
        else
            between++;
    }
    EXPECT_EQ(log.Count("Adding item to the end of the list."), atEnd);
    EXPECT_EQ(log.Count("Adding item somewhere in the middle of the list."), between);

    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Shuffled.orvx"));
    ASSERT_EQ(file.GetResourceCount(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i)
    {
        std::unique_ptr<MResource> read(file.GetResourceByIndex(i));
        ASSERT_NE(read, nullptr) << i;
        EXPECT_EQ(read->GetResourceType(), expected[i]->GetResourceType()) << i;
        EXPECT_EQ(read->GetResourceID(), expected[i]->GetResourceID()) << i;
        EXPECT_EQ(DataOf(*read), DataOf(*expected[i])) << i;
    }
    EXPECT_TRUE(file.CloseResourceFile());
}

// With the log off the writes are gathered into large ones: records larger
// than what is gathered at once, and small ones between them, come back whole.
TEST_F(MResourceFileTest, LargeAndSmallRecordsWrittenTogetherReadBackWhole)
{
    std::vector<std::unique_ptr<MResource>> owned;
    std::vector<MResource*> resources;
    for (uint32_t n = 0; n < 7; ++n)
    {
        const size_t size = n % 2 == 0 ? 300 * 1024 + n * 4097 : 3 + n;
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(i * 31 + n);
        owned.push_back(std::make_unique<MResource>());
        ASSERT_TRUE(owned.back()->CreateResource(kGAME, 7 - n, "large", static_cast<uint32_t>(size), data.data()));
        resources.push_back(owned.back().get());
    }
    ASSERT_TRUE(Save("Large.orvx", resources));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Large.orvx"));
    for (const auto& resource : owned)
    {
        auto read = Get(file, kGAME, resource->GetResourceID());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(DataOf(*read), DataOf(*resource)) << resource->GetResourceID();
    }
    EXPECT_TRUE(file.CloseResourceFile());
}

TEST_F(MResourceFileTest, BothByteOrdersReadTheSame)
{
    for (int order : {kBigEndian, kLittleEndian})
    {
        ContainerBuilder builder(order);
        builder.Add(kSPRT, 1001, Bytes("one"), "First sprite")
            .Add(kGAME, 7, Bytes("\x01\x02\x03\x04\x05"), "Game record")
            .Add(kSPRT, 1000, Bytes(""), "Empty");
        Write("Order.orvx", builder.Build());

        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Order.orvx")) << order;
        EXPECT_EQ(MFile::currentEndianness, order);
        EXPECT_EQ(file.GetHeader().typeCount, 2u);
        EXPECT_EQ(file.GetHeader().year, 2024);
        EXPECT_EQ(file.GetResourceTypeCount(kSPRT), 2u);
        EXPECT_EQ(file.GetLargestResourceIDInRange(kSPRT, 0, 5000), 1001u);
        EXPECT_EQ(file.GetIndexedResourceID(kSPRT, 0), 1000u);

        auto sprite = Get(file, kSPRT, 1001);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(DataOf(*sprite), "one");
        EXPECT_EQ(sprite->GetResourceIdentity(), MResource::CalculateCRC32("one", 3));
        EXPECT_STREQ(sprite->GetResourceDescription().Data(), "First sprite");
        auto game = Get(file, kGAME, 7);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(DataOf(*game), "\x01\x02\x03\x04\x05");
        auto empty = Get(file, kSPRT, 1000);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetResourceLength(), 0u);
        EXPECT_TRUE(file.CloseResourceFile());
    }
}

TEST_F(MResourceFileTest, SmallestOpenableSize)
{
    LogCapture log;
    ASSERT_TRUE(Save("Empty.orvx", {}));
    EXPECT_EQ(std::filesystem::file_size(folder.Join("Empty.orvx")), 32u);

    std::vector<uint8_t> bytes = ContainerBuilder(kBigEndian).Build();  // header only, no entries
    bytes.resize(48, 0);
    Write("48.orvx", bytes);
    bytes.resize(49, 0);
    Write("49.orvx", bytes);

    MResourceFile file;
    EXPECT_FALSE(file.OpenResourceFile(&path, "Empty.orvx"));
    EXPECT_FALSE(file.OpenResourceFile(&path, "48.orvx"));
    EXPECT_TRUE(log.Contains("The resource file is too small and is probably truncated."));
    ASSERT_TRUE(file.OpenResourceFile(&path, "49.orvx"));
    EXPECT_EQ(file.GetResourceCount(), 0u);
    EXPECT_EQ(file.GetFileResourceInfo(), 0u);  // empty table
    EXPECT_TRUE(file.CloseResourceFile());
}

// Every bad file is refused with a log line. The byte-order verdict is taken
// from the header before the table is read, so a file refused after its header
// leaves its own order as the current one; one refused earlier leaves it alone.
TEST_F(MResourceFileTest, BadFilesAreRefusedWithALogLine)
{
    for (int order : {kBigEndian, kLittleEndian})
    {
        SCOPED_TRACE(order == kBigEndian ? "big-endian" : "little-endian");
        const int otherOrder = order == kBigEndian ? kLittleEndian : kBigEndian;
        const ContainerBuilder builder = [order] {
            ContainerBuilder b(order);
            b.Add(kSPRT, 1, Bytes("0123456789")).Add(kSPRT, 2, Bytes("abcdef")).Add(kSPRT, 3, Bytes("xyz"));
            return b;
        }();
        const std::vector<uint8_t> good = builder.Build();
        const uint64_t lengthField = offsetof(TOCEntry, length);
        const uint64_t offsetField = offsetof(TOCEntry, offset);
        const uint64_t countField = offsetof(FileHeader, resourceCount);

        struct Case
        {
            const char* name;
            std::function<void(std::vector<uint8_t>&)> damage;
            const char* logged;
            bool headerRead;
        };
        const Case cases[] = {
            {"truncated header", [](std::vector<uint8_t>& b) { b.resize(20); }, "too small", false},
            {"not a container", [](std::vector<uint8_t>& b) { b[7] = 'X'; }, "This is not a resource file.", false},
            {"table beyond file",
             [&](std::vector<uint8_t>& b) { builder.PutWord(b, countField, 1000); }, "runs past the end", true},
            {"overflow-sized count",
             [&](std::vector<uint8_t>& b) { builder.PutWord(b, countField, 0xFFFFFFFF); }, "runs past the end", true},
            {"table cut short", [](std::vector<uint8_t>& b) { b.resize(32 + 16 * 2 + 4); }, "runs past the end", true},
            {"offset beyond file",
             [&](std::vector<uint8_t>& b) {
                 builder.PutWord(b, ContainerBuilder::TOCEntryPosition(1) + offsetField, 5000);
             },
             "lies outside the file", true},
            {"offset inside the table",
             [&](std::vector<uint8_t>& b) { builder.PutWord(b, ContainerBuilder::TOCEntryPosition(0) + offsetField, 8); },
             "lies outside the file", true},
            {"length beyond file",
             [&](std::vector<uint8_t>& b) { builder.PutWord(b, ContainerBuilder::TOCEntryPosition(2) + lengthField, 4); },
             "lies outside the file", true},
            {"offset plus length wraps 32 bits",
             [&](std::vector<uint8_t>& b) {
                 builder.PutWord(b, ContainerBuilder::TOCEntryPosition(2) + offsetField, 0xFFFFFFF0);
                 builder.PutWord(b, ContainerBuilder::TOCEntryPosition(2) + lengthField, 0x20);
             },
             "lies outside the file", true},
            {"last record truncated", [](std::vector<uint8_t>& b) { b.pop_back(); }, "lies outside the file", true},
        };
        for (const Case& c : cases)
        {
            std::vector<uint8_t> bytes = good;
            c.damage(bytes);
            Write("Bad.orvx", bytes);
            LogCapture log;
            MResourceFile file;
            // Constructing the object set the host's order; start from the other one.
            MFile::currentEndianness = otherOrder;
            EXPECT_FALSE(file.OpenResourceFile(&path, "Bad.orvx")) << c.name;
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
            EXPECT_EQ(MFile::currentEndianness, c.headerRead ? order : otherOrder) << c.name;
            EXPECT_FALSE(file.IsInitialized()) << c.name;
            EXPECT_FALSE(file.ResourceExists(kSPRT, 1)) << c.name;
            EXPECT_EQ(file.GetResource(kSPRT, 1), nullptr) << c.name;
            // The object is idle again and can open a good file.
            Write("Good.orvx", good);
            EXPECT_TRUE(file.OpenResourceFile(&path, "Good.orvx")) << c.name;
            EXPECT_TRUE(file.CloseResourceFile());
        }
    }
}

// The table check runs over many entries at once: a fault at any place of a
// longer table, in either byte order, is found and named, and a single pair
// out of order anywhere makes the table be walked rather than halved.
// A data file refused because it is cut short or not a container is noted by
// name, so that the player can be told which file to replace; a file that is
// not there is no damaged file, and the player's own files (salvaged) are not
// noted.
TEST_F(MResourceFileTest, ARefusedDataFileIsNotedByName)
{
    ContainerBuilder builder;
    builder.Add(kSPRT, 1, Bytes("0123456789abcdef")).Add(kSPRT, 2, Bytes("ghijklmnopqrstuv"));
    std::vector<uint8_t> bytes = builder.Build();
    DropLastBytes(bytes, 10);
    Write("Graphics.orvx", bytes);
    Write("Titles.orvx", Bytes(std::string(200, 'x')));
    Write("Settings.orvx", bytes);
    data_file_trouble::Forget();
    for (const char* name : {"Graphics.orvx", "Titles.orvx", "Missing.orvx"})
    {
        MResourceFile file;
        EXPECT_FALSE(file.OpenResourceFile(&path, name)) << name;
    }
    EXPECT_TRUE(data_file_trouble::IsUnreadable("Graphics.orvx"));
    EXPECT_TRUE(data_file_trouble::IsUnreadable("Titles.orvx"));
    EXPECT_FALSE(data_file_trouble::IsUnreadable("Missing.orvx"));
    EXPECT_EQ(data_file_trouble::LastUnreadable(), "Titles.orvx");
    MResourceFile player;
    player.salvageDamaged = true;
    EXPECT_TRUE(player.OpenResourceFile(&path, "Settings.orvx")) << "salvaged";
    player.CloseResourceFile();
    EXPECT_FALSE(data_file_trouble::IsUnreadable("Settings.orvx"));
    damaged_files::Forget();
    data_file_trouble::Forget();
}

TEST_F(MResourceFileTest, TableFaultsAreFoundAtEveryPlace)
{
    constexpr uint32_t kEntries = 37;
    for (int order : {kBigEndian, kLittleEndian})
    {
        ContainerBuilder builder(order);
        for (uint32_t id = 1; id <= kEntries; ++id)
            builder.Add(kSPRT, id, Bytes("record " + std::to_string(id)));
        const std::vector<uint8_t> good = builder.Build();
        for (uint32_t place = 0; place < kEntries; ++place)
        {
            // An entry pointing past the end of the file.
            std::vector<uint8_t> bytes = good;
            builder.PutWord(bytes, ContainerBuilder::TOCEntryPosition(place) + offsetof(TOCEntry, offset),
                            static_cast<uint32_t>(good.size()));
            Write("Outside.orvx", bytes);
            {
                LogCapture log;
                MResourceFile file;
                EXPECT_FALSE(file.OpenResourceFile(&path, "Outside.orvx")) << order << " " << place;
                EXPECT_TRUE(log.Contains("Resource entry " + std::to_string(place) + " (offset")) << order << " " << place;
            }
            if (place == 0)
                continue;
            // Two neighbouring entries exchanged whole: still inside, no longer sorted.
            bytes = good;
            const uint64_t before = ContainerBuilder::TOCEntryPosition(place - 1);
            std::swap_ranges(bytes.begin() + before, bytes.begin() + before + sizeof(TOCEntry),
                             bytes.begin() + ContainerBuilder::TOCEntryPosition(place));
            Write("Unsorted.orvx", bytes);
            MResourceFile file;
            ASSERT_TRUE(file.OpenResourceFile(&path, "Unsorted.orvx")) << order << " " << place;
            for (uint32_t id = 1; id <= kEntries; ++id)
            {
                auto resource = Get(file, kSPRT, id);
                ASSERT_NE(resource, nullptr) << order << " " << place << " " << id;
                EXPECT_EQ(DataOf(*resource), "record " + std::to_string(id));
            }
            EXPECT_TRUE(file.CloseResourceFile());
        }
    }
}

TEST_F(MResourceFileTest, RecordHeaderThatDisagreesWithTableIsNotRead)
{
    ContainerBuilder builder(kLittleEndian);
    builder.Add(kSPRT, 1, Bytes("0123456789")).Add(kSPRT, 2, Bytes("abcdef"));
    std::vector<uint8_t> bytes = builder.Build();
    const uint32_t firstRecord = builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(0) + offsetof(TOCEntry, offset));
    // The record claims more data than its table entry gives it.
    builder.PutWord(bytes, firstRecord + offsetof(RecordHeader, length), 11);
    Write("Short.orvx", bytes);

    LogCapture log;
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Short.orvx"));
    EXPECT_EQ(Get(file, kSPRT, 1), nullptr);
    EXPECT_TRUE(log.Contains("remain in the file") || log.Contains("does not match"));
    auto second = Get(file, kSPRT, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(DataOf(*second), "abcdef");
    EXPECT_TRUE(file.CloseResourceFile());
}

TEST_F(MResourceFileTest, QueriesOverRangesAndIndexes)
{
    ContainerBuilder builder(kForeignOrder);
    for (uint32_t id : {1000u, 1002u, 1005u, 2000u})
        builder.Add(kSPRT, id, Bytes("s"));
    builder.Add(kGAME, 1001, Bytes("g")).Add(kPREF, 0x90000000u, Bytes("p"));
    Write("Ranges.orvx", builder.Build());

    LogCapture log;
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Ranges.orvx"));
    struct Range
    {
        uint32_t type, lowest, highest, largest, count;
    };
    const Range ranges[] = {
        {kSPRT, 1000, 1999, 1005, 3}, {kSPRT, 1001, 1004, 1002, 1}, {kSPRT, 1006, 1999, 0, 0},
        {kSPRT, 0, 0xFFFFFFFF, 2000, 4}, {kGAME, 0, 5000, 1001, 1},   {kPREF, 1, 0xFFFFFFFF, 0x90000000u, 1},
        {kSPRT, 1000, 1000, 1000, 1},  {kSPRT, 1500, 1400, 1500, 0},
    };
    for (const Range& r : ranges)
    {
        EXPECT_EQ(file.GetLargestResourceIDInRange(r.type, r.lowest, r.highest), r.largest) << r.lowest;
        EXPECT_EQ(file.GetResourceTypeCountInRange(r.type, r.lowest, r.highest), r.count) << r.lowest;
    }
    EXPECT_EQ(file.GetResourceTypeCount(kSPRT), 4u);
    EXPECT_EQ(file.GetResourceTypeCount(FourCharCode("NONE")), 0u);
    EXPECT_EQ(file.GetIndexedResourceID(kSPRT, 3), 2000u);
    EXPECT_EQ(file.GetIndexedResourceID(kSPRT, 4), 0u);
    EXPECT_TRUE(log.Contains("Resource number 4 of this type was not found."));
    EXPECT_FALSE(file.GetResourceInformation(6, nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("The resource index 6 was out of range."));
    EXPECT_TRUE(log.Contains("There are only 6 resources in the file."));
    EXPECT_TRUE(file.CloseResourceFile());
}

// Halving look-ups must give what a walk from entry 0 gives, duplicates included,
// and an unsorted table (which a foreign tool could write) is still walked.
TEST_F(MResourceFileTest, LookupsMatchALinearWalk)
{
    std::mt19937 random(12345);
    for (bool sorted : {true, false})
    {
        ContainerBuilder builder(kBigEndian);
        std::vector<std::pair<uint32_t, uint32_t>> keys;
        for (int i = 0; i < 300; ++i)
        {
            const uint32_t type = (random() % 3 == 0) ? kGAME : kSPRT;
            const uint32_t id = 1000 + random() % 200;
            builder.Add(type, id, Bytes(std::to_string(i)));
            keys.emplace_back(type, id);
        }
        if (!sorted)
            builder.KeepAddOrder();
        Write("Lookup.orvx", builder.Build());

        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Lookup.orvx"));
        // Expected: the first entry of the table with that key.
        std::vector<std::pair<uint32_t, uint32_t>> table(keys);
        std::vector<int> order(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        if (sorted)
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        for (uint32_t type : {kGAME, kSPRT})
        {
            for (uint32_t id = 990; id < 1210; ++id)
            {
                int expected = -1;
                for (int index : order)
                {
                    if (keys[index] == std::make_pair(type, id))
                    {
                        expected = index;
                        break;
                    }
                }
                EXPECT_EQ(file.ResourceExists(type, static_cast<int32_t>(id)), expected >= 0);
                auto resource = Get(file, type, id);
                ASSERT_EQ(resource != nullptr, expected >= 0);
                if (resource)
                {
                    EXPECT_EQ(DataOf(*resource), std::to_string(expected));
                }
            }
        }
        EXPECT_TRUE(file.CloseResourceFile());
    }
}

// A range's entries found by the halving search, and each record read by its
// table index, must be what GetResource gives ID by ID: the first entry of
// each present ID, the same bytes, in both byte orders, sorted or not.
TEST_F(MResourceFileTest, RangeIndexesAndReadingByIndexMatchGetResource)
{
    std::mt19937 random(777);
    for (int order : {kBigEndian, kLittleEndian})
    {
        for (bool sorted : {true, false})
        {
            ContainerBuilder builder(order);
            for (int i = 0; i < 200; ++i)
            {
                const uint32_t type = (random() % 3 == 0) ? kGAME : kSPRT;
                builder.Add(type, 1000 + random() % 120, Bytes("record " + std::to_string(i)),
                            "text " + std::to_string(i));
            }
            if (!sorted)
                builder.KeepAddOrder();
            Write("Range.orvx", builder.Build());

            MResourceFile file;
            ASSERT_TRUE(file.OpenResourceFile(&path, "Range.orvx"));
            for (uint32_t type : {kGAME, kSPRT})
            {
                for (auto [lowest, highest] : {std::pair<uint32_t, uint32_t>{990, 1130}, {1030, 1060},
                                               {1060, 1030}, {1119, 1119}, {2000, 3000}})
                {
                    std::vector<uint32_t> expectedIDs;
                    for (uint32_t id = lowest; id <= highest; ++id)
                        if (file.ResourceExists(type, static_cast<int32_t>(id)))
                            expectedIDs.push_back(id);
                    std::vector<MResourceFile::ResourceLocation> locations{{99, 99}};
                    ASSERT_TRUE(file.GetResourceIndexesInRange(type, lowest, highest, &locations));
                    ASSERT_EQ(locations.size(), expectedIDs.size()) << lowest << ".." << highest;
                    for (size_t i = 0; i < locations.size(); ++i)
                    {
                        EXPECT_EQ(locations[i].id, expectedIDs[i]);
                        auto byKey = Get(file, type, locations[i].id);
                        std::unique_ptr<MResource> byIndex(file.GetResourceByIndex(locations[i].index));
                        ASSERT_NE(byKey, nullptr);
                        ASSERT_NE(byIndex, nullptr);
                        EXPECT_EQ(std::memcmp(byIndex->GetResourceEntryPointer(), byKey->GetResourceEntryPointer(),
                                              kRecordHeaderSize),
                                  0);
                        EXPECT_EQ(DataOf(*byIndex), DataOf(*byKey));
                    }
                }
            }
            EXPECT_TRUE(file.CloseResourceFile());
        }
    }
}

// A range read in one block gives each record exactly as a read by index
// does; the records outlive the read, the file and each other in any order.
TEST_F(MResourceFileTest, RangeReadGivesWhatReadingByIndexGives)
{
    struct Case
    {
        const char* name;
        int byteOrder;
        std::vector<uint32_t> lengths; // of the range's records, IDs 100, 101, ...
        uint32_t between;              // bytes of another type's record after each of them
        bool oneBlock;
        bool brokenHeader;             // the second record's header claims one byte more
    };
    const Case cases[] = {
        {"aligned, big-endian", kBigEndian, {128, 128, 128, 64}, 0, true, false},
        {"aligned, host order", HostByteOrder(), {128, 128, 128, 64}, 0, true, false},
        {"odd lengths get aligned copies", kBigEndian, {3, 17, 0, 5, 128}, 0, true, false},
        {"near neighbours of another type", kLittleEndian, {40, 40, 40}, 24, true, false},
        {"scattered among large records", kBigEndian, {16, 16, 16}, 400 * 1024, false, false},
        {"a header that disagrees with the table", kBigEndian, {32, 32, 32}, 0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContainerBuilder builder(c.byteOrder);
        for (uint32_t i = 0; i < c.lengths.size(); ++i)
        {
            std::vector<uint8_t> data(c.lengths[i]);
            for (uint32_t b = 0; b < data.size(); ++b)
                data[b] = static_cast<uint8_t>(i * 37 + b);
            builder.Add(kSPRT, 100 + i, data, "record " + std::to_string(i));
            // The other type's records sort before the range's (GAME < SPRT)
            // but lie between them in the file only when added in this order.
            if (c.between != 0)
                builder.Add(kGAME, 100 + i, std::vector<uint8_t>(c.between, 0xEE));
        }
        builder.KeepAddOrder();
        std::vector<uint8_t> bytes = builder.Build();
        if (c.brokenHeader)
        {
            const uint32_t second =
                builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(1) + offsetof(TOCEntry, offset));
            builder.PutWord(bytes, second + offsetof(RecordHeader, length), c.lengths[1] + 1);
        }
        Write("Block.orvx", bytes);

        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Block.orvx"));
        std::vector<MResourceFile::ResourceLocation> locations;
        ASSERT_TRUE(file.GetResourceIndexesInRange(kSPRT, 0, 1000, &locations));
        ASSERT_EQ(locations.size(), c.lengths.size());
        std::vector<std::unique_ptr<MResource>> expected;
        for (const auto& location : locations)
            expected.emplace_back(file.GetResourceByIndex(location.index));

        std::vector<std::unique_ptr<MResource>> taken;
        {
            LogCapture log;
            MResourceFile::RangeRead range(&file, locations);
            EXPECT_EQ(range.InOneBlock(), c.oneBlock);
            for (uint32_t n = 0; n < locations.size(); ++n)
                taken.emplace_back(range.Take(n));
            // Taken again: a copy of its own, the one in the block untouched.
            std::unique_ptr<MResource> again(range.Take(0));
            ASSERT_EQ(again == nullptr, expected[0] == nullptr);
            if (again != nullptr)
            {
                EXPECT_FALSE(again->SharesLoadBlock());
                EXPECT_EQ(DataOf(*again), DataOf(*expected[0]));
            }
            EXPECT_EQ(range.Take(static_cast<uint32_t>(locations.size())), nullptr);
            // One record goes while the read still holds the block.
            if (taken[0] != nullptr)
            {
                EXPECT_EQ(taken[0]->SharesLoadBlock(), c.oneBlock);
            }
            taken[0].reset();
            EXPECT_EQ(log.Contains("does not match its table of contents entry") ||
                          log.Contains("remain in the file"),
                      c.brokenHeader);
        }
        EXPECT_TRUE(file.CloseResourceFile());
        for (size_t n = 1; n < taken.size(); ++n)
        {
            SCOPED_TRACE(n);
            ASSERT_EQ(taken[n] == nullptr, expected[n] == nullptr);
            if (taken[n] == nullptr)
                continue;
            EXPECT_EQ(std::memcmp(taken[n]->GetResourceEntryPointer(), expected[n]->GetResourceEntryPointer(),
                                  kRecordHeaderSize),
                      0);
            EXPECT_EQ(DataOf(*taken[n]), DataOf(*expected[n]));
            // Data that records may be cast to lie aligned as a buffer of their own.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(taken[n]->GetResourceDataPointer()) % alignof(std::max_align_t),
                      0u);
        }
        // Where every record lies aligned in the file, none is copied.
        bool allAligned = c.oneBlock && c.between % 16 == 0 && !c.brokenHeader;
        for (uint32_t length : c.lengths)
            allAligned = allAligned && length % 16 == 0;
        for (size_t n = 1; allAligned && n < taken.size(); ++n)
            EXPECT_TRUE(taken[n]->SharesLoadBlock()) << n;
        // The rest go in reverse order; the last takes the block with it
        // (the sanitizer build reports any use after that or any leak).
        while (!taken.empty())
            taken.pop_back();
    }
}

// A range that is one run of the sorted table, every ID once, is given as
// that run: the entries and span the listing gives. Anything else (a
// repeated ID, a table out of order, a file not open) is refused quietly,
// for the listing to give.
TEST_F(MResourceFileTest, ARangeThatIsOneRunOfTheTableIsGivenAsThatRun)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> ids; // added in this order, of type SPRT, with a GAME record among them
        bool keepAddOrder;
        uint32_t lowest, highest;
        bool asRun;
    };
    const Case cases[] = {
        {"IDs once each", {5, 6, 7, 9, 12}, false, 0, 100, true},
        {"part of them", {5, 6, 7, 9, 12}, false, 6, 9, true},
        {"none in the range", {5, 6, 7}, false, 8, 100, true},
        {"an ID twice", {5, 6, 6, 7}, false, 0, 100, false},
        {"an ID twice outside the range", {5, 6, 6, 7, 8}, false, 7, 8, true},
        {"a table out of order", {7, 5, 6}, true, 0, 100, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContainerBuilder builder(kBigEndian);
        for (uint32_t i = 0; i < c.ids.size(); ++i)
        {
            builder.Add(kSPRT, c.ids[i], std::vector<uint8_t>(16 + 8 * i, static_cast<uint8_t>(i)));
            if (i == 1)
                builder.Add(kGAME, 6, Bytes("among them"));
        }
        if (c.keepAddOrder)
            builder.KeepAddOrder();
        Write("Run.orvx", builder.Build());
        MResourceFile file;
        uint32_t first = 99, count = 99;
        MResourceFile::RangeSpan runSpan;
        {
            LogCapture log;
            const std::string before = log.Content();
            EXPECT_FALSE(file.GetResourceRunInRange(kSPRT, c.lowest, c.highest, &first, &count, &runSpan));
            EXPECT_EQ(log.Content(), before);
        }
        ASSERT_TRUE(file.OpenResourceFile(&path, "Run.orvx"));
        std::vector<MResourceFile::ResourceLocation> locations;
        MResourceFile::RangeSpan listedSpan;
        ASSERT_TRUE(file.GetResourceIndexesInRange(kSPRT, c.lowest, c.highest, &locations, &listedSpan));
        ASSERT_EQ(file.GetResourceRunInRange(kSPRT, c.lowest, c.highest, &first, &count, &runSpan), c.asRun);
        if (!c.asRun)
        {
            EXPECT_EQ(first, 99u);
            EXPECT_EQ(count, 99u);
            continue;
        }
        ASSERT_EQ(count, locations.size());
        for (uint32_t n = 0; n < count; ++n)
        {
            EXPECT_EQ(first + n, locations[n].index);
            uint32_t id = 0;
            ASSERT_TRUE(file.GetResourceInformation(first + n, nullptr, &id, nullptr));
            EXPECT_EQ(id, locations[n].id);
        }
        EXPECT_EQ(runSpan.first, listedSpan.first);
        EXPECT_EQ(runSpan.end, listedSpan.end);
        EXPECT_EQ(runSpan.held, listedSpan.held);
    }
}

// Records taken a run at a time are the ones Take gives one by one, over a
// range several read pieces long, with records among them that cannot be
// taken from the block as they lie: misaligned data, a header that disagrees
// with the table, a header claiming more than is left. Only those are logged.
TEST_F(MResourceFileTest, RecordsTakenInRunsAreTheOnesTakenOneByOne)
{
    struct Case
    {
        const char* name;
        int byteOrder;
        uint32_t oddLengthEvery;     // a record of 13 bytes every so many (0: none)
        uint32_t disagreeingHeader;  // index of a record whose header claims 1 byte more (0: none)
        uint32_t runLength;          // records asked for per run
    };
    const Case cases[] = {
        {"all regular, big-endian, long runs", kBigEndian, 0, 0, 1000},
        {"all regular, host order, runs of 64", HostByteOrder(), 0, 0, 64},
        {"misaligned records among them", kLittleEndian, 97, 0, 100},
        {"a broken header in a run", kBigEndian, 0, 1500, 7},
        {"both, runs of one", HostByteOrder(), 301, 2222, 1},
    };
    constexpr uint32_t kCount = 3000; // about 576 KB: several pieces of the block
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContainerBuilder builder(c.byteOrder);
        for (uint32_t i = 0; i < kCount; ++i)
        {
            const bool odd = c.oddLengthEvery != 0 && i % c.oddLengthEvery == c.oddLengthEvery - 1;
            std::vector<uint8_t> data(odd ? 13 : 128);
            for (uint32_t b = 0; b < data.size(); ++b)
                data[b] = static_cast<uint8_t>(i * 31 + b);
            builder.Add(kSPRT, 100 + i, data, "record " + std::to_string(i));
        }
        std::vector<uint8_t> bytes = builder.Build();
        if (c.disagreeingHeader != 0)
        {
            const uint32_t at = builder.GetWord(
                bytes, ContainerBuilder::TOCEntryPosition(c.disagreeingHeader) + offsetof(TOCEntry, offset));
            builder.PutWord(bytes, at + offsetof(RecordHeader, length), 129);
        }
        Write("Runs.orvx", bytes);

        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Runs.orvx"));
        std::vector<MResourceFile::ResourceLocation> locations;
        ASSERT_TRUE(file.GetResourceIndexesInRange(kSPRT, 0, 100000, &locations));
        ASSERT_EQ(locations.size(), kCount);
        std::vector<std::unique_ptr<MResource>> expected;
        for (const auto& location : locations)
            expected.emplace_back(file.GetResourceByIndex(location.index));

        // The read of the listed locations, or of the run of the table they are.
        for (bool asRun : {false, true})
        {
            SCOPED_TRACE(asRun ? "as a run of the table" : "listed");
            std::vector<std::unique_ptr<MResource>> taken(kCount + 3);
            LogCapture log;
            {
                uint32_t first = 0, count = 0;
                MResourceFile::RangeSpan span;
                ASSERT_TRUE(file.GetResourceRunInRange(kSPRT, 0, 100000, &first, &count, &span));
                ASSERT_EQ(count, kCount);
                std::optional<MResourceFile::RangeRead> read;
                if (asRun)
                    read.emplace(&file, first, count, span);
                else
                    read.emplace(&file, locations);
                MResourceFile::RangeRead& range = *read;
                EXPECT_TRUE(range.InOneBlock());
                EXPECT_EQ(range.LocationID(kCount - 1), locations[kCount - 1].id);
                std::vector<MResource*> run(c.runLength);
                for (uint32_t n = 0; n < kCount + 3; n += c.runLength)
                {
                    range.TakeRun(n, c.runLength, run.data());
                    for (uint32_t k = 0; k < c.runLength && n + k < taken.size(); ++k)
                        taken[n + k].reset(run[k]);
                }
            }
            size_t copied = 0;
            for (uint32_t n = 0; n < kCount; ++n)
            {
                SCOPED_TRACE(n);
                ASSERT_EQ(taken[n] == nullptr, expected[n] == nullptr);
                if (taken[n] == nullptr)
                    continue;
                copied += taken[n]->SharesLoadBlock() ? 0 : 1;
                ASSERT_EQ(std::memcmp(taken[n]->GetResourceEntryPointer(), expected[n]->GetResourceEntryPointer(),
                                      kRecordHeaderSize),
                          0);
                ASSERT_EQ(DataOf(*taken[n]), DataOf(*expected[n]));
            }
            for (uint32_t n = kCount; n < taken.size(); ++n)
                EXPECT_EQ(taken[n], nullptr);
            EXPECT_EQ(expected[c.disagreeingHeader] == nullptr, c.disagreeingHeader != 0);
            // The records that could not stay in the block are the ones logged.
            EXPECT_EQ(log.Count("Successfully read resource from file."), copied);
            EXPECT_EQ(log.Contains("but only 128 remain in the file"), c.disagreeingHeader != 0);
            EXPECT_EQ(copied == 0, c.oddLengthEvery == 0);
        }
        EXPECT_TRUE(file.CloseResourceFile());
    }
}

// A file cut short after it was opened: the block's pieces read before the
// cut give their records, and every record past it is read one by one and
// refused, as a read by index refuses it.
TEST_F(MResourceFileTest, RangeReadOfAFileCutShortGivesTheRecordsBeforeTheCut)
{
    constexpr uint32_t kCount = 3000;
    ContainerBuilder builder(kBigEndian);
    for (uint32_t i = 0; i < kCount; ++i)
        builder.Add(kSPRT, 100 + i, std::vector<uint8_t>(128, static_cast<uint8_t>(i)));
    const std::vector<uint8_t> bytes = builder.Build();
    const std::string name = Write("Cut.orvx", bytes);
    const uint64_t cut = bytes.size() / 2;

    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Cut.orvx"));
    std::vector<MResourceFile::ResourceLocation> locations;
    ASSERT_TRUE(file.GetResourceIndexesInRange(kSPRT, 0, 100000, &locations));
    ASSERT_EQ(truncate(name.c_str(), static_cast<off_t>(cut)), 0);
    std::vector<std::unique_ptr<MResource>> taken(kCount);
    {
        MResourceFile::RangeRead range(&file, locations);
        MResource* run[50];
        for (uint32_t n = 0; n < kCount; n += 50)
        {
            range.TakeRun(n, 50, run);
            for (uint32_t k = 0; k < 50; ++k)
                taken[n + k].reset(run[k]);
        }
        EXPECT_FALSE(range.InOneBlock());
    }
    for (uint32_t n = 0; n < kCount; ++n)
    {
        const uint32_t offset = builder.GetWord(
            bytes, ContainerBuilder::TOCEntryPosition(locations[n].index) + offsetof(TOCEntry, offset));
        const bool whole = offset + kRecordHeaderSize + 128 <= cut;
        ASSERT_EQ(taken[n] != nullptr, whole) << n;
        if (whole)
        {
            ASSERT_EQ(DataOf(*taken[n]), std::string(128, static_cast<char>(n))) << n;
        }
    }
    EXPECT_TRUE(file.CloseResourceFile());
}

// A damaged file whose table puts one record inside another's data: each
// is read as a read by index reads it, however the range is taken, and
// writing to one never changes the other (a record made where it lies has
// its header put into the host's order there).
TEST_F(MResourceFileTest, ARecordInsideAnothersDataIsReadApart)
{
    for (int byteOrder : {kBigEndian, kLittleEndian})
    {
        SCOPED_TRACE(byteOrder == kBigEndian ? "big-endian" : "little-endian");
        ContainerBuilder builder(byteOrder);
        std::vector<uint8_t> outer(256);
        for (uint32_t b = 0; b < outer.size(); ++b)
            outer[b] = static_cast<uint8_t>(b * 7 + 1);
        builder.Add(kSPRT, 100, outer, "outer");
        builder.Add(kSPRT, 101, std::vector<uint8_t>(64, 0x5A), "inner");
        builder.Add(kSPRT, 102, std::vector<uint8_t>(48, 0x33), "after");
        std::vector<uint8_t> bytes = builder.Build();
        const auto offsetOf = [&](uint32_t index) {
            return builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(index) + offsetof(TOCEntry, offset));
        };
        // Record 101, header and data, copied into the second half of 100's
        // data, and the table pointed there.
        const uint32_t inside = offsetOf(0) + kRecordHeaderSize + 128;
        std::copy_n(bytes.begin() + offsetOf(1), kRecordHeaderSize + 64, bytes.begin() + inside);
        builder.PutWord(bytes, ContainerBuilder::TOCEntryPosition(1) + offsetof(TOCEntry, offset), inside);
        Write("Inside.orvx", bytes);

        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Inside.orvx"));
        std::vector<std::unique_ptr<MResource>> expected;
        for (uint32_t index = 0; index < 3; ++index)
            expected.emplace_back(file.GetResourceByIndex(index));
        ASSERT_TRUE(expected[0] != nullptr && expected[1] != nullptr && expected[2] != nullptr);
        ASSERT_EQ(DataOf(*expected[1]), std::string(64, 0x5A));

        const auto check = [&](std::vector<std::unique_ptr<MResource>>& taken) {
            ASSERT_EQ(taken.size(), 3u);
            for (uint32_t n = 0; n < 3; ++n)
            {
                SCOPED_TRACE(n);
                ASSERT_NE(taken[n], nullptr);
                EXPECT_EQ(std::memcmp(taken[n]->GetResourceEntryPointer(), expected[n]->GetResourceEntryPointer(),
                                      kRecordHeaderSize),
                          0);
                EXPECT_EQ(DataOf(*taken[n]), DataOf(*expected[n]));
            }
            // Each written over in turn; the others keep their bytes.
            for (uint32_t n = 0; n < 3; ++n)
            {
                std::memset(taken[n]->GetResourceDataPointer(), 0xFF, taken[n]->GetResourceLength());
                for (uint32_t other = n + 1; other < 3; ++other)
                    EXPECT_EQ(DataOf(*taken[other]), DataOf(*expected[other])) << n << " " << other;
                EXPECT_EQ(taken[n]->GetResourceID(), 100 + n);
            }
        };

        for (bool asRun : {false, true})
        {
            SCOPED_TRACE(asRun ? "as a run of the table" : "listed");
            std::vector<MResourceFile::ResourceLocation> locations;
            MResourceFile::RangeSpan span;
            uint32_t first = 0, count = 0;
            ASSERT_TRUE(file.GetResourceIndexesInRange(kSPRT, 0, 1000, &locations, &span));
            std::vector<std::unique_ptr<MResource>> taken;
            {
                std::optional<MResourceFile::RangeRead> read;
                if (asRun)
                {
                    ASSERT_TRUE(file.GetResourceRunInRange(kSPRT, 0, 1000, &first, &count, &span));
                    read.emplace(&file, first, count, span);
                }
                else
                    read.emplace(&file, locations, &span);
                EXPECT_TRUE(read->InOneBlock());
                MResource* run[3];
                read->TakeRun(0, 3, run);
                for (MResource* resource : run)
                    taken.emplace_back(resource);
            }
            check(taken);
        }

        // A manager's load sets its records aside and makes them when asked.
        ResourceManager manager;
        ASSERT_TRUE(manager.Initialize(kSPRT, 100, 10));
        ASSERT_TRUE(manager.AddResourcesFromFile(&file, 100, 102));
        ASSERT_EQ(manager.ResourceCount(), 3u);
        std::vector<std::unique_ptr<MResource>> taken;
        for (uint32_t id = 100; id <= 102; ++id)
        {
            MResource* held = manager.GetResourceFromResourceID(id);
            ASSERT_NE(held, nullptr);
            taken.emplace_back(held);
        }
        for (uint32_t id = 100; id <= 102; ++id)
            manager.DeleteResource(id, false);
        check(taken);
        EXPECT_TRUE(file.CloseResourceFile());
    }
}

// A mapped read gives what a read by index gives; the view outlives the
// file, and data that would lie misaligned are copied instead.
TEST_F(MResourceFileTest, MappedReadGivesWhatReadingByIndexGives)
{
    for (int byteOrder : {kBigEndian, kLittleEndian})
    {
        SCOPED_TRACE(byteOrder);
        ContainerBuilder builder(byteOrder);
        // 64-byte headers: the first two records' data lie aligned, the third's not.
        builder.Add(kSPRT, 1, std::vector<uint8_t>(48, 0x11)).Add(kSPRT, 2, std::vector<uint8_t>(13, 0x22))
            .Add(kSPRT, 3, Bytes("third"));
        Write("Mapped.orvx", builder.Build());
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Mapped.orvx"));
        std::vector<std::unique_ptr<MResource>> mapped, expected;
        for (uint32_t index = 0; index < 3; ++index)
        {
            mapped.emplace_back(file.GetMappedResourceByIndex(index));
            expected.emplace_back(file.GetResourceByIndex(index));
        }
        EXPECT_EQ(file.GetMappedResourceByIndex(3), nullptr);
        EXPECT_TRUE(file.CloseResourceFile());
        for (uint32_t index = 0; index < 3; ++index)
        {
            SCOPED_TRACE(index);
            ASSERT_NE(mapped[index], nullptr);
            EXPECT_EQ(std::memcmp(mapped[index]->GetResourceEntryPointer(), expected[index]->GetResourceEntryPointer(),
                                  kRecordHeaderSize),
                      0);
            EXPECT_EQ(DataOf(*mapped[index]), DataOf(*expected[index]));
            EXPECT_EQ(mapped[index]->SharesLoadBlock(), index < 2);
        }
    }
}

TEST_F(MResourceFileTest, ReadingByIndexRefusesWhatIsNotThere)
{
    Write("Two.orvx", ContainerBuilder(kBigEndian).Add(kSPRT, 1, Bytes("one")).Add(kSPRT, 2, Bytes("two")).Build());
    MResourceFile file;
    EXPECT_EQ(file.GetResourceByIndex(0), nullptr);
    std::vector<MResourceFile::ResourceLocation> locations;
    EXPECT_FALSE(file.GetResourceIndexesInRange(kSPRT, 0, 10, &locations));
    ASSERT_TRUE(file.OpenResourceFile(&path, "Two.orvx"));
    EXPECT_FALSE(file.GetResourceIndexesInRange(kSPRT, 0, 10, nullptr));
    std::unique_ptr<MResource> last(file.GetResourceByIndex(1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(DataOf(*last), "two");
    LogCapture log;
    EXPECT_EQ(file.GetResourceByIndex(2), nullptr);
    EXPECT_TRUE(log.Contains("The resource index 2 was out of range."));
    EXPECT_TRUE(file.CloseResourceFile());
}

TEST_F(MResourceFileTest, FingerprintDependsOnLastStoredCRC)
{
    auto fingerprint = [&](const ContainerBuilder& builder) {
        Write("Print.orvx", builder.Build());
        MResourceFile file;
        EXPECT_TRUE(file.OpenResourceFile(&path, "Print.orvx"));
        const uint32_t value = file.GetFileResourceInfo();
        file.CloseResourceFile();
        return value;
    };
    ContainerBuilder a(kBigEndian);
    a.Add(kGAME, 1, Bytes("first")).Add(kSPRT, 9, Bytes("abc"));
    ContainerBuilder b(kBigEndian);
    b.Add(kGAME, 1, Bytes("changed")).Add(kGAME, 2, Bytes("more")).Add(kSPRT, 9, Bytes("abc"));
    EXPECT_EQ(fingerprint(a), 0xFFE66053u);  // last stored CRC 0x352441C2
    EXPECT_EQ(fingerprint(b), 0xFFE66053u);

    // The CRC word is taken as it lies in the file, most significant byte first.
    ContainerBuilder little(kLittleEndian);
    little.Add(kSPRT, 9, Bytes("abc"));
    EXPECT_EQ(fingerprint(little), ~MResourceFile::MixFingerprintWord(0xC2412435u));

    EXPECT_EQ(~MResourceFile::MixFingerprintWord(0x00000000u), 0xFFFFFFFFu);
    EXPECT_EQ(~MResourceFile::MixFingerprintWord(0xFFFFFFFFu), 0xFFFFFFFFu);
}

// The descriptor this process holds open on `file`; -1 when there is none.
int DescriptorOf(const std::string& file)
{
    const std::filesystem::path wanted = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == wanted && !error)
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

// The fingerprint reads every record header from the file; when that fails it
// names the step and answers the value reached so far, uncomplemented.
TEST_F(MResourceFileTest, FingerprintFailuresNameTheStep)
{
    struct Case
    {
        const char* name;
        // Breaks the open file under the object's feet.
        std::function<void(const std::string& file, int pipeEnd)> breakFile;
        const char* logged;
    };
    const Case cases[] = {
        {"the file cannot be rewound",
         [](const std::string& file, int pipeEnd) { ASSERT_GE(dup2(pipeEnd, DescriptorOf(file)), 0); },
         "Could not rewind the resource file."},
        {"the record header is gone",
         [](const std::string& file, int) { ASSERT_EQ(truncate(file.c_str(), 40), 0); },
         "The resource could not be read from the file successfully."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContainerBuilder builder(kBigEndian);
        builder.Add(kSPRT, 9, Bytes("abc"));
        const std::string file = Write("Print.orvx", builder.Build());
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        MResourceFile container;
        ASSERT_TRUE(container.OpenResourceFile(&path, "Print.orvx"));
        c.breakFile(file, pipeEnds[0]);
        LogCapture log;
        EXPECT_EQ(container.GetFileResourceInfo(), 0xFFFFFFFFu);
        EXPECT_TRUE(log.Contains(c.logged));
        container.CloseResourceFile();
        close(pipeEnds[0]);
        close(pipeEnds[1]);
    }
}

// The shipped form: a big-endian file whose tags and CRC words are in that
// order too, so it reads the same from every host and its fingerprint is the
// one a big-endian machine's file gives (0xFFE66053 for a last record "abc").
// Without the switch the writer keeps its old host-order tags and CRC.
TEST_F(MResourceFileTest, ShippedFormWritesTagsAndCRCInFileOrder)
{
    const struct
    {
        bool shipped;
        int order;
    } cases[] = {{true, kBigEndian}, {true, kLittleEndian}, {false, kForeignOrder}, {false, HostByteOrder()}};
    const int32_t startOrder = MFile::currentEndianness;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shipped " << c.shipped << " order " << c.order);
        MResource first, last;
        ASSERT_TRUE(first.CreateResource(kGAME, 1, "first", 5, "first"));
        ASSERT_TRUE(last.CreateResource(kSPRT, 9, "last", 3, "abc"));
        MResourceFile file;
        file.tagsInFileOrder = c.shipped;
        ASSERT_TRUE(file.CreateResourceFile(&path, "Shipped.orvx"));
        ASSERT_TRUE(file.AddNewResource(&first));
        ASSERT_TRUE(file.AddNewResource(&last));
        MFile::currentEndianness = c.order;
        ASSERT_TRUE(file.CloseResourceFile());
        MFile::currentEndianness = startOrder;

        const std::string bytes = TempFolder::ReadFile(folder.Join("Shipped.orvx"));
        ASSERT_EQ(bytes.size(), RecordsStart(2) + 2 * kRecordHeaderSize + 8);
        // Tags and the CRC word as the file's order lays them out, or as the host holds them.
        const int tagOrder = c.shipped ? c.order : HostByteOrder();
        const auto word = [&](uint32_t value) {
            std::string out(4, '\0');
            for (int i = 0; i < 4; ++i)
                out[tagOrder == kBigEndian ? i : 3 - i] = char(value >> (24 - 8 * i));
            return out;
        };
        EXPECT_EQ(bytes.substr(28, 4), word(kTOCTag));
        const size_t lastRecord = RecordsStart(2) + kRecordHeaderSize + 5;
        EXPECT_EQ(bytes.substr(lastRecord, 4), word(kRecordTag));
        EXPECT_EQ(bytes.substr(lastRecord + 4, 4), word(0x352441C2u));  // CRC-32 of "abc"
        EXPECT_EQ(bytes.substr(lastRecord + 60, 4), word(kDataTag));

        // Read back: same records, and the fingerprint of the bytes as they lie.
        MResourceFile reader;
        ASSERT_TRUE(reader.OpenResourceFile(&path, "Shipped.orvx"));
        auto read = Get(reader, kSPRT, 9);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(DataOf(*read), "abc");
        EXPECT_EQ(read->GetResourceEntryPointer()->type, kSPRT);
        if (c.shipped)
        {
            EXPECT_EQ(read->GetResourceEntryPointer()->crc, 0x352441C2u);
            EXPECT_EQ(reader.GetFileResourceInfo(), c.order == kBigEndian ? 0xFFE66053u
                                                                          : ~MResourceFile::MixFingerprintWord(0xC2412435u));
        }
        reader.CloseResourceFile();
        MFile::currentEndianness = startOrder;
    }
}

// Makes file writes beyond `limit` bytes fail for the life of the object.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit reduced = saved;
        reduced.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(MResourceFileTest, FailedSaveLeavesTheOldFileWhole)
{
    MResource small;
    ASSERT_TRUE(small.CreateResource(kPREF, 1, "old", 3, "old"));
    ASSERT_TRUE(Save("Keep.orvx", {&small}));
    const std::string before = TempFolder::ReadFile(folder.Join("Keep.orvx"));

    const std::vector<uint8_t> big(64 * 1024, 0x5A);
    MResource large;
    ASSERT_TRUE(large.CreateResource(kPREF, 1, "new", static_cast<uint32_t>(big.size()), big.data()));
    LogCapture log;
    {
        FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(Save("Keep.orvx", {&large}));
        // An export that cannot be written is reported as failed.
        MResourceFile exporter;
        EXPECT_FALSE(exporter.ExportSingleResource(&path, &large, nullptr));
    }
    EXPECT_TRUE(log.Contains("Error writing resource data 0 to resource file."));
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("Keep.orvx")), before);
    EXPECT_FALSE(std::filesystem::exists(folder.Join("PREF-00001.orvx")));
    // No temporary file is left behind.
    size_t items = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        items += entry.path().filename() == "Log Files" ? 0 : 1;
    EXPECT_EQ(items, 1u);

    // Without the limit the same save replaces the old file.
    ASSERT_TRUE(Save("Keep.orvx", {&large}));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "Keep.orvx"));
    auto reread = Get(file, kPREF, 1);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetResourceLength(), big.size());
    file.CloseResourceFile();
}

TEST_F(MResourceFileTest, ObjectStateRules)
{
    LogCapture log;
    MResourceFile file;
    EXPECT_FALSE(file.CloseResourceFile());
    EXPECT_TRUE(log.Contains("The resource file has not been initialized."));
    EXPECT_FALSE(file.OpenResourceFile(nullptr, "x"));
    EXPECT_FALSE(file.OpenResourceFile(&path, nullptr));
    EXPECT_FALSE(file.OpenResourceFile(&path, "Missing.orvx"));
    EXPECT_TRUE(log.Contains("Could not open resource file."));

    MResource resource;
    ASSERT_TRUE(resource.CreateResource(kSPRT, 3, "r", 1, "r"));
    EXPECT_FALSE(file.AddNewResource(&resource));
    ASSERT_TRUE(file.CreateResourceFile(&path, "State.orvx"));
    EXPECT_FALSE(file.CreateResourceFile(&path, "Other.orvx"));
    EXPECT_TRUE(log.Contains("The resource file has already been initialized."));
    EXPECT_FALSE(file.ResourceExists(kSPRT, 3));
    EXPECT_EQ(file.GetResourceTypeCount(kSPRT), 0u);
    EXPECT_TRUE(log.Contains("The resource file was not opened for reading."));
    MResource empty;
    EXPECT_FALSE(file.AddNewResource(&empty));
    EXPECT_FALSE(file.AddNewResource(nullptr));
    EXPECT_TRUE(file.AddNewResource(&resource));
    // Nothing reaches the file's name before the close.
    EXPECT_FALSE(std::filesystem::exists(folder.Join("State.orvx")));
    EXPECT_TRUE(file.CloseResourceFile());

    ASSERT_TRUE(file.OpenResourceFile(&path, "State.orvx"));
    EXPECT_FALSE(file.AddNewResource(&resource));
    EXPECT_TRUE(log.Contains("The resource file was not opened for writing."));
    EXPECT_TRUE(file.CloseResourceFile());
}

TEST_F(MResourceFileTest, ExportNamesAndManifest)
{
    struct Case
    {
        uint32_t type;
        uint32_t id;
        const char* name;
    };
    const Case cases[] = {
        {kSPRT, 7, "SPRT-00007.orvx"},
        {kSPRT, 123456, "SPRT-123456.orvx"},
        {FourCharCode("a/b\x01"), 1, "a_b_-00001.orvx"},
    };
    for (const Case& c : cases)
    {
        MResource resource;
        ASSERT_TRUE(resource.CreateResource(c.type, c.id, "Exported", 4, "data"));
        EXPECT_STREQ(MResourceFile::CreateResourceFileName(&resource).Data(), c.name);
    }
    EXPECT_STREQ(MResourceFile::CreateResourceFileName(nullptr).Data(), "");

    MFile manifest;
    ASSERT_TRUE(manifest.OpenFile(&path, "Manifest.txt", MFile::MFileWriteMode));
    MResource resource;
    ASSERT_TRUE(resource.CreateResource(kSPRT, 7, "Exported sprite", 12, "twelve bytes"));
    MResourceFile exporter;
    ASSERT_TRUE(exporter.ExportSingleResource(&path, &resource, &manifest));
    ASSERT_TRUE(manifest.CloseFile());
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("Manifest.txt")),
              "  ID 00007  -  SPRT  -       12 bytes  -  Exported sprite\r");

    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&path, "SPRT-00007.orvx"));
    auto reread = Get(file, kSPRT, 7);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(DataOf(*reread), "twelve bytes");
    file.CloseResourceFile();
}

} // namespace
