// Pilots and control sets: what reaches preferences 2000 and 2001 and what comes
// back, in either byte order and from damaged records; the pilot and control set
// operations the screens rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "MFile.h"
#include "ProgramRandom.h"
#include "RecordBuilder.h"
#include "UserInfoFixture.h"

namespace {

// The parts of a pilot record that tests vary; PilotRecord fixes everything else. The defaults
// form a sound record: both counts lie within the eight slots and each current index is below its
// count.
struct StoredPilot
{
    std::string name = "Ada";
    uint32_t character = 3;
    uint32_t numberKeyboardSets = 2;
    uint32_t currentKeyboardSet = 1;
    uint32_t numberDeviceSets = 1;
    uint32_t currentDeviceSet = 0;
    uint32_t identitySize = 5;
    std::string keyboardSetName = "Arrows";
    bool unterminatedSetName = false;
};

// One pilot record laid out field by field in the given byte order.
std::vector<uint8_t> PilotRecord(int order, const StoredPilot& p)
{
    RecordBuilder b(order);
    b.U32(1).Text(p.name.c_str(), 256).U32(p.character);
    // counters[i] gets (i + 1) * 10, so the 23rd word, counters[22], reads back as 230. The five
    // words near the end of the record carry the sequence on from 240 to 280.
    for (uint32_t i = 1; i <= 23; ++i)
        b.U32(i * 10);
    for (uint32_t w : {2026u, 12u, 14u, 6u, 30u, 15u, 2u})
        b.U32(w);
    b.U32(0).U32(p.currentKeyboardSet).U32(p.numberKeyboardSets);
    // All eight slots are written whatever the count says, so even a record claiming 200 sets
    // keeps its proper length. The count only decides which slots are flagged as in use.
    for (uint32_t s = 0; s < 8; ++s)
    {
        b.U32(s < p.numberKeyboardSets ? 1 : 0);
        // Fills the whole name field with no closing zero, so a reader that trusted the text to
        // end would run on into the definitions behind it.
        if (s == 1 && p.unterminatedSetName)
            b.Bytes(std::string(256, 'N').data(), 256);
        else
            b.Text(s == 1 ? p.keyboardSetName.c_str() : "Default control set", 256);
        // Set 1 gets key codes from 100 and the other sets from 0, so a value read from the wrong
        // set shows. Command 4 of set 1 has key code 104 and character code 69.
        for (uint32_t k = 0; k < 12; ++k)
            b.U32(1).U32(k).U32(s == 1 ? 100 + k : k).U32(65 + k).Text("Key", 256).Zeros(128);
    }
    b.U32(p.currentDeviceSet).U32(p.numberDeviceSets);
    for (uint32_t s = 0; s < 8; ++s)
    {
        b.U32(s < p.numberDeviceSets ? 1 : 0).Text("Pad", 256);
        for (uint32_t k = 0; k < 12; ++k)
        {
            // One definition in the whole record is bound, command 5 of the first device set. The
            // others hold zeros in most of these words, so a shifted field shows up as a wrong
            // value there.
            const bool bound = s == 0 && k == 5;
            // assigned .. elementCookie
            b.U32(bound).U32(0).U32(0).U32(1).U32(bound ? 0x1234 : 0).U32(bound ? 0x5678 : 0).U32(bound ? 77 : 0);
            b.U32(bound ? 4 : 0).U32(bound ? 1 : 0).U32(bound ? 1 : 0).U32(bound ? 9 : 0).U32(bound ? 4 : 0);
            b.Text(bound ? "Button 1" : "", 256);
            // resolved, device, element as a writer of the old runtime left them.
            b.U32(bound).U32(0xDEADBEEF).U32(0xFEEDFACE);
            // The negative value checks that signed words survive the byte order conversion with
            // their sign.
            b.I32(191).I32(0).I32(255).I32(-3).I32(1000).Zeros(128);
        }
    }
    for (uint32_t i = 24; i <= 28; ++i)
        b.U32(i * 10);
    b.U32(99999999).U32(p.identitySize);
    std::vector<uint8_t> identity(10000, 0);
    // The cast keeps the low eight bits: byte 3 is 21, and byte 37 wraps from 259 to 3. These are
    // single bytes, so they must come back the same from either byte order.
    for (uint32_t i = 0; i < 10000; ++i)
        identity[i] = static_cast<uint8_t>(i * 7);
    b.Bytes(identity.data(), identity.size());
    // The record has to match the structure in memory byte for byte, so a field added to one and
    // not the other fails here. EXPECT is used because ASSERT cannot return from a function that
    // yields a value.
    EXPECT_EQ(b.Size(), sizeof(UserInformation));
    return b.Data();
}

// Lays out 1 + 28 + 58 words, 348 bytes: the current pilot's index, the totals as multiples of
// 1000, then zeros. The last total, totals[27], is 28000.
std::vector<uint8_t> GeneralRecord(int order, uint32_t currentUser)
{
    RecordBuilder b(order);
    b.U32(currentUser);
    for (uint32_t i = 1; i <= 28; ++i)
        b.U32(i * 1000);
    b.Zeros(58 * 4);
    return b.Data();
}

// Adds to the fixture a way to start from a preferences file built by hand instead of one the
// program saved.
class UserInfoTest : public UserInfoFixture
{
protected:
    // Writes a preferences file of the given records and reads it into the pilots.
    void ReadFile(const ContainerBuilder& container)
    {
        // The file takes the name the fixture's store was initialized with, which is how
        // ReadPreferencesFile finds it. A failed ASSERT here leaves only this helper; the calling
        // test goes on.
        ASSERT_TRUE(container.WriteTo(folder.File(kFileName)));
        ASSERT_TRUE(store->ReadPreferencesFile());
        // Whatever container was opened last, the pilots decide their order themselves.
        const int32_t savedVerdict = MFile::currentEndianness;
        // Reads the same store twice, first with the shared verdict set to the host's order and
        // then to the opposite one. The pilots are left as the second reading made them.
        for (int32_t verdict : {MFile::hostEndianness, 1 - MFile::hostEndianness})
        {
            MFile::currentEndianness = verdict;
            pilots->SetUserInformationFromPreferences();
            if (verdict == MFile::hostEndianness)
            {
                snapshot.assign(pilots->users, pilots->users + pilots->numberUsers);
            }
            else if (!snapshot.empty())
            {
                // Compares whole structures, so a single word swapped under one verdict only is
                // caught. A file without pilots leaves the snapshot empty and there is nothing to
                // compare.
                EXPECT_EQ(std::memcmp(snapshot.data(), pilots->users, snapshot.size() * sizeof(UserInformation)), 0);
            }
        }
        // The verdict is a static member shared by the whole program, so it must not stay flipped
        // for later code.
        MFile::currentEndianness = savedVerdict;
    }
    std::vector<UserInformation> snapshot;
};

} // namespace

