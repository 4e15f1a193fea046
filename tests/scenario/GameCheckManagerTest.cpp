// The scenario check record as a scenario load reads it into the manager, and
// the scenario identity it is matched against.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "GameCheckManager.h"
#include "General.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "OpenedContainer.h"
#include "SavedGlobals.h"
#include "Scenario.h"
#include "ScenarioFolder.h"
#include "TempFolder.h"
#include "UserInfo.h"

namespace {

using Content = ScenarioFolder::Content;

// Each case runs once per byte order, which GetParam() supplies. Members are built in the order
// they are declared and destroyed in reverse, so `saved` is the first to exist and the last to go,
// outliving the manager whose constructor and destructor change the program's pointer.
class GameCheckManagerTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // The two names go into the shared scenario object, not into the manager. Loads and saves
        // take the identity from there, so the expected "Mine.orvx" and "My Title" below come from
        // these lines.
        ASSERT_TRUE(manager.Initialize(General::general, UserInfo::userInfo));
        scenario.fileName = "Mine.orvx";
        scenario.name = "My Title";
    }

    // Reads a container holding `record` (none when empty) into the manager.
    bool Read(const std::vector<uint8_t>& record, bool withRecord = true)
    {
        // The container's byte order has to match the order `record` was built in; otherwise its
        // words would be read swapped.
        ContainerBuilder builder(GetParam());
        // Gives the container one resource even without a check record, so a missing record is
        // tested on a container that opens normally.
        builder.Add(FourCharCode("TEXT"), 1000, {'x', 0});
        if (withRecord)
            builder.Add(GameCheckLayout::kType, GameCheckLayout::kResourceID, record);
        OpenedContainer opened;
        // A container that fails to open ends the expression, so false can mean either a failed
        // open or a refused read.
        return opened.Open(builder, "Check.orvx") && manager.ReadGameCheckPropertiesResource(opened.File());
    }

    // Builds the string up to the first zero byte, so the field at `offset` must be terminated.
    std::string Field(uint32_t offset) const { return reinterpret_cast<const char*>(manager.record + offset); }
    uint32_t Word(uint32_t offset) const
    {
        // Copied byte by byte because `offset` points into raw bytes. No swap is done, so the
        // result is right only while the manager holds its record in host order.
        uint32_t value = 0;
        std::memcpy(&value, manager.record + offset, 4);
        return value;
    }

    // Taken before `manager` registers itself as the program's.
    SavedGlobals saved{MFile::currentEndianness, GameCheckManager::gameCheckManager};
    LogCapture log;
    GameCheckManager manager;
};

TEST_P(GameCheckManagerTest, TheDefaultRecordIsOfTypeFourAndNotPlayable)
{
    EXPECT_EQ(Word(GameCheckLayout::kPlayableOffset), 0u);
    EXPECT_EQ(GameCheckManager::FirstSetType(manager.record), 4u);
    EXPECT_EQ(manager.playable, 0);
    EXPECT_EQ(manager.scenarioType, 4u);
}

TEST_P(GameCheckManagerTest, ALoadedRecordKeepsItsPlayableFlagAndBecomesTypeFour)
{
    // Types 2 and 6 are set in the stored record. Neither survives the load, which leaves type 4
    // alone, while the playable word is kept.
    Content content{.types = {2, 6}, .byteOrder = GetParam()};
    ASSERT_TRUE(Read(ScenarioFolder::CheckRecord(content, "Mine.orvx")));
    EXPECT_EQ(manager.playable, 1);
    EXPECT_EQ(manager.scenarioType, 4u);
    EXPECT_EQ(GameCheckManager::FirstSetType(manager.record), 4u);
    // One reported type does not show whether further flags are still set, so the seven others are
    // checked one by one.
    for (uint32_t type : {1u, 2u, 3u, 5u, 6u, 7u, 8u})
        EXPECT_EQ(Word(GameCheckLayout::TypeFlagOffset(type)), 0u) << type;
    // Held in the host's order: the stored creation date reads back.
    EXPECT_EQ(Word(GameCheckLayout::kCreationOffset), 2020u);
    // 20 bytes on is the sixth four-byte word of the date, so the whole date is converted and not
    // just its year.
    EXPECT_EQ(Word(GameCheckLayout::kCreationOffset + 20), 6u);
}

