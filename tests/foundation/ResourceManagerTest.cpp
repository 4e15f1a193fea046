#include "ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "RecordBuilder.h"
#include "VersionedRecordHeader.h"

namespace {

constexpr uint32_t kTest = FourCharCode("TEST");
constexpr uint32_t kOther = FourCharCode("OTHR");

MResource* MakeResource(uint32_t id, const char* description = "record", uint32_t type = kTest)
{
    auto* resource = new MResource();
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_TRUE(resource->CreateResource(type, id, description, sizeof(bytes), bytes));
    return resource;
}

std::vector<uint32_t> TableIDs(const ResourceManager& manager)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < manager.ResourceCount(); i++)
        ids.push_back(manager.GetResourceIDFromIndex(i));
    return ids;
}

struct CallbackCall
{
    uint32_t number;
    uint32_t id;
    bool read;
    bool operator==(const CallbackCall&) const = default;
};
std::vector<CallbackCall> callbackCalls;
void RecordCallback(uint32_t number, uint32_t id, bool read)
{
    callbackCalls.push_back({number, id, read});
}

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        callbackCalls.clear();
        ASSERT_TRUE(manager.Initialize(kTest, 1000, 8));
    }

    ResourceManager manager;
};

TEST_F(ResourceManagerTest, SecondInitializeRefusesAndKeepsTheTable)
{
    manager.AddResource(MakeResource(1000));
    EXPECT_FALSE(manager.Initialize(kOther, 5, 99));
    EXPECT_EQ(manager.ResourceType(), kTest);
    EXPECT_EQ(manager.FirstResourceID(), 1000u);
    EXPECT_EQ(manager.MaxResources(), 8u);
    EXPECT_EQ(manager.ResourceCount(), 1u);
}

TEST_F(ResourceManagerTest, InsertKeepsIDOrderAndRefusesDuplicatesAndOverflow)
{
    uint32_t index = 77;
    ASSERT_TRUE(manager.AddResourceSorted(MakeResource(1005)));
    ASSERT_TRUE(manager.AddResourceSorted(MakeResource(1000)));
    ASSERT_TRUE(manager.AddResourceSorted(MakeResource(1002), &index));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(TableIDs(manager), (std::vector<uint32_t>{1000, 1002, 1005}));

    std::unique_ptr<MResource> duplicate(MakeResource(1002, "second"));
    EXPECT_FALSE(manager.AddResourceSorted(duplicate.get()));
    EXPECT_EQ(manager.GetResourceFromResourceID(1002)->GetResourceDescription(), "record");

    for (uint32_t id = 2000; manager.ResourceCount() < manager.MaxResources(); id++)
        ASSERT_TRUE(manager.AddResource(MakeResource(id)));
    std::unique_ptr<MResource> oneTooMany(MakeResource(1));
    EXPECT_FALSE(manager.AddResource(oneTooMany.get()));
    EXPECT_EQ(manager.ResourceCount(), 8u);
}

// The halving search must find every ID present and none absent, whatever the
// table size: odd and even sizes, and the edges of the table.
TEST(ResourceManagerSearch, FindsEveryPresentAndNoAbsentIDForEveryTableSize)
{
    constexpr uint32_t kLargest = 300;
    for (uint32_t size = 1; size <= kLargest; size++)
    {
        ResourceManager manager;
        ASSERT_TRUE(manager.Initialize(kTest, 1000, size));
        for (uint32_t i = 0; i < size; i++)
            ASSERT_TRUE(manager.AddResource(MakeResource(10 * i + 5)));
        for (uint32_t i = 0; i < size; i++)
        {
            uint32_t index = UINT32_MAX;
            ASSERT_TRUE(manager.GetResourceIndex(10 * i + 5, &index)) << "size " << size << " id " << 10 * i + 5;
            ASSERT_EQ(index, i);
            ASSERT_FALSE(manager.GetResourceIndex(10 * i + 4)) << "size " << size;
            ASSERT_FALSE(manager.GetResourceIndex(10 * i + 6)) << "size " << size;
        }
        ASSERT_FALSE(manager.GetResourceIndex(0));
        ASSERT_FALSE(manager.GetResourceIndex(UINT32_MAX));
    }
}

TEST_F(ResourceManagerTest, LookupsOnIndexesAndRanges)
{
    for (uint32_t id : {1000u, 1002u, 1005u})
        manager.AddResource(MakeResource(id));
    EXPECT_EQ(manager.GetResourceIDFromIndex(3), ResourceManager::kNoResource);
    EXPECT_EQ(manager.GetResource(3), nullptr);
    EXPECT_EQ(manager.GetResourceDataLength(3), 0u);
    EXPECT_EQ(manager.GetResourceIndexInRange(1005, 1000, 1999), 2u);
    EXPECT_EQ(manager.GetResourceCountInRange(1001, 1005), 2u);
    EXPECT_EQ(manager.GetSmallestResourceID(), 1000u);
    EXPECT_EQ(manager.GetLargestResourceID(), 1005u);
    EXPECT_EQ(manager.GetLargestResourceIDInRange(1000, 1004), 1002u);
    EXPECT_EQ(manager.GetNthResourceFromResourceID(1000, 1999, 2)->GetResourceID(), 1005u);
    EXPECT_EQ(manager.GetNthResourceFromResourceID(1000, 1004, 2), nullptr);
    EXPECT_EQ(manager.GetNthResourceFromResourceID(1000, 1999, 3), nullptr);
}

TEST_F(ResourceManagerTest, UnusedIDRanges)
{
    manager.AddResource(MakeResource(1000));
    EXPECT_EQ(manager.GetNextUnusedResourceIDRange(1000, 3), 1001u);
    manager.AddResource(MakeResource(1003));
    EXPECT_EQ(manager.GetNextUnusedResourceIDRange(1000, 3), 1004u);
    EXPECT_EQ(manager.GetNextUnusedResourceID(1000), 1001u);
    ASSERT_TRUE(manager.AddResourceFromMemory("made", 4, "abcd"));
    EXPECT_TRUE(manager.ResourceExists(1001));
}