TEST_F(UserInfoTest, FirstRunStoresNoPilotsAndTheGeneralBlock)
{
    // Nothing has been read into the store yet, so this call has to create both entries itself:
    // one for zero pilots and a general block of full length.
    pilots->SetUserInformationFromPreferences();
    EXPECT_EQ(pilots->numberUsers, 0u);
    EXPECT_EQ(pilots->currentUser, 0u);
    uint32_t length = 1;
    store->GetPreferenceResource(UserInfo::kUserInformationID, &length);
    EXPECT_TRUE(store->ResourceExists(UserInfo::kUserInformationID));
    ASSERT_NE(store->GetPreferenceResource(UserInfo::kGeneralUserPreferencesID, &length), nullptr);
    EXPECT_EQ(length, sizeof(GeneralUserPreferences));
}

TEST_F(UserInfoTest, PilotsAndControlSetsRoundTripThroughTheFile)
{
    // Starts at a value the first pilot cannot get, so the 0 checked below proves that the call
    // wrote the index.
    uint32_t index = 9;
    ASSERT_TRUE(pilots->AddUserInformation("Grace", 2, &index));
    EXPECT_EQ(index, 0u);
    ASSERT_TRUE(pilots->AddUserInformation("Linus", 5, &index));
    // Linus must be current before the next calls, because control sets are created for, and
    // fetched from, the current pilot.
    ASSERT_TRUE(pilots->SetCurrentUserIndex(1));
    ASSERT_TRUE(pilots->CreateKeyboardControlSet("Left hand"));
    // A newly created set becomes the current one, so this is "Left hand" and the pilot's first
    // set stays untouched.
    UserKeyboardControlSet* set = pilots->GetCurrentKeyboardControlSet();
    set->definitions[kCommandFirePrimary].keyCode = 0x0C;
    ASSERT_TRUE(pilots->CreateDeviceControlSet("Pad"));
    UserDeviceControlDefinition& bound = pilots->GetCurrentDeviceControlSet()->definitions[kCommandThrust];
    bound.assigned = 1;
    bound.vendorID = 0x45E;
    bound.productID = 0x28E;
    bound.elementCookie = 3;
    bound.onValue = 255;
    UserInformation* linus = pilots->GetUserInformation();
    linus->counters[0] = 42;
    linus->identitySize = 3;
    std::memcpy(linus->identity, "abc", 3);
    // This only moves the pilots into the store; ReloadFromFile then writes the store to disk.
    // Changes made to a pilot after this line would not reach the file.
    ASSERT_TRUE(pilots->SetPreferencesFromUserInformation());

    // A copy is needed because ReloadFromFile destroys this UserInfo and the users array with it.
    std::vector<UserInformation> before(pilots->users, pilots->users + 2);
    ReloadFromFile();

    ASSERT_EQ(pilots->numberUsers, 2u);
    EXPECT_EQ(pilots->currentUser, 1u);
    for (uint32_t p = 0; p < 2; ++p)
        EXPECT_EQ(std::memcmp(&pilots->users[p], &before[p], sizeof(UserInformation)), 0) << "pilot " << p;
    EXPECT_EQ(pilots->GetTotalNumberGames(), 42u);
    EXPECT_STREQ(pilots->GetKeyboardControlSetName(1), "Left hand");
    EXPECT_EQ(pilots->GetNumberDeviceControlSets(), 2u);
}