TEST_P(GameCheckManagerTest, NamesOfAnotherScenarioAreReplacedByTheLoadedOnes)
{
    Content content{.title = "Other Title", .byteOrder = GetParam()};
    ASSERT_TRUE(Read(ScenarioFolder::CheckRecord(content, "Other.orvx")));
    EXPECT_EQ(Field(GameCheckLayout::kFileNameOffset), "Mine.orvx");
    EXPECT_EQ(Field(GameCheckLayout::kTitleOffset), "My Title");
    // Replacing the names does not cost the record its playable flag.
    EXPECT_EQ(manager.playable, 1);

    // Empty name fields are filled from the scenario.
    Content unnamed{.title = "", .byteOrder = GetParam()};
    ASSERT_TRUE(Read(ScenarioFolder::CheckRecord(unnamed, "")));
    EXPECT_EQ(Field(GameCheckLayout::kFileNameOffset), "Mine.orvx");
    EXPECT_EQ(Field(GameCheckLayout::kTitleOffset), "My Title");
}

TEST_P(GameCheckManagerTest, AMissingRecordLeavesTheHeldOneAndAShortOneIsZeroExtended)
{
    Content content{.byteOrder = GetParam()};
    ASSERT_TRUE(Read(ScenarioFolder::CheckRecord(content, "Mine.orvx")));
    // Playable must be 1 here: a new manager starts at 0, so the 1 seen after the next read can
    // only be the held value.
    ASSERT_EQ(manager.playable, 1);
    uint8_t held[GameCheckLayout::kRecordSize];
    std::memcpy(held, manager.record, sizeof(held));

    // Finding no record is not a failure. The read returns true and leaves every byte as it was.
    ASSERT_TRUE(Read({}, false));
    EXPECT_EQ(std::memcmp(held, manager.record, sizeof(held)), 0);
    EXPECT_EQ(manager.playable, 1);

    // 572 bytes end after the creation year: the playable word is read, the
    // rest of the date and the tail are zero, nothing beyond the data is read.
    Content shortRecord{.playableWord = 0, .checkRecordLength = 572, .byteOrder = GetParam()};
    ASSERT_TRUE(Read(ScenarioFolder::CheckRecord(shortRecord, "Mine.orvx")));
    // The load before left 1 here, so 0 shows the word was taken from the short record.
    EXPECT_EQ(manager.playable, 0);
    EXPECT_EQ(Word(GameCheckLayout::kCreationOffset), 2020u);
    // This word starts at byte 572, the first one past the stored data.
    EXPECT_EQ(Word(GameCheckLayout::kCreationOffset + 4), 0u);
    EXPECT_EQ(Field(GameCheckLayout::kFileNameOffset), "Mine.orvx");
    EXPECT_TRUE(log.Contains("The game check resource is 572 bytes long; the rest is taken as zero."));
}

// Writes the manager's record into a container of the host's order and reads
// it back as discovery does.
TEST_P(GameCheckManagerTest, ASavedRecordCarriesTheManagersFlagAndType)
{
    // Row three holds values out of the ordinary: playable 7 still reads back as true, and type 9
    // matches none of the eight flags, so discovery reports 4 while the manager itself ends at 0.
    const struct
    {
        int32_t playable;
        uint32_t type;
        bool readPlayable;
        uint32_t readType; // as discovery reports it (4 when no flag is set)
        uint32_t typeAfter;
    } cases[] = {
        {1, 2, true, 2, 2},
        {0, 8, false, 8, 8},
        {7, 9, true, 4, 0}, // no type: all eight flags 0
    };
    for (const auto& c : cases)
    {
        // Both fields are set anew for each row because a save changes them, as the checks after
        // it show.
        manager.playable = c.playable;
        manager.scenarioType = c.type;
        TempFolder folder;
        MPath path;
        FSRef reference{folder.Path()};
        ASSERT_TRUE(path.InitializePathFromDirectoryFSRef(&reference));
        {
            // The writing file is closed and gone before the same path is opened again for
            // reading.
            MResourceFile file;
            ASSERT_TRUE(file.CreateResourceFile(&path, "Saved.orvx"));
            ASSERT_TRUE(manager.SaveGameCheckPropertiesResource(&file));
            ASSERT_TRUE(file.CloseResourceFile());
        }
        // Saving resets the manager's playable field, even in the rows that wrote a playable
        // record.
        EXPECT_EQ(manager.playable, 0);
        EXPECT_EQ(manager.scenarioType, c.typeAfter);
        MResourceFile file;
        ASSERT_TRUE(file.OpenResourceFile(&path, "Saved.orvx"));
        GameCheckManager::GameCheckScenarioType type = 0;
        // The answer comes from the file: the manager's own field is 0 by now, yet rows one and
        // three expect true.
        EXPECT_EQ(manager.IsScenarioPlayable(&file, &type), c.readPlayable) << c.type;
        EXPECT_EQ(type, c.readType);
        // The names come from the scenario identity.
        MResource* stored = file.GetResource(GameCheckLayout::kType, GameCheckLayout::kResourceID);
        ASSERT_NE(stored, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(stored->GetResourceDataPointer() + GameCheckLayout::kTitleOffset),
                     "My Title");
        EXPECT_STREQ(reinterpret_cast<const char*>(stored->GetResourceDataPointer() + GameCheckLayout::kFileNameOffset),
                     "Mine.orvx");
        // The resource handed out by GetResource belongs to the caller.
        delete stored;
    }
    EXPECT_FALSE(manager.SaveGameCheckPropertiesResource(nullptr));
    EXPECT_TRUE(log.Contains("Could not add the game check resource to the resource file."));
}