TEST_F(ResourceManagerTest, FindsByNameWithoutTrailingBlanks)
{
    manager.AddResource(MakeResource(1000, "Alpha"));
    manager.AddResource(MakeResource(1001, "Bravo   "));
    uint32_t id = 0;
    uint32_t index = 0;
    EXPECT_TRUE(manager.GetResourceByName("Bravo", &id, &index));
    EXPECT_EQ(id, 1001u);
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(manager.GetResourceByName("bravo"));
}

TEST_F(ResourceManagerTest, DeleteWithoutDestroyingHandsTheRecordBack)
{
    for (uint32_t id = 1000; id < 1008; id++)
        manager.AddResource(MakeResource(id));
    MResource* kept = manager.GetResourceFromResourceID(1003);
    ASSERT_TRUE(manager.DeleteResource(1003, false));
    std::unique_ptr<MResource> owned(kept);
    EXPECT_EQ(owned->GetResourceID(), 1003u);
    EXPECT_EQ(owned->GetResourceLength(), 4u);
    EXPECT_FALSE(manager.ResourceExists(1003));

    ASSERT_TRUE(manager.DeleteResource(1007, true));
    EXPECT_EQ(TableIDs(manager), (std::vector<uint32_t>{1000, 1001, 1002, 1004, 1005, 1006}));
    EXPECT_FALSE(manager.DeleteResource(1007, true));

    EXPECT_TRUE(manager.DeleteResources(1001, 1004));
    EXPECT_EQ(TableIDs(manager), (std::vector<uint32_t>{1000, 1005, 1006}));
}

// A table written to a container and read back, for files of either byte order.
class ResourceManagerFileTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        callbackCalls.clear();
        ASSERT_TRUE(manager.Initialize(kTest, 1000, 100));
    }

    bool Write(const ContainerBuilder& builder)
    {
        return builder.WriteTo(folder.File("test.orvx"));
    }

    bool Open() { return file.OpenResourceFile(&folder.path, "test.orvx"); }

    // The reading pattern's rules for the test records 1000-1999 of
    // `recordSize` bytes, converted by `fields`.
    static ResourceReadingRules TestRecordRules(uint32_t recordSize, decltype(ResourceReadingRules::fields) fields)
    {
        ResourceReadingRules rules;
        rules.firstID = 1000;
        rules.lastID = 1999;
        rules.recordSize = recordSize;
        rules.fields = fields;
        return rules;
    }

    PreferencesFolder folder;
    MResourceFile file;
    ResourceManager manager;
};

TEST_P(ResourceManagerFileTest, LoadsARangeWithOneCallbackPerRecord)
{
    ContainerBuilder builder(GetParam());
    for (uint32_t id : {3u, 8u, 9u, 11u})
        builder.Add(kTest, id, {1, 2, 3});
    builder.Add(kOther, 5, {1});
    ASSERT_TRUE(Write(builder));
    ASSERT_TRUE(Open());

    EXPECT_TRUE(manager.AddResourcesFromFile(&file, 1, 10, RecordCallback));
    EXPECT_EQ(callbackCalls, (std::vector<CallbackCall>{{0, 3, true}, {1, 8, true}, {2, 9, true}}));
    EXPECT_EQ(TableIDs(manager), (std::vector<uint32_t>{3, 8, 9}));

    callbackCalls.clear();
    EXPECT_TRUE(manager.AddResourcesFromFile(&file, 20, 30, RecordCallback));
    EXPECT_TRUE(callbackCalls.empty());

    uint32_t index = 55;
    EXPECT_TRUE(manager.AddResourceFromFile(&file, 4, &index, RecordCallback));
    EXPECT_TRUE(callbackCalls.empty());
    EXPECT_EQ(index, 55u);
    EXPECT_TRUE(manager.AddResourceFromFile(&file, 11, &index, RecordCallback));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(callbackCalls, (std::vector<CallbackCall>{{0, 11, true}}));

    // Records of another type go into the table under the manager's own capacity.
    EXPECT_TRUE(manager.AddResourceTypesFromFile(&file, kOther, 0, 100, nullptr));
    EXPECT_TRUE(manager.ResourceExists(5));
    EXPECT_EQ(manager.ResourceType(), kTest);
    file.CloseResourceFile();
}

TEST_P(ResourceManagerFileTest, TheFirstOfEqualTypeAndIDIsTheOneRead)
{
    ContainerBuilder builder(GetParam());
    builder.Add(kTest, 1000, {1}, "first").Add(kTest, 1000, {2, 2}, "second").Add(kTest, 1001, {3});
    ASSERT_TRUE(Write(builder));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(manager.AddResourcesFromFile(&file, 1000, 1001, RecordCallback));
    EXPECT_EQ(callbackCalls, (std::vector<CallbackCall>{{0, 1000, true}, {1, 1001, true}}));
    EXPECT_EQ(manager.GetResourceFromResourceID(1000)->GetResourceDescription(), "first");
    file.CloseResourceFile();
}

