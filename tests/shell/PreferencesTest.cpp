// Reading and saving the preferences file: the pilots and their thumbnails go
// into it at the end, come back at the start, and the file stays the player's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "MResource.h"
#include "Preferences.h"
#include "RecordBuilder.h"
#include "ThumbnailManager.h"
#include "UserInfoFixture.h"

namespace {

class PreferencesTest : public UserInfoFixture
{
protected:
    void SetUp() override
    {
        UserInfoFixture::SetUp();
        saved.Save(ThumbnailManager::thumbnailManager);
        thumbnails = std::make_unique<ThumbnailManager>();
        ASSERT_TRUE(thumbnails->Initialize());
    }
    void TearDown() override
    {
        thumbnails.reset();
        UserInfoFixture::TearDown();
    }

    static MResource* Thumbnail(uint32_t id)
    {
        RecordBuilder builder(ResourceLayout::HostByteOrder());
        builder.Header(ThumbnailManager::kThumbnailType).Zeros(16);
        auto* record = new MResource;
        record->CreateResource(ThumbnailManager::kThumbnailType, id, "Thumbnail Image",
                               static_cast<uint32_t>(builder.Size()), builder.Data().data());
        return record;
    }

    static mode_t Mode(const std::string& path)
    {
        struct stat info{};
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }

    std::unique_ptr<ThumbnailManager> thumbnails;
};

} // namespace

TEST_F(PreferencesTest, FirstRunReadsNothing)
{
    EXPECT_FALSE(ReadPreferences());
    EXPECT_EQ(thumbnails->ResourceCount(), 0u);
}

TEST_F(PreferencesTest, PilotsAndTheirThumbnailsAreSavedAndReadBack)
{
    uint32_t index = 0;
    ASSERT_TRUE(pilots->AddUserInformation("Hedy", 1, &index));
    pilots->users[index].thumbnailID = kLastPilotThumbnailID;
    ASSERT_TRUE(thumbnails->AddResource(Thumbnail(kLastPilotThumbnailID)));
    ASSERT_TRUE(thumbnails->AddResource(Thumbnail(kLastPilotThumbnailID + 1)));
    ASSERT_TRUE(SavePreferences());

    // A fresh start: the store, the thumbnails and the pilots come from the file.
    thumbnails = std::make_unique<ThumbnailManager>();
    ASSERT_TRUE(thumbnails->Initialize());
    store = std::make_unique<MPreferences>();
    ASSERT_TRUE(store->Initialize(kFileName));
    pilots = std::make_unique<UserInfo>();
    ASSERT_TRUE(pilots->Initialize());
    ASSERT_TRUE(ReadPreferences());
    EXPECT_TRUE(thumbnails->ResourceExists(kLastPilotThumbnailID));
    EXPECT_FALSE(thumbnails->ResourceExists(kLastPilotThumbnailID + 1));
    pilots->SetUserInformationFromPreferences();
    ASSERT_EQ(pilots->numberUsers, 1u);
    EXPECT_STREQ(pilots->users[0].name, "Hedy");
    EXPECT_EQ(pilots->users[0].thumbnailID, kLastPilotThumbnailID);
}

TEST_F(PreferencesTest, TheFileIsForItsOwnerOnlyEvenOverWiderLeftovers)
{
    // An old file and an interrupted save's temporary file, both readable by anyone.
    for (const std::string& name : {std::string(kFileName), std::string(".~") + kFileName})
    {
        std::ofstream(folder.File(name)) << "left over";
        ASSERT_EQ(chmod(folder.File(name).c_str(), 0644), 0);
    }
    // Read at the start, as a run does: a file it has not read is never saved over.
    ReadPreferences();
    ASSERT_TRUE(pilots->AddUserInformation("Identity holder", 0, nullptr));
    ASSERT_TRUE(SavePreferences());
    EXPECT_EQ(Mode(folder.File(kFileName)), 0600u);
}

// A change of the pilots reaches the file when it is made, not only at the
// end of the run; without a change nothing is written.
TEST_F(PreferencesTest, ChangesReachTheFileWhenTheyAreMadeAndOnlyThen)
{
    const std::string file = folder.File(kFileName);
    uint32_t index = 0;
    ASSERT_TRUE(pilots->AddUserInformation("Grace", 2, &index));
    ASSERT_TRUE(SaveChangedPreferences());
    ASSERT_TRUE(std::filesystem::exists(file));

    ASSERT_TRUE(std::filesystem::remove(file));
    EXPECT_TRUE(SaveChangedPreferences());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";

    pilots->SetSpecificUserName(index, "Ada");
    ASSERT_TRUE(SaveChangedPreferences());
    ASSERT_TRUE(std::filesystem::exists(file));
    // What a run killed now would find at its next start.
    MPreferences next;
    ASSERT_TRUE(next.Initialize(kFileName));
    ASSERT_TRUE(next.ReadPreferencesFile());
    UserInfo reread;
    ASSERT_TRUE(reread.Initialize());
    reread.SetUserInformationFromPreferences();
    ASSERT_EQ(reread.numberUsers, 1u);
    EXPECT_STREQ(reread.users[0].name, "Ada");
    MPreferences::preferences = store.get();
    UserInfo::userInfo = pilots.get();
}

// A save that cannot be written is reported, not taken for done.
TEST_F(PreferencesTest, AChangeThatCannotBeWrittenIsReported)
{
    // The settings folder is taken from under the run (a file in its place):
    // the new file cannot be written.
    std::filesystem::remove_all(folder.Folder());
    std::ofstream(folder.Folder()) << "not a folder";
    ASSERT_TRUE(pilots->AddUserInformation("Grace", 2, nullptr));
    EXPECT_FALSE(SaveChangedPreferences());
    EXPECT_FALSE(SavePreferences());
    EXPECT_TRUE(store->HasUnsavedChanges()) << "the change is still to be saved";
}
