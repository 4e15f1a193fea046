/*
 * Checks the preference store through whole runs: a store is initialized with a file name, given
 * records, saved and destroyed, and a second store then reads the file back. Other tests plant a
 * file built by ContainerBuilder, sound or damaged, and see which records are taken from it.
 * Saving under a lowered file size limit stands in for a full disk. Two rules run through the
 * tests: a failed save leaves the earlier file as it was, and a damaged file is replaced only once
 * a copy of it exists. MPreferences::preferences is state shared by all stores, so the fixture
 * saves it.
 */
#include "MPreferences.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "ContainerBuilder.h"
#include "DamagedContainer.h"
#include "DamagedFiles.h"
#include "MResource.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"

namespace {

// Used both to initialize stores and to find the file through folder.File, so the tests inspect
// the same file the store works on.
constexpr char kFileName[] = "org.orvex.saltra.prefs";
constexpr uint32_t kThumbnail = FourCharCode("THUM");

std::string Stored(MPreferences& store, uint32_t id)
{
    uint32_t length = 0;
    const uint8_t* data = store.GetPreferenceResource(id, &length);
    if (data == nullptr)
        return "<none>";
    // Built from the reported length, because the data carry no terminator: Store passes the size
    // of the text without one.
    return std::string(reinterpret_cast<const char*>(data), length);
}

// A failed ASSERT leaves this helper but not the test that called it, so the calling test
// continues with the failure recorded.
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
        // By default SIGXFSZ ends the process. Ignoring it makes the oversized write return an
        // error instead, and this has to be in place before the limit drops.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit reduced = oldLimit;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        reduced.rlim_cur = limit;
        applied = setrlimit(RLIMIT_FSIZE, &reduced) == 0;
    }
    // Restores the limit before the handler; the other way round, a write in between could meet
    // the low limit with the signal's old action back in force.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    // Tests assert this first, since without the limit in force a save that should fail would
    // simply succeed.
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
    // Initializing again answers true, even with a different name.
    EXPECT_TRUE(store.Initialize("another.prefs"));
    EXPECT_FALSE(store.ReadPreferencesFile());
    EXPECT_EQ(store.GetPreferenceResource(3000), nullptr);
    EXPECT_EQ(store.GetCustomResource(kThumbnail, 10000), nullptr);
    EXPECT_EQ(MPreferences::preferences, &store);
}

TEST_F(MPreferencesTest, RefusesEverythingBeforeInitialize)
{
    MPreferences store;
    // The refused name leaves the store uninitialized, which is the state the calls below need.
    EXPECT_FALSE(store.Initialize(nullptr));
    EXPECT_FALSE(store.AddPreferenceResource(3000, nullptr, 1, "x"));
    EXPECT_EQ(store.GetPreferenceResource(3000), nullptr);
    EXPECT_FALSE(store.SavePreferencesFile());
    // A refused save must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(folder.File(kFileName)));
}

TEST_F(MPreferencesTest, RecordsSurviveARestart)
{
    {
        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        Store(store, 3000, "volumes, first");
        // Same ID as the line before, so it replaces that record: the count below is 3, for IDs
        // 3000, 2000 and 10005.
        Store(store, 3000, "volumes");
        Store(store, 2000, "pilots");
        auto* thumbnail = new MResource();
        ASSERT_TRUE(thumbnail->CreateResource(kThumbnail, 10005, "Thumbnail Image", 3, "img"));
        // The test does not delete this record after handing it over, whereas the one fetched from
        // the restarted store is deleted at the end.
        ASSERT_TRUE(store.AddCustomResource(thumbnail));
        EXPECT_EQ(store.ResourceCount(), 3u);
        ASSERT_TRUE(store.SavePreferencesFile());
    }
    // The first store is gone by now, so whatever this one returns was read from the file.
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
    // The accepted range is 1000 to 11000 with both ends included: 999 and 11001 lie just outside
    // it.
    for (uint32_t id : {999u, 1000u, 11000u, 11001u})
        builder.Add(MPreferences::kPreferenceType, id, {'o', 'k'});
    // The ID lies within the range but the type is not the preference type, so this record must be
    // left out.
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

    // The two new records hold 8192 bytes of data between them, far more than the 100 bytes of
    // room the limit leaves above the old file's size, so the save cannot complete.
    Store(store, 3000, std::string(4096, 'n'));
    Store(store, 2000, std::string(4096, 'p'));
    {
        FileSizeLimit limit(before.size() + 100);
        ASSERT_TRUE(limit.applied);
        EXPECT_FALSE(store.SavePreferencesFile());
    }
    // Read after the limit is lifted, and compared byte for byte with the contents from before the
    // failed save.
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
    // This record existed only in the memory of the first store, since the save that should have
    // written it failed.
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
    // Compares pointers: the store returns the very object it was given, and a lookup by ID finds
    // it whatever its type.
    EXPECT_EQ(store.GetResourceFromResourceID(10005), thumbnail);
}