TEST_F(UserInfoTest, BigEndianRecordsAreConvertedAndAPartialTailDropped)
{
    std::vector<uint8_t> data = PilotRecord(ResourceLayout::kBigEndian, StoredPilot{});
    StoredPilot second;
    second.name = "Bob";
    second.character = 6;
    const std::vector<uint8_t> next = PilotRecord(ResourceLayout::kBigEndian, second);
    data.insert(data.end(), next.begin(), next.end());
    // A tail shorter than one record. The number of pilots comes from the whole records that fit,
    // so these 500 bytes must not become a third pilot.
    data.insert(data.end(), 500, 0xAB);
    ContainerBuilder container(ResourceLayout::kBigEndian);
    container.Add(MPreferences::kPreferenceType, UserInfo::kUserInformationID, data, "User Information");
    container.Add(MPreferences::kPreferenceType, UserInfo::kGeneralUserPreferencesID,
                  GeneralRecord(ResourceLayout::kBigEndian, 1), "General User Preferences");
    ReadFile(container);

    ASSERT_EQ(pilots->numberUsers, 2u);
    EXPECT_EQ(pilots->currentUser, 1u);
    const UserInformation& ada = pilots->users[0];
    EXPECT_STREQ(ada.name, "Ada");
    EXPECT_EQ(ada.character, 3u);
    // The second record differs from the first in name and character, which shows that it was read
    // from its own offset.
    EXPECT_EQ(pilots->users[1].character, 6u);
    EXPECT_EQ(ada.counters[22], 230u);
    EXPECT_EQ(ada.moreCounters[4], 280u);
    EXPECT_EQ(ada.creationDate[0], 2026u);
    EXPECT_EQ(ada.numberKeyboardSets, 2u);
    EXPECT_EQ(ada.currentKeyboardSet, 1u);
    EXPECT_EQ(ada.keyboardSets[1].definitions[4].keyCode, 104u);
    EXPECT_EQ(ada.keyboardSets[1].definitions[4].characterCode, 69u);
    EXPECT_STREQ(ada.keyboardSets[1].name, "Arrows");
    const UserDeviceControlDefinition& d = ada.deviceSets[0].definitions[5];
    EXPECT_EQ(d.assigned, 1u);
    EXPECT_EQ(d.vendorID, 0x1234u);
    EXPECT_EQ(d.locationID, 77u);
    EXPECT_EQ(d.elementUsagePage, 9u);
    EXPECT_EQ(d.elementCookie, 4u);
    EXPECT_EQ(d.threshold, 191);
    EXPECT_EQ(d.calibrationMin, -3);
    EXPECT_EQ(d.calibrationMax, 1000);
    // The runtime words of the record never carry anything into memory.
    EXPECT_EQ(d.resolved, 0u);
    EXPECT_EQ(d.device, 0u);
    EXPECT_EQ(d.element, 0u);
    EXPECT_EQ(pilots->GetBoundElement(&d), nullptr);
    EXPECT_EQ(ada.thumbnailID, UserInfo::kNoThumbnail);
    EXPECT_EQ(ada.identitySize, 5u);
    // Byte 3 of the pattern is 3 * 7 = 21; swapping the identity in words of four would have put
    // byte 0 here.
    EXPECT_EQ(ada.identity[3], 21u);
    EXPECT_EQ(pilots->general.totals[27], 28000u);

    // Saved again, the records are in the host's order and read back the same.
    ASSERT_TRUE(pilots->SetPreferencesFromUserInformation());
    std::vector<UserInformation> before(pilots->users, pilots->users + 2);
    ReloadFromFile();
    ASSERT_EQ(pilots->numberUsers, 2u);
    for (uint32_t p = 0; p < 2; ++p)
        EXPECT_EQ(std::memcmp(&pilots->users[p], &before[p], sizeof(UserInformation)), 0) << "pilot " << p;
}