// A load gives the same table, records and callbacks whether the log is on
// (every record the long way, its lines written) or off (records taken a run
// at a time and put at the end of the table while their IDs keep rising).
// The file has headers whose IDs disagree with the table: one repeats an ID
// already loaded, one jumps far ahead, one falls below every other; a record
// of odd length leaves the data of those after it misaligned; the manager
// holds a record already and has room for fewer than the range holds.
// With the log off, a load without a progress callback (records set aside a
// run at a time) gives that table too.
TEST_P(ResourceManagerFileTest, LoadGivesTheSameTableWithTheLogOnAndOff)
{
    const int order = GetParam();
    ContainerBuilder builder(order);
    constexpr uint32_t kFirst = 1000, kCount = 300;
    for (uint32_t id = kFirst; id < kFirst + kCount; ++id)
    {
        std::vector<uint8_t> data(id == 1030 ? 13 : 32);
        for (uint32_t b = 0; b < data.size(); ++b)
            data[b] = static_cast<uint8_t>(id * 7 + b);
        builder.Add(kTest, id, data, "record " + std::to_string(id));
    }
    std::vector<uint8_t> bytes = builder.Build();
    const auto setHeaderID = [&](uint32_t tocIndex, uint32_t headerID) {
        const uint32_t at =
            builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(tocIndex) + offsetof(ResourceLayout::TOCEntry, offset));
        builder.PutWord(bytes, at + offsetof(ResourceLayout::RecordHeader, id), headerID);
    };
    setHeaderID(1100 - kFirst, 1050);
    setHeaderID(1200 - kFirst, 5000);
    setHeaderID(1250 - kFirst, 999);
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File("test.orvx"), bytes));

    struct Held
    {
        uint32_t heldID;
        uint32_t capacity;
    };
    for (const Held held : {Held{10, 400}, Held{1150, 400}, Held{10, 290}})
    {
        SCOPED_TRACE(::testing::Message() << "holding " << held.heldID << ", room for " << held.capacity);
        struct Loaded
        {
            std::vector<uint32_t> ids;
            std::vector<std::string> records;
            std::vector<CallbackCall> calls;
        };
        const auto load = [&](bool logged, bool withCallback = true) {
            ResourceManager loading;
            EXPECT_TRUE(loading.Initialize(kTest, kFirst, held.capacity));
            EXPECT_TRUE(loading.AddResource(MakeResource(held.heldID)));
            MResourceFile opened;
            EXPECT_TRUE(opened.OpenResourceFile(&folder.path, "test.orvx"));
            callbackCalls.clear();
            std::unique_ptr<LogCapture> log(logged ? new LogCapture : nullptr);
            EXPECT_TRUE(loading.AddResourcesFromFile(&opened, kFirst, kFirst + kCount - 1,
                                                     withCallback ? RecordCallback : nullptr));
            if (log != nullptr)
            {
                // The load takes the same way with the log on: the records
                // up to the odd-length one are made where they lie without a
                // line; every later one's data lie misaligned, so it is read
                // on its own, with the line of such a read.
                EXPECT_EQ(log->Count("Successfully read resource from file."), kFirst + kCount - 1031);
            }
            opened.CloseResourceFile();
            Loaded result{TableIDs(loading), {}, callbackCalls};
            for (uint32_t i = 0; i < loading.ResourceCount(); ++i)
            {
                const MResource* resource = loading.GetResource(i);
                result.records.push_back(
                    std::string(resource->GetResourceDescription().Data()) + ":" +
                    std::string(reinterpret_cast<const char*>(resource->GetResourceDataPointer()),
                                resource->GetResourceLength()));
            }
            return result;
        };
        const Loaded quiet = load(false);
        const Loaded logged = load(true);
        const Loaded uncalled = load(false, false);
        EXPECT_EQ(quiet.ids, logged.ids);
        EXPECT_EQ(quiet.records, logged.records);
        EXPECT_EQ(quiet.calls, logged.calls);
        EXPECT_EQ(uncalled.ids, logged.ids);
        EXPECT_EQ(uncalled.records, logged.records);
        EXPECT_TRUE(uncalled.calls.empty());
        ASSERT_EQ(quiet.calls.size(), kCount);
        // The held record and the range, less the repeated IDs, as room allows.
        const uint32_t repeats = held.heldID == 1150 ? 2 : 1;
        EXPECT_EQ(quiet.ids.size(), std::min(held.capacity, 1 + kCount - repeats));
        // The repeated ID keeps the record read first; the far and the low ones are in.
        const uint32_t index1050 = static_cast<uint32_t>(
            std::find(quiet.ids.begin(), quiet.ids.end(), 1050u) - quiet.ids.begin());
        ASSERT_LT(index1050, quiet.records.size());
        EXPECT_EQ(quiet.records[index1050].rfind("record 1050:", 0), 0u);
        EXPECT_NE(std::find(quiet.ids.begin(), quiet.ids.end(), 999u), quiet.ids.end());
        EXPECT_NE(std::find(quiet.ids.begin(), quiet.ids.end(), 5000u), quiet.ids.end());
        EXPECT_TRUE(std::is_sorted(quiet.ids.begin(), quiet.ids.end()));
    }
}

// A load with the log off only sets each record aside in the load's block;
// the resource is made when it is first asked for. Until then the table
// answers every question by ID, and what it then gives is what a read of
// the record by itself gives.
TEST_P(ResourceManagerFileTest, RecordsSetAsideAreMadeOnFirstAskAsAReadGivesThem)
{
    ContainerBuilder builder(GetParam());
    constexpr uint32_t kFirst = 1000, kCount = 200;
    for (uint32_t id = kFirst; id < kFirst + kCount; id += id == 1099 ? 2 : 1)
    {
        std::vector<uint8_t> data(16 + id % 5 * 16);
        for (uint32_t b = 0; b < data.size(); ++b)
            data[b] = static_cast<uint8_t>(id * 3 + b);
        builder.Add(kTest, id, data, "record " + std::to_string(id));
    }
    ASSERT_TRUE(Write(builder));
    ASSERT_TRUE(Open());
    ResourceManager loaded;
    ASSERT_TRUE(loaded.Initialize(kTest, kFirst, 400));
    ASSERT_TRUE(loaded.AddResourcesFromFile(&file, kFirst, kFirst + kCount - 1, RecordCallback));
    ASSERT_EQ(loaded.ResourceCount(), kCount - 1);
    EXPECT_EQ(callbackCalls.size(), kCount - 1);

    // Questions by ID, before any record is made.
    EXPECT_TRUE(loaded.ResourceExists(1098));
    EXPECT_FALSE(loaded.ResourceExists(1100));
    uint32_t index = 0;
    ASSERT_TRUE(loaded.GetResourceIndex(1150, &index));
    EXPECT_EQ(index, 149u);
    EXPECT_EQ(loaded.GetLargestResourceID(), kFirst + kCount - 1);
    EXPECT_EQ(loaded.GetNextUnusedResourceID(kFirst), 1100u);
    EXPECT_EQ(loaded.GetNextUnusedResourceID(1101), kFirst + kCount);
    EXPECT_EQ(loaded.GetResourceCountInRange(1090, 1109), 19u);
    uint32_t named = 0;
    ASSERT_TRUE(loaded.GetResourceByName("record 1042", &named));
    EXPECT_EQ(named, 1042u);

    // Each record, made on the first ask and the same object after it.
    for (uint32_t i = 0; i < loaded.ResourceCount(); ++i)
    {
        MResource* made = loaded.GetResource(i);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(loaded.GetResource(i), made);
        EXPECT_TRUE(made->SharesLoadBlock());
        const uint32_t id = made->GetResourceID();
        EXPECT_EQ(id, loaded.GetResourceIDFromIndex(i));
        std::unique_ptr<MResource> alone(file.GetResource(kTest, static_cast<int32_t>(id)));
        ASSERT_NE(alone, nullptr) << id;
        EXPECT_EQ(made->GetResourceType(), alone->GetResourceType());
        EXPECT_EQ(made->GetResourceIdentity(), alone->GetResourceIdentity());
        EXPECT_EQ(made->GetResourceDescription(), alone->GetResourceDescription());
        ASSERT_EQ(made->GetResourceLength(), alone->GetResourceLength());
        EXPECT_EQ(std::memcmp(made->GetResourceDataPointer(), alone->GetResourceDataPointer(), made->GetResourceLength()),
                  0);
        EXPECT_EQ(std::memcmp(made->GetResourceEntryPointer(), alone->GetResourceEntryPointer(),
                              sizeof(ResourceLayout::RecordHeader)),
                  0);
    }
    file.CloseResourceFile();
}