// A damaged settings and pilots file: every intact record is read, the
// damaged file is kept beside it before the next save replaces it, and the
// player is told once.
class DamagedPreferencesFile : public MPreferencesTest,
                               public ::testing::WithParamInterface<damaged_container::Case>
{
protected:
    damaged_container::ForgetDamagedFiles forget;
};

TEST_P(DamagedPreferencesFile, KeepsEveryIntactRecordAndTheDamagedFile)
{
    using namespace damaged_container;
    const std::vector<uint32_t> ids = {1000, 2000, 3000};
    const std::vector<std::string> texts = {"settings of the game", "the pilots, all of them", "volumes"};
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    for (size_t i = 0; i < ids.size(); i++)
        builder.Add(MPreferences::kPreferenceType, ids[i], std::vector<uint8_t>(texts[i].begin(), texts[i].end()));
    const std::vector<uint8_t> damaged = Damaged(builder, builder.Build(), GetParam().damage);
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File(kFileName), damaged));
    const std::vector<bool> intact = IntactAfter(GetParam().damage, ids.size());

    {
        MPreferences store;
        ASSERT_TRUE(store.Initialize(kFileName));
        ASSERT_TRUE(store.ReadPreferencesFile());
        for (size_t i = 0; i < ids.size(); i++)
            EXPECT_EQ(Stored(store, ids[i]), intact[i] ? texts[i] : "<none>") << ids[i];
        // A record the damaged file never held, so finding it after the restart proves that the
        // save replaced that file.
        Store(store, 4000, "changed this run");
        ASSERT_TRUE(store.SavePreferencesFile());
    }
    const std::vector<std::string> copies = KeptCopies(folder.Folder(), kFileName);
    ASSERT_EQ(copies.size(), 1u);
    const std::string kept = TempFolder::ReadFile(copies[0]);
    // The copy must hold the damaged bytes exactly as they were, not a repaired version.
    EXPECT_EQ(kept, std::string(damaged.begin(), damaged.end()));
    const std::vector<std::string> notices = TakeNotices();
    // Reading and saving together give a single notice, which names the file as well as the path
    // of its copy.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(kFileName), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(copies[0]), std::string::npos) << notices[0];

    // The next start reads the saved file whole and has nothing to tell.
    MPreferences restarted;
    ASSERT_TRUE(restarted.Initialize(kFileName));
    ASSERT_TRUE(restarted.ReadPreferencesFile());
    for (size_t i = 0; i < ids.size(); i++)
        EXPECT_EQ(Stored(restarted, ids[i]), intact[i] ? texts[i] : "<none>") << ids[i];
    EXPECT_EQ(Stored(restarted, 4000), "changed this run");
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(KeptCopies(folder.Folder(), kFileName).size(), 1u);
}

// The case's name becomes part of the test's name, so it must be unique and use characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPreferencesFile, ::testing::ValuesIn(damaged_container::kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged file whose copy cannot be made (here the disk takes no file as
// large as the damaged one) is not saved over.
TEST_F(MPreferencesTest, ADamagedFileIsNotReplacedWithoutItsCopy)
{
    // The plain fixture has no ForgetDamagedFiles member, so this test clears the remembered
    // damaged files itself, here and again at the end.
    damaged_files::Forget();
    ContainerBuilder builder(ResourceLayout::HostByteOrder());
    builder.Add(MPreferences::kPreferenceType, 1000, {'o', 'k'});
    builder.Add(MPreferences::kPreferenceType, 2000, {'o', 'k'});
    std::vector<uint8_t> bytes =
        damaged_container::Damaged(builder, builder.Build(), damaged_container::Damage::badMagic);
    // The 64 KB of padding puts the damaged file far over the 16 KB limit below, while the two
    // records of two bytes each would fit under it. The refused save therefore comes from the copy
    // that cannot be made, not from the size of the new file.
    bytes.resize(bytes.size() + 64 * 1024, 0);
    ASSERT_TRUE(ContainerBuilder::WriteBytes(folder.File(kFileName), bytes));
    MPreferences store;
    ASSERT_TRUE(store.Initialize(kFileName));
    {
        FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.applied);
        ASSERT_TRUE(store.ReadPreferencesFile());
        // The damage does not stop the records from being read; only replacing the file is
        // refused.
        EXPECT_EQ(Stored(store, 2000), "ok");
        EXPECT_FALSE(store.SavePreferencesFile());
    }
    EXPECT_EQ(TempFolder::ReadFile(folder.File(kFileName)), std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(damaged_container::KeptCopies(folder.Folder(), kFileName).empty());
    // With no copy made there is no notice either.
    EXPECT_TRUE(damaged_container::TakeNotices().empty());
    damaged_files::Forget();
}

} // namespace
