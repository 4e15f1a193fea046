#include "MPreferences.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "ContainerBuilder.h"
#include "MResource.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"

namespace {

constexpr char kFileName[] = "org.orvex.saltra.prefs";
constexpr uint32_t kThumbnail = FourCharCode("THUM");

std::string Stored(MPreferences& store, uint32_t id)
{
    uint32_t length = 0;
    const uint8_t* data = store.GetPreferenceResource(id, &length);
    if (data == nullptr)
        return "<none>";
    return std::string(reinterpret_cast<const char*>(data), length);
}

void Store(MPreferences& store, uint32_t id, const std::string& text)
{
    ASSERT_TRUE(store.AddPreferenceResource(id, "Test preferences", static_cast<uint32_t>(text.size()), text.data()));
}

// Makes every write beyond `limit` bytes of a file fail, as a full disk would,
// for the life of the object.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit reduced = oldLimit;
        reduced.rlim_cur = limit;
        applied = setrlimit(RLIMIT_FSIZE, &reduced) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    bool applied = false;

private:
    rlimit oldLimit{};
    void (*oldHandler)(int) = nullptr;
};

// Each store a test makes registers itself as the program's store and leaves
// none behind when it goes: the program's own is put back afterwards.
class MPreferencesTest : public ::testing::Test
{
protected:
    SavedGlobals saved{MPreferences::preferences};
    PreferencesFolder folder;
};

TEST_F(MPreferencesTest, FirstRunHasNoFileAndNoRecords)
{
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    EXPECT_TRUE(store.Initialize("another.prefs"));
    EXPECT_FALSE(store.ReadPreferencesFile());
    EXPECT_EQ(store.GetPreferenceResource(3000), nullptr);
    EXPECT_EQ(store.GetCustomResource(kThumbnail, 10000), nullptr);
    EXPECT_EQ(MPreferences::preferences, &store);
}

TEST_F(MPreferencesTest, RefusesEverythingBeforeInitialize)
{
    MPreferences store;
    EXPECT_FALSE(store.Initialize(nullptr));
    EXPECT_FALSE(store.AddPreferenceResource(3000, nullptr, 1, "x"));
    EXPECT_EQ(store.GetPreferenceResource(3000), nullptr);
    EXPECT_FALSE(store.SavePreferencesFile());
    EXPECT_FALSE(std::filesystem::exists(folder.File(kFileName)));
}

TEST_F(MPreferencesTest, RecordsSurviveARestart)
{
    {
        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        Store(store, 3000, "volumes, first");
        Store(store, 3000, "volumes");
        Store(store, 2000, "pilots");
        auto* thumbnail = new MResource();
        ASSERT_TRUE(thumbnail->CreateResource(kThumbnail, 10005, "Thumbnail Image", 3, "img"));
        ASSERT_TRUE(store.AddCustomResource(thumbnail));
        EXPECT_EQ(store.ResourceCount(), 3u);
        ASSERT_TRUE(store.SavePreferencesFile());
    }
    MPreferences restarted;
    ASSERT_TRUE(restarted.Initialize(kFileName));
    ASSERT_TRUE(restarted.ReadPreferencesFile());
    EXPECT_EQ(Stored(restarted, 3000), "volumes");
    EXPECT_EQ(Stored(restarted, 2000), "pilots");
    // Custom records stay in the file for their owners to fetch.
    EXPECT_FALSE(restarted.ResourceExists(10005));
    MResource* thumbnail = restarted.GetCustomResource(kThumbnail, 10005);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(thumbnail->GetResourceDataPointer()), 3), "img");
    delete thumbnail;
}

TEST_F(MPreferencesTest, ReadsOnlyPreferenceRecordsOfItsRange)
{
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    for (uint32_t id : {999u, 1000u, 11000u, 11001u})
        builder.Add(MPreferences::kPreferenceType, id, {'o', 'k'});
    builder.Add(kThumbnail, 3000, {'t'});
    ASSERT_TRUE(builder.WriteTo(folder.File(kFileName)));

    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    ASSERT_TRUE(store.ReadPreferencesFile());
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < store.ResourceCount(); i++)
        ids.push_back(store.GetResourceIDFromIndex(i));
    EXPECT_EQ(ids, (std::vector<uint32_t>{1000, 11000}));
}

TEST_F(MPreferencesTest, AFailedSaveLeavesThePreviousFileWhole)
{
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    Store(store, 3000, "saved volumes");
    ASSERT_TRUE(store.SavePreferencesFile());
    std::string before = TempFolder::ReadFile(folder.File(kFileName));
    ASSERT_FALSE(before.empty());

    Store(store, 3000, std::string(4096, 'n'));
    Store(store, 2000, std::string(4096, 'p'));
    {
        FileSizeLimit limit(before.size() + 100);
        ASSERT_TRUE(limit.applied);
        EXPECT_FALSE(store.SavePreferencesFile());
    }
    EXPECT_EQ(TempFolder::ReadFile(folder.File(kFileName)), before);
    // Nothing but the preferences file is left behind in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{kFileName}));

    MPreferences restarted;
    ASSERT_TRUE(restarted.Initialize(kFileName));
    ASSERT_TRUE(restarted.ReadPreferencesFile());
    EXPECT_EQ(Stored(restarted, 3000), "saved volumes");
    EXPECT_EQ(Stored(restarted, 2000), "<none>");
}

TEST_F(MPreferencesTest, ACustomRecordReplacesAPreferenceOfItsID)
{
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    Store(store, 10005, "preference");
    auto* thumbnail = new MResource();
    ASSERT_TRUE(thumbnail->CreateResource(kThumbnail, 10005, "Thumbnail Image", 1, "t"));
    ASSERT_TRUE(store.AddCustomResource(thumbnail));
    EXPECT_EQ(store.ResourceCount(), 1u);
    EXPECT_EQ(store.GetResourceFromResourceID(10005), thumbnail);
}

} // namespace