// The block of a load lives while any record of it does, made or set aside:
// records are made after the load, its file and the file's bytes on disk are
// gone, from two loads into one manager, after others were deleted unmade;
// a record handed back outlives the loaded. (Under the address sanitizer a
// block freed too early or never freed fails the test.)
TEST_P(ResourceManagerFileTest, SetAsideRecordsOutliveTheirLoadAndFile)
{
    ContainerBuilder builder(GetParam());
    for (uint32_t id = 1; id <= 300; ++id)
        builder.Add(kTest, id, std::vector<uint8_t>(32, static_cast<uint8_t>(id)), "r" + std::to_string(id));
    ASSERT_TRUE(Write(builder));
    auto loaded = std::make_unique<ResourceManager>();
    ASSERT_TRUE(loaded->Initialize(kTest, 1, 300));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(loaded->AddResourcesFromFile(&file, 1, 100, nullptr));
    ASSERT_TRUE(loaded->AddResourcesFromFile(&file, 101, 300, nullptr));
    file.CloseResourceFile();
    ASSERT_TRUE(std::filesystem::remove(folder.File("test.orvx")));

    // Unmade records deleted one by one, by range, and without destroying.
    EXPECT_TRUE(loaded->DeleteResource(7, true));
    EXPECT_TRUE(loaded->DeleteResources(90, 120));
    EXPECT_TRUE(loaded->DeleteResource(200, false));
    EXPECT_EQ(loaded->ResourceCount(), 300u - 1 - 31 - 1);

    const auto dataOf = [](const MResource* resource) {
        return resource == nullptr ? -1 : int(resource->GetResourceDataPointer()[31]);
    };
    EXPECT_EQ(dataOf(loaded->GetResourceFromResourceID(150)), 150);
    EXPECT_EQ(dataOf(loaded->GetResourceFromResourceID(8)), 8);
    EXPECT_EQ(loaded->GetResourceFromResourceID(7), nullptr);
    MResource* handedBack = loaded->GetResourceFromResourceID(250);
    ASSERT_NE(handedBack, nullptr);
    ASSERT_TRUE(loaded->DeleteResource(250, false));
    loaded.reset();
    EXPECT_EQ(dataOf(handedBack), 250);
    EXPECT_EQ(handedBack->GetResourceDescription(), "r250");
    delete handedBack;
}

// A damaged file whose table points one record into another's data: a
// record set aside is made with the ID and length checked when it was set
// aside, even after the record around it was made and written over its header.
TEST_P(ResourceManagerFileTest, ASetAsideRecordKeepsWhatWasCheckedOfIt)
{
    ContainerBuilder builder(GetParam());
    builder.Add(kTest, 1, std::vector<uint8_t>(256, 0x11)).Add(kTest, 2, std::vector<uint8_t>(32, 0x22));
    std::vector<uint8_t> bytes = builder.Build();
    const auto offsetOf = [&](uint32_t index) {
        return builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(index) + offsetof(ResourceLayout::TOCEntry, offset));
    };
    // Record 2's header and data copied into record 1's data, 64 bytes in, and the table pointed there.
    const uint32_t inside = offsetOf(0) + sizeof(ResourceLayout::RecordHeader) + 64;
    std::copy_n(bytes.begin() + offsetOf(1), sizeof(ResourceLayout::RecordHeader) + 32, bytes.begin() + inside);
    builder.PutWord(bytes, ContainerBuilder::TOCEntryPosition(1) + offsetof(ResourceLayout::TOCEntry, offset), inside);
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File("test.orvx"), bytes));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(manager.AddResourcesFromFile(&file, 1, 2, nullptr));
    file.CloseResourceFile();
    ASSERT_EQ(manager.ResourceCount(), 2u);

    MResource* outer = manager.GetResourceFromResourceID(1);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->GetResourceLength(), 256u);
    std::fill_n(outer->GetResourceDataPointer() + 64, sizeof(ResourceLayout::RecordHeader), uint8_t{0xFF});

    EXPECT_TRUE(manager.ResourceExists(2));
    MResource* inner = manager.GetResourceFromResourceID(2);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetResourceID(), 2u);
    ASSERT_EQ(inner->GetResourceLength(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(inner->GetResourceDataPointer(), inner->GetResourceDataPointer() + 32),
              std::vector<uint8_t>(32, 0x22));
}