TEST_F(UserInfoTest, DamagedRecordsAreBroughtWithinTheirFields)
{
    // Every count, index and size here is out of range, and both names are too long or
    // unterminated, while the record's own length stays right.
    StoredPilot hostile;
    hostile.name = std::string(40, 'L');
    hostile.numberKeyboardSets = 200;
    hostile.currentKeyboardSet = 99;
    hostile.numberDeviceSets = 0xFFFFFFFF;
    hostile.currentDeviceSet = 0x7FFFFFFF;
    hostile.identitySize = 0xFFFFFFF0;
    hostile.unterminatedSetName = true;
    std::vector<uint8_t> data;
    // Six records are more than the kMaxUsers pilots the array holds, so the surplus must be left
    // out instead of written past its end.
    for (int i = 0; i < 6; ++i)
    {
        const std::vector<uint8_t> one = PilotRecord(ResourceLayout::HostByteOrder(), hostile);
        data.insert(data.end(), one.begin(), one.end());
    }
    ContainerBuilder container(ResourceLayout::HostByteOrder());
    container.Add(MPreferences::kPreferenceType, UserInfo::kUserInformationID, data);
    container.Add(MPreferences::kPreferenceType, UserInfo::kGeneralUserPreferencesID,
                  GeneralRecord(ResourceLayout::HostByteOrder(), 77));
    ReadFile(container);

    ASSERT_EQ(pilots->numberUsers, kMaxUsers);
    // A current pilot of 77 falls back to the first one, unlike a control set index, which is
    // pulled to the last slot.
    EXPECT_EQ(pilots->currentUser, 0u);
    const UserInformation& user = pilots->users[3];
    EXPECT_EQ(std::string(user.name), std::string(32, 'L'));
    EXPECT_EQ(user.numberKeyboardSets, 8u);
    // The count is limited to 8 first and the index then to the last slot below it, so 99 becomes
    // 7.
    EXPECT_EQ(user.currentKeyboardSet, 7u);
    EXPECT_EQ(user.numberDeviceSets, 8u);
    EXPECT_EQ(user.currentDeviceSet, 7u);
    EXPECT_EQ(user.identitySize, kMaxIdentitySize);
    // The last of the 256 bytes gives way to the closing zero, leaving 255 characters.
    EXPECT_EQ(std::strlen(user.keyboardSets[1].name), 255u);
    EXPECT_NE(pilots->GetCurrentDeviceControlSet(), nullptr);
}