TEST_P(GameCheckManagerTest, NothingIsReadBeforeInitialization)
{
    GameCheckManager fresh;
    // 77 is a marker: a refused call must leave the caller's type untouched.
    GameCheckManager::GameCheckScenarioType type = 77;
    EXPECT_FALSE(fresh.IsScenarioPlayable(nullptr, &type));
    EXPECT_EQ(type, 77u);
    EXPECT_FALSE(fresh.ReadGameCheckPropertiesResource(nullptr));
    EXPECT_TRUE(log.Contains("GameCheckManager object is not initialized."));
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, GameCheckManagerTest,
                         ::testing::Values(ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian));

// A manager made over storage that held anything else starts not playable, of
// type 4 and not initialized, and is the program's manager while it lives.
TEST(GameCheckManagerLifetime, ANewManagerStartsClearAndIsTheProgramsWhileItLives)
{
    SavedGlobals saved{GameCheckManager::gameCheckManager};
    alignas(GameCheckManager) unsigned char storage[sizeof(GameCheckManager)];
    // A field the constructor forgot would show the 0xA5 pattern instead of a zero that happened
    // to be there.
    std::memset(storage, 0xA5, sizeof storage);
    GameCheckManager* manager = new (storage) GameCheckManager;
    EXPECT_EQ(GameCheckManager::gameCheckManager, manager);
    EXPECT_EQ(manager->playable, 0);
    EXPECT_EQ(manager->scenarioType, 4u);
    EXPECT_EQ(manager->initialized, 0);
    EXPECT_TRUE(manager->Initialize(General::general, UserInfo::userInfo));
    EXPECT_EQ(manager->initialized, 1);
    // Placement new has no matching delete, so the destructor must be called by hand; it is what
    // clears the program's pointer.
    manager->~GameCheckManager();
    EXPECT_EQ(GameCheckManager::gameCheckManager, nullptr);
}

TEST(ScenarioTest, FileNamesAndANewScenario)
{
    Scenario identity;
    identity.SetScenarioFileName(MString());
    EXPECT_STREQ(identity.fileName.Data(), "Untitled.orvx");
    identity.SetScenarioFileName(MString("Campaign.orvx"));
    EXPECT_STREQ(identity.fileName.Data(), "Campaign.orvx");

    identity.name = "Old";
    identity.numberEdits = 9;
    identity.fingerprint = 1234;
    identity.shortDescription = "Kept";
    // A new scenario loses its title, edit count and fingerprint but keeps its file name and short
    // description.
    ASSERT_TRUE(identity.InitializeNewScenario());
    EXPECT_EQ(identity.initialized, 1);
    EXPECT_STREQ(identity.name.Data(), "");
    EXPECT_EQ(identity.numberEdits, 0u);
    EXPECT_EQ(identity.fingerprint, 0u);
    EXPECT_STREQ(identity.fileName.Data(), "Campaign.orvx");
    EXPECT_STREQ(identity.shortDescription.Data(), "Kept");
    EXPECT_EQ(std::memcmp(&identity.creationDate, &identity.modificationDate, sizeof(Scenario::ScenarioDate)), 0);
    EXPECT_GE(identity.creationDate.year, 2020);
    identity.Clear();
    EXPECT_EQ(identity.initialized, 0);
    EXPECT_EQ(identity.creationDate.year, 0);
    // Points the program back at the shared scenario, so the pointer cannot be left on the local
    // that is about to be destroyed.
    Scenario::scenario = &scenario;
}

} // namespace