// Records that are not regular are never set aside: with the log off they
// are refused (or copied) just as with it on, where their lines are written.
TEST_P(ResourceManagerFileTest, IrregularRecordsTakeTheLongWayWithTheLogOff)
{
    const int order = GetParam();
    struct Case
    {
        const char* name;
        // The header's length against the table's (32 bytes), or 0 to leave it.
        uint32_t headerLength;
        // The record before has odd length, so this one's data lie misaligned.
        bool misaligned;
        bool kept;
        const char* line;
    };
    const Case cases[] = {
        {"header longer than the table", 4000, false, false, "bytes of data but only"},
        {"header shorter than the table", 8, false, false, "does not match its table of contents entry"},
        {"misaligned data", 0, true, true, "Successfully read resource from file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContainerBuilder builder(order);
        for (uint32_t id = 1; id <= 40; ++id)
            builder.Add(kTest, id, std::vector<uint8_t>(id == 19 && c.misaligned ? 13 : 32, uint8_t(id)));
        std::vector<uint8_t> bytes = builder.Build();
        if (c.headerLength != 0)
        {
            const uint32_t at = builder.GetWord(bytes, ContainerBuilder::TOCEntryPosition(19) +
                                                           offsetof(ResourceLayout::TOCEntry, offset));
            builder.PutWord(bytes, at + offsetof(ResourceLayout::RecordHeader, length), c.headerLength);
        }
        ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File("test.orvx"), bytes));
        const auto load = [&](LogCapture* log) {
            ResourceManager loading;
            EXPECT_TRUE(loading.Initialize(kTest, 1, 100));
            MResourceFile opened;
            EXPECT_TRUE(opened.OpenResourceFile(&folder.path, "test.orvx"));
            callbackCalls.clear();
            EXPECT_TRUE(loading.AddResourcesFromFile(&opened, 1, 40, RecordCallback));
            if (log != nullptr)
            {
                EXPECT_TRUE(log->Contains(c.line)) << log->Content();
            }
            std::vector<std::string> records;
            for (uint32_t i = 0; i < loading.ResourceCount(); ++i)
            {
                const MResource* resource = loading.GetResource(i);
                records.push_back(std::to_string(resource->GetResourceID()) + ":" +
                                  std::string(reinterpret_cast<const char*>(resource->GetResourceDataPointer()),
                                              resource->GetResourceLength()));
            }
            return std::make_pair(records, callbackCalls);
        };
        const auto quiet = load(nullptr);
        LogCapture log;
        const auto logged = load(&log);
        EXPECT_EQ(quiet, logged);
        EXPECT_EQ(quiet.first.size(), c.kept ? 40u : 39u);
        ASSERT_EQ(quiet.second.size(), 40u);
        EXPECT_EQ(quiet.second[19], (CallbackCall{19, 20, c.kept}));
    }
}

TEST_P(ResourceManagerFileTest, RefusesAFileThatIsNotOpen)
{
    EXPECT_FALSE(manager.AddResourcesFromFile(nullptr, 0, 10, nullptr));
    EXPECT_FALSE(manager.AddResourcesFromFile(&file, 0, 10, nullptr));
    ResourceManager uninitialized;
    ContainerBuilder builder(GetParam());
    builder.Add(kTest, 1, {1});
    ASSERT_TRUE(Write(builder));
    ASSERT_TRUE(Open());
    EXPECT_FALSE(uninitialized.AddResourcesFromFile(&file, 0, 10, nullptr));
    // A container opened for reading takes no records: the failure is reported.
    manager.AddResource(MakeResource(7));
    EXPECT_FALSE(manager.AddResourcesToResourceFile(&file));
    file.CloseResourceFile();
}

TEST_P(ResourceManagerFileTest, WritesEveryRecordOrARange)
{
    for (uint32_t id : {1000u, 1001u, 1500u})
        manager.AddResource(MakeResource(id));
    MResourceFile out;
    ASSERT_TRUE(out.CreateResourceFile(&folder.path, "test.orvx"));
    ASSERT_TRUE(manager.AddResourcesToResourceFile(&out, 1001, 1500));
    ASSERT_TRUE(out.CloseResourceFile());
    ASSERT_TRUE(Open());
    EXPECT_EQ(file.GetResourceTypeCount(kTest), 2u);
    EXPECT_FALSE(file.ResourceExists(kTest, 1000));
    file.CloseResourceFile();
}

// A manager of a made-up record type: a 40-byte record with two 32-bit fields
// after the versioned header; version 0x01010100 is the older 36-byte layout
// that lacked the second field.
class SampleManager : public ResourceManager
{
public:
    static constexpr uint32_t kRecordSize = 40;
    static constexpr uint32_t kOldVersion = 0x01010100;
    static constexpr ResourceLayout::LayoutField kFields[] = {
        {32, 4, ResourceLayout::kSwapAlways},
        {36, 4, ResourceLayout::kSwapAlways},
    };

    bool Initialize() { return initializedFlag = ResourceManager::Initialize(kTest, 1000, 100); }

    bool Read(MResourceFile* file)
    {
        ResourceReadingRules rules;
        rules.firstID = 1000;
        rules.lastID = 1999;
        rules.recordSize = kRecordSize;
        rules.fields = kFields;
        rules.notInitializedMessage = "SampleManager object is not initialized.";
        ResourceReadingHooks hooks;
        hooks.owner = this;
        hooks.updateResource = resource_hooks::IndexHook<&SampleManager::UpdateSampleResource>;
        hooks.flipNecessaryBytes = resource_hooks::IndexHook<&SampleManager::FlipNecessaryBytes>;
        hooks.updateExternalReferences = resource_hooks::TableHook<&SampleManager::UpdateExternalReferences>;
        hooks.validateResource = resource_hooks::IndexHook<&SampleManager::ValidateSampleProperties>;
        return ReadManagedResources(initializedFlag, file, rules, hooks, nullptr);
    }