TEST_F(UserInfoTest, GeneralBlockOfAnotherLengthIsDroppedAndTheBlockKept)
{
    // A mark in memory that shows whether the 100-byte block, all ones, was copied over the
    // totals.
    pilots->general.totals[3] = 5;
    ContainerBuilder container(ResourceLayout::HostByteOrder());
    container.Add(MPreferences::kPreferenceType, UserInfo::kGeneralUserPreferencesID, std::vector<uint8_t>(100, 1));
    ReadFile(container);
    EXPECT_EQ(pilots->general.totals[3], 5u);
    uint32_t length = 0;
    ASSERT_NE(store->GetPreferenceResource(UserInfo::kGeneralUserPreferencesID, &length), nullptr);
    EXPECT_EQ(length, sizeof(GeneralUserPreferences)) << "the first-run path stores a proper block";
}

TEST_F(UserInfoTest, AddingPilotsDrawsCharactersAndStopsAtFour)
{
    struct Case
    {
        int32_t character;
        uint32_t draws;
    };
    // Requests outside 0 to 8 cost one random draw; 8 and 2 are accepted as they are and must
    // leave the generator alone.
    const Case cases[] = {{-1, 1}, {9, 1}, {8, 0}, {2, 0}};
    programRandom.Seed(1234);
    for (const Case& c : cases)
    {
        const uint32_t before = programRandom.numberCranks;
        // Has to be read before the pilot is added, since the draw moves the seed on.
        const uint32_t seed = programRandom.currentSeed;
        uint32_t index = 0;
        ASSERT_TRUE(pilots->AddUserInformation("P", c.character, &index));
        EXPECT_EQ(programRandom.numberCranks - before, c.draws) << c.character;
        if (c.draws == 1)
        {
            // Repeats the generator's step by hand. Shifting a 32-bit result right by 29 leaves
            // its top three bits, a character from 0 to 7.
            EXPECT_EQ(pilots->users[index].character, (seed * RandomNumber::kMultiplier + RandomNumber::kIncrement) >> 29);
        }
    }
    // Character 8 is taken as 7 once the portraits are looked up.
    EXPECT_EQ(pilots->users[2].character, 7u);
    // The four cases above have filled every place. The index pointer may be null when the caller
    // does not need it.
    EXPECT_FALSE(pilots->AddUserInformation("Fifth", 0, nullptr));
    EXPECT_EQ(pilots->numberUsers, 4u);
}

TEST_F(UserInfoTest, NamesAreKeptWithinTheirFields)
{
    const std::string longName(300, 'x');
    ASSERT_TRUE(pilots->AddUserInformation(longName.c_str(), 0, nullptr));
    EXPECT_EQ(std::strlen(pilots->users[0].name), 255u);
    ASSERT_TRUE(pilots->AddUserInformation(std::string(40, 'y').c_str(), 0, nullptr));
    // Adding a pilot keeps up to 255 characters, whereas renaming one below cuts the same length
    // to 32.
    EXPECT_EQ(std::strlen(pilots->users[1].name), 40u);
    pilots->SetSpecificUserName(1, std::string(40, 'z').c_str());
    EXPECT_EQ(std::strlen(pilots->users[1].name), 32u);
    ASSERT_TRUE(pilots->CreateKeyboardControlSet(longName.c_str()));
    EXPECT_EQ(std::strlen(pilots->GetCurrentKeyboardControlSet()->name), 255u);
}

TEST_F(UserInfoTest, DeletingAPilotMovesTheOthersDown)
{
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(pilots->AddUserInformation(name, 0, nullptr));
    ASSERT_TRUE(pilots->SetCurrentUserIndex(3));
    // Removing B moves C to 1 and D to 2. The current index drops from 3 to 2 with them, so D
    // stays the current pilot.
    ASSERT_TRUE(pilots->DeleteUserInformation(1));
    EXPECT_EQ(pilots->numberUsers, 3u);
    EXPECT_EQ(pilots->currentUser, 2u);
    EXPECT_STREQ(pilots->GetUserName(), "D");
    EXPECT_STREQ(pilots->users[1].name, "C");
    // Only 0 to 2 are in use now; index 3 still lies within the array but holds no pilot.
    EXPECT_FALSE(pilots->DeleteUserInformation(3));
    EXPECT_FALSE(pilots->SetCurrentUserIndex(4));
}