    // Upgrades the older layout by appending the second field; leaves records
    // it cannot upgrade as they are.
    bool UpdateSampleResource(uint32_t index)
    {
        updated.push_back(GetResourceIDFromIndex(index));
        MResource* resource = GetResource(index);
        if (resource->GetResourceLength() != 36)
            return false;
        return resource->ResizeResource(kRecordSize);
    }
    bool FlipNecessaryBytes(uint32_t index)
    {
        flipped.push_back(GetResourceIDFromIndex(index));
        return true;
    }
    bool UpdateExternalReferences()
    {
        externalReferencePasses++;
        return false;
    }
    bool ValidateSampleProperties(uint32_t index)
    {
        validated.push_back(GetResourceIDFromIndex(index));
        return true;
    }
    uint32_t Field(uint32_t index, uint32_t offset) const
    {
        uint32_t value = 0;
        std::memcpy(&value, GetResourceDataPointer(index) + offset, 4);
        return value;
    }

    bool initializedFlag = false;
    std::vector<uint32_t> updated;
    std::vector<uint32_t> flipped;
    std::vector<uint32_t> validated;
    int externalReferencePasses = 0;
};

std::vector<uint8_t> SampleRecord(int order, uint32_t first, uint32_t second)
{
    return RecordBuilder(order).Header(kTest).U32(first).U32(second).Data();
}

TEST_P(ResourceManagerFileTest, ReadingPatternDropsBadRecordsAndChecksTheNextOne)
{
    int order = GetParam();
    ContainerBuilder builder(order);
    std::vector<uint8_t> headerless(40, 0x41);
    std::vector<uint8_t> wrongType = RecordBuilder(order).Header(kOther).U32(1).U32(2).Data();
    std::vector<uint8_t> shortRecord = RecordBuilder(order).Header(kTest).Data();
    shortRecord.resize(20); // shorter than the header itself
    std::vector<uint8_t> wrongSize = RecordBuilder(order).Header(kTest).U32(1).U32(2).U32(3).Data();
    std::vector<uint8_t> older = RecordBuilder(order).Header(kTest, SampleManager::kOldVersion).U32(0x0A0B0C0D).Data();
    std::vector<uint8_t> olderBroken = RecordBuilder(order).Header(kTest, SampleManager::kOldVersion).U32(1).U32(2).U32(3).Data();
    builder.Add(kTest, 1000, SampleRecord(order, 0x11223344, 7))
        .Add(kTest, 1001, headerless)
        .Add(kTest, 1002, shortRecord)
        .Add(kTest, 1003, wrongSize)
        .Add(kTest, 1004, wrongType)
        .Add(kTest, 1005, SampleRecord(order, 5, 6))
        .Add(kTest, 1006, older)
        .Add(kTest, 1007, olderBroken)
        .Add(kTest, 1008, {})
        .Add(kTest, 2000, SampleRecord(order, 1, 1));
    ASSERT_TRUE(Write(builder));
    ASSERT_TRUE(Open());

    SampleManager sample;
    EXPECT_FALSE(sample.Read(&file));
    ASSERT_TRUE(sample.Initialize());
    ASSERT_TRUE(sample.Read(&file));
    file.CloseResourceFile();

    EXPECT_EQ(TableIDs(sample), (std::vector<uint32_t>{1000, 1005, 1006}));
    EXPECT_EQ(sample.updated, (std::vector<uint32_t>{1006, 1007}));
    EXPECT_EQ(sample.flipped, (std::vector<uint32_t>{1000, 1005, 1006}));
    EXPECT_EQ(sample.validated, (std::vector<uint32_t>{1000, 1005, 1006}));
    EXPECT_EQ(sample.externalReferencePasses, 1);
    // The header and the fields of the table are in the host's order whatever the file's.
    VersionedRecordHeader header{};
    ASSERT_TRUE(VersionedRecordHeader::Read(sample.GetResourceDataPointer(0), 40, false, &header));
    EXPECT_TRUE(header.IsValidFor(kTest));
    EXPECT_EQ(header.version, VersionedRecordHeader::kCurrentVersion);
    EXPECT_EQ(sample.Field(0, 32), 0x11223344u);
    EXPECT_EQ(sample.Field(0, 36), 7u);
    EXPECT_EQ(sample.Field(2, 32), 0x0A0B0C0Du);
    EXPECT_EQ(sample.Field(2, 36), 0u);
}

// The reading pattern goes the same single way with the log on: a load of
// regular records (their data aligned as a resource's own buffer would be)
// writes the same lines whatever their number, none of them per record.
TEST_P(ResourceManagerFileTest, TheReadingPatternWritesNoLinePerRecordWithTheLogOn)
{
    const int order = GetParam();
    constexpr uint32_t kSize = 48;
    constexpr ResourceLayout::LayoutField kWords[] = {{32, 4, ResourceLayout::kSwapAlways},
                                                      {36, 4, ResourceLayout::kSwapAlways},
                                                      {40, 4, ResourceLayout::kSwapAlways},
                                                      {44, 4, ResourceLayout::kSwapAlways}};
    std::vector<size_t> lines;
    for (const uint32_t count : {20u, 80u})
    {
        SCOPED_TRACE(count);
        ContainerBuilder builder(order);
        for (uint32_t i = 0; i < count; ++i)
            builder.Add(kTest, 1000 + i, RecordBuilder(order).Header(kTest).U32(i).U32(i * 3).U32(7).U32(9).Data());
        ASSERT_TRUE(Write(builder));
        ASSERT_TRUE(Open());
        ResourceManager loading;
        ASSERT_TRUE(loading.Initialize(kTest, 1000, 100));
        const ResourceReadingRules rules = TestRecordRules(kSize, kWords);
        {
            LogCapture log;
            ASSERT_TRUE(loading.ReadManagedResources(true, &file, rules, ResourceReadingHooks{}, nullptr));
            const std::string text = log.Content();
            lines.push_back(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
        }
        file.CloseResourceFile();
        ASSERT_EQ(loading.ResourceCount(), count);
        uint32_t word = 0;
        std::memcpy(&word, loading.GetResourceDataPointer(count - 1) + 36, 4);
        EXPECT_EQ(word, (count - 1) * 3);
    }
    EXPECT_EQ(lines[0], lines[1]);
}

// A second file read into a manager that already holds records of the range
// adds its own and leaves the records held as they were: they were checked
// and converted by their own read, and a second conversion would turn them
// back into the file's order.
TEST_P(ResourceManagerFileTest, ASecondReadLeavesTheRecordsAlreadyHeldAsTheyWere)
{
    const int order = GetParam();
    SampleManager sample;
    ASSERT_TRUE(sample.Initialize());
    ASSERT_TRUE(Write(ContainerBuilder(order).Add(kTest, 1000, SampleRecord(order, 0x11223344, 7))));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(sample.Read(&file));
    file.CloseResourceFile();
    ASSERT_TRUE(Write(ContainerBuilder(order).Add(kTest, 1001, SampleRecord(order, 0x55667788, 9))));
    ASSERT_TRUE(Open());
    sample.flipped.clear();
    sample.validated.clear();
    ASSERT_TRUE(sample.Read(&file));
    file.CloseResourceFile();

    ASSERT_EQ(TableIDs(sample), (std::vector<uint32_t>{1000, 1001})) << "the first read's record is kept";
    EXPECT_EQ(sample.flipped, (std::vector<uint32_t>{1001})) << "only the record of this read";
    EXPECT_EQ(sample.Field(0, 32), 0x11223344u);
    EXPECT_EQ(sample.Field(0, 36), 7u);
    EXPECT_EQ(sample.Field(1, 32), 0x55667788u);
    EXPECT_EQ(sample.Field(1, 36), 9u);
}

// Every swapped field comes out in the host's order, whatever its width, its
// place or the length of its stretch, and the bytes outside the field table
// (or in it without a swapping role) as stored: alike for a record that
// passes every check at once (current version) and for one taken through
// the checks one by one (an older version, kept as it is without an upgrade
// hook), with or without a progress callback, the log on or off.
TEST_P(ResourceManagerFileTest, TheReadingPatternConvertsEveryFieldOfMixedWidths)
{
    const int order = GetParam();
    // 96 bytes, so the data of each record lies aligned in the file.
    constexpr uint32_t kSize = 96;
    constexpr ResourceLayout::LayoutField kMixed[] = {
        {32, 4, ResourceLayout::kSwapAlways, 5}, // joins the header's words
        {52, 2, ResourceLayout::kSwapAlways, 9},
        {72, 4, 0},                              // listed, never swapped
        {76, 2, ResourceLayout::kSwapAlways},
        {80, 4, ResourceLayout::kSwapAlways, 4},
    };
    const auto record = [order](uint32_t version, uint32_t seed) {
        RecordBuilder builder(order);
        builder.Header(kTest, version);
        for (uint32_t i = 0; i < 5; i++)
            builder.U32(seed + 0x01020304u * (i + 1));
        for (uint16_t i = 0; i < 9; i++)
            builder.U16(static_cast<uint16_t>(0x0102 * (i + 1) + seed));
        const uint8_t loose[] = {0xA1, 0xA2, 0xB1, 0xB2, 0xB3, 0xB4};
        builder.Bytes(loose, sizeof loose).U16(0x7788).Zeros(2);
        for (uint32_t i = 0; i < 4; i++)
            builder.U32(seed + 0x11223344u * (i + 1));
        return builder.Data();
    };
    constexpr uint32_t kOlder = VersionedRecordHeader::kCurrentVersion - 1;
    ContainerBuilder container(order);
    container.Add(kTest, 1000, record(VersionedRecordHeader::kCurrentVersion, 0))
        .Add(kTest, 1001, record(kOlder, 0))
        .Add(kTest, 1002, record(VersionedRecordHeader::kCurrentVersion, 5));
    ASSERT_TRUE(Write(container));
    ASSERT_EQ(record(kOlder, 0).size(), kSize);

    for (const auto& [callback, logged] :
         {std::pair{ResourceManager::ProgressCallback{nullptr}, false},
          std::pair{ResourceManager::ProgressCallback{RecordCallback}, false},
          std::pair{ResourceManager::ProgressCallback{nullptr}, true}})
    {
        SCOPED_TRACE(callback == nullptr ? "without a callback" : "with a callback");
        SCOPED_TRACE(logged ? "the log on" : "the log off");
        std::optional<LogCapture> log;
        if (logged)
            log.emplace();
        callbackCalls.clear();
        ASSERT_TRUE(Open());
        ResourceManager loading;
        ASSERT_TRUE(loading.Initialize(kTest, 1000, 10));
        const ResourceReadingRules rules = TestRecordRules(kSize, kMixed);
        ASSERT_TRUE(loading.ReadManagedResources(true, &file, rules, ResourceReadingHooks{}, callback));
        file.CloseResourceFile();
        ASSERT_EQ(loading.ResourceCount(), 3u);
        if (callback != nullptr)
        {
            EXPECT_EQ(callbackCalls, (std::vector<CallbackCall>{{0, 1000, true}, {1, 1001, true}, {2, 1002, true}}));
        }
        for (uint32_t index = 0; index < 3; index++)
        {
            SCOPED_TRACE(index);
            const uint32_t seed = index == 2 ? 5 : 0;
            const uint8_t* data = loading.GetResourceDataPointer(index);
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(loading.GetResourceDataLength(index), kSize);
            VersionedRecordHeader header{};
            ASSERT_TRUE(VersionedRecordHeader::Read(data, kSize, false, &header));
            EXPECT_TRUE(header.IsValidFor(kTest));
            EXPECT_EQ(header.version, index == 1 ? kOlder : VersionedRecordHeader::kCurrentVersion);
            const auto u32 = [data](uint32_t at) {
                uint32_t value;
                std::memcpy(&value, data + at, sizeof value);
                return value;
            };
            const auto u16 = [data](uint32_t at) {
                uint16_t value;
                std::memcpy(&value, data + at, sizeof value);
                return value;
            };
            for (uint32_t i = 0; i < 5; i++)
                EXPECT_EQ(u32(32 + 4 * i), seed + 0x01020304u * (i + 1)) << "word " << i;
            for (uint32_t i = 0; i < 9; i++)
                EXPECT_EQ(u16(52 + 2 * i), 0x0102 * (i + 1) + seed) << "half " << i;
            const uint8_t loose[] = {0xA1, 0xA2, 0xB1, 0xB2, 0xB3, 0xB4};
            EXPECT_EQ(std::memcmp(data + 70, loose, sizeof loose), 0);
            EXPECT_EQ(u16(76), 0x7788);
            EXPECT_EQ(u16(78), 0);
            for (uint32_t i = 0; i < 4; i++)
                EXPECT_EQ(u32(80 + 4 * i), seed + 0x11223344u * (i + 1)) << "last word " << i;
        }
    }
}

// A field that lies across a sixteen-byte boundary of the record (an odd
// place for it, but a table may have it) is converted like any other.
TEST_P(ResourceManagerFileTest, TheReadingPatternConvertsAFieldAcrossSixteenBytes)
{
    const int order = GetParam();
    constexpr uint32_t kSize = 64;
    constexpr ResourceLayout::LayoutField kOdd[] = {
        {32, 4, ResourceLayout::kSwapAlways},
        {46, 4, ResourceLayout::kSwapAlways}, // bytes 46 to 49
        {50, 2, ResourceLayout::kSwapAlways},
        {52, 4, ResourceLayout::kSwapAlways, 3},
    };
    const uint8_t loose[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ContainerBuilder container(order);
    for (uint32_t id : {1000u, 1001u})
        container.Add(kTest, id,
                      RecordBuilder(order)
                          .Header(kTest)
                          .U32(0x01020304u + id)
                          .Bytes(loose, sizeof loose)
                          .U32(0x05060708u + id)
                          .U16(0x090A)
                          .U32(0x0B0C0D0Eu)
                          .U32(0x0F101112u)
                          .U32(id)
                          .Data());
    ASSERT_TRUE(Write(container));
    ASSERT_TRUE(Open());
    ResourceManager loading;
    ASSERT_TRUE(loading.Initialize(kTest, 1000, 10));
    const ResourceReadingRules rules = TestRecordRules(kSize, kOdd);
    ASSERT_TRUE(loading.ReadManagedResources(true, &file, rules, ResourceReadingHooks{}, nullptr));
    file.CloseResourceFile();
    ASSERT_EQ(loading.ResourceCount(), 2u);
    for (uint32_t index = 0; index < 2; index++)
    {
        SCOPED_TRACE(index);
        const uint32_t id = 1000 + index;
        const uint8_t* data = loading.GetResourceDataPointer(index);
        ASSERT_NE(data, nullptr);
        uint32_t words[5];
        uint16_t half = 0;
        std::memcpy(&words[0], data + 32, 4);
        std::memcpy(&words[1], data + 46, 4);
        std::memcpy(&half, data + 50, 2);
        std::memcpy(&words[2], data + 52, 12);
        EXPECT_EQ(words[0], 0x01020304u + id);
        EXPECT_EQ(std::memcmp(data + 36, loose, sizeof loose), 0);
        EXPECT_EQ(words[1], 0x05060708u + id);
        EXPECT_EQ(half, 0x090A);
        EXPECT_EQ(words[2], 0x0B0C0D0Eu);
        EXPECT_EQ(words[3], 0x0F101112u);
        EXPECT_EQ(words[4], id);
    }
}

TEST(ResourceManagerFields, RefusesAFieldTableLongerThanTheRecord)
{
    uint8_t bytes[40] = {};
    EXPECT_TRUE(ResourceManager::FlipRecordFields(bytes, 40, SampleManager::kFields));
    EXPECT_FALSE(ResourceManager::FlipRecordFields(bytes, 39, SampleManager::kFields));
    MResource tiny;
    ASSERT_TRUE(tiny.CreateResource(kTest, 1, "tiny", 31, bytes));
    uint32_t version = 0;
    EXPECT_FALSE(ResourceManager::CheckVersionedHeader(&tiny, kTest, &version));
}

TEST_P(ResourceManagerFileTest, ExportReportsARecordThatCouldNotBeWritten)
{
    for (uint32_t id : {1000u, 1001u})
        manager.AddResource(MakeResource(id));
    // Exported to a folder of the tools' (not the settings folder, whose
    // files a save never replaces unseen).
    const FSRef reference{folder.temp.MakeFolder("export")};
    MPath exported;
    ASSERT_TRUE(exported.InitializePathFromDirectoryFSRef(&reference));
    // A folder in the way of the first record's file makes that export fail.
    std::filesystem::create_directory(reference.path + "/TEST-01000.orvx");
    std::filesystem::create_directory(reference.path + "/TEST-01000.orvx/keep");
    EXPECT_FALSE(manager.ExportResourcesToFolder("Tests", &exported, nullptr));
    EXPECT_TRUE(std::filesystem::is_regular_file(reference.path + "/TEST-01001.orvx"));

    std::filesystem::remove_all(reference.path + "/TEST-01000.orvx");
    MFile manifest;
    ASSERT_TRUE(manifest.OpenFile(&exported, "manifest.txt", MFile::MFileWriteMode));
    EXPECT_TRUE(manager.ExportResourcesToFolder("Tests", &exported, &manifest));
    manifest.CloseFile();
    EXPECT_EQ(TempFolder::ReadFile(reference.path + "/manifest.txt"),
              "\r\rTests - 2 resources\r\r"
              "    1.   ID 01000  -  TEST  -        4 bytes  -  record\r"
              "    2.   ID 01001  -  TEST  -        4 bytes  -  record\r");
    ASSERT_TRUE(file.OpenResourceFile(&exported, "TEST-01000.orvx"));
    EXPECT_TRUE(file.ResourceExists(kTest, 1000));
    file.CloseResourceFile();
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ResourceManagerFileTest,
                         ::testing::Values(ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ResourceLayout::kBigEndian ? std::string("BigEndian")
                                                                             : std::string("LittleEndian");
                         });

} // namespace