TEST_F(UserInfoTest, DeletingControlSetsCompactsThemAndKeepsTheIndexInside)
{
    ASSERT_TRUE(pilots->AddUserInformation("A", 0, nullptr));
    // Removes the set a new pilot starts with, so that A, B and C land in slots 0, 1 and 2.
    ASSERT_TRUE(pilots->DeleteKeyboardControlSet(0));
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(pilots->CreateKeyboardControlSet(name));
    EXPECT_EQ(pilots->GetCurrentKeyboardControlSetIndex(), 2u);
    // B lies below the current set C, so the index follows C from 2 to 1.
    ASSERT_TRUE(pilots->DeleteKeyboardControlSet(1));
    EXPECT_EQ(pilots->GetNumberKeyboardControlSets(), 2u);
    EXPECT_EQ(pilots->GetCurrentKeyboardControlSetIndex(), 1u);
    EXPECT_STREQ(pilots->GetKeyboardControlSetName(0), "A");
    EXPECT_STREQ(pilots->GetKeyboardControlSetName(1), "C");
    // Slots past the count must hold the default set again, without leftovers of the sets that
    // moved down.
    for (uint32_t s = 2; s < kMaxControlSets; ++s)
        EXPECT_EQ(std::memcmp(pilots->GetSpecificKeyboardControlSet(s), &pilots->defaultKeyboardSet,
                              sizeof(UserKeyboardControlSet)),
                  0);
    // With every set gone the index stays on the array instead of wrapping.
    ASSERT_TRUE(pilots->DeleteKeyboardControlSet(0));
    ASSERT_TRUE(pilots->DeleteKeyboardControlSet(0));
    EXPECT_EQ(pilots->GetNumberKeyboardControlSets(), 0u);
    EXPECT_EQ(pilots->GetCurrentKeyboardControlSetIndex(), 0u);
    // Slots run from 0 to 7, so 8 is refused whatever the count.
    EXPECT_FALSE(pilots->DeleteKeyboardControlSet(8));
    // The pilot starts with one device set: seven more fill the eight slots.
    for (uint32_t s = 1; s < kMaxControlSets; ++s)
        ASSERT_TRUE(pilots->CreateDeviceControlSet("D")) << s;
    EXPECT_FALSE(pilots->CreateDeviceControlSet("Ninth"));
}

// A new pilot's keys are all keys a Linux desktop leaves to the program: the
// Super keys (key codes 0x36 and 0x37) open the desktop's own menus, so no
// command, the tertiary fire included, defaults to them.
TEST_F(UserInfoTest, ANewPilotsKeysLeaveTheDesktopsSuperKeysAlone)
{
    ASSERT_TRUE(pilots->AddUserInformation("A", 0, nullptr));
    const UserKeyboardControlSet* set = pilots->GetCurrentKeyboardControlSet();
    ASSERT_NE(set, nullptr);
    std::vector<uint32_t> seen;
    for (uint32_t command = 0; command < kNumberControlCommands; ++command)
    {
        const UserKeyboardControlDefinition& key = set->definitions[command];
        SCOPED_TRACE(command);
        EXPECT_EQ(key.defined, 1u);
        EXPECT_NE(key.keyCode, 0x36u);
        EXPECT_NE(key.keyCode, 0x37u);
        // Holds only the codes of earlier commands, so a key is never compared with itself and
        // each pair is checked once.
        for (uint32_t other : seen)
            EXPECT_NE(key.keyCode, other) << "one key, one command";
        seen.push_back(key.keyCode);
    }
    const UserKeyboardControlDefinition& tertiary = set->definitions[kCommandFireTertiary];
    EXPECT_EQ(tertiary.keyCode, 0x3Bu) << "the left Control key";
    EXPECT_STREQ(tertiary.keyName, "Control");
}
