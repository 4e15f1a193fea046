// The 'GOOD' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its references and resource list, and
// the comparison of records.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "GoodyFixture.h"
#include "MResource.h"
#include "ResourceListManager.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace goody_test;

using GoodyRecordTest = GoodyFixture;

// A record with a distinct value in every kind of field.
GoodyPropertiesResource Distinct()
{
    // The fractions used here, such as 12.5, 40.25 and 0.25, are exact in binary, so they can be
    // compared for equality after the byte order round trip.
    GoodyPropertiesResource r = PlainRecord();
    r.minimumSpeed = 12.5f, r.maximumSpeed = 40.25f;
    r.wanderFlag = 1;
    r.glowFlag = 1, r.glowImageID = kGlowSheet, r.glowGreen = 0.25f;
    r.overlayFlag = 1, r.overlayImageID = kOverlaySheet, r.overlayBlue = 0.5f;
    // The ranges are given in the right order and the colours lie within 0 to 1, so validation has
    // no reason to alter them and the record read can equal the one written.
    r.pulseMinimum = 20, r.pulseMaximum = 80, r.pulsePeriod = 1.5f;
    r.hitCount = 5;
    r.scoreFlag = 1, r.scoreAmount = 750;
    r.megaEscortFlag = 1, r.megaEscortTime = 20;
    r.megaBallRadius = 300;
    r.inventoryFlag = 1, r.inventoryMaximum = 3;
    // Neither 0 nor 1 on purpose: a reader that normalised this flag as it does the wander flag
    // would turn it into 1.
    r.machineGunModeFlag = 7;
    std::snprintf(r.collectionMessage, sizeof(r.collectionMessage), "Escort ready !");
    std::snprintf(r.secondText, sizeof(r.secondText), "unused");
    return r;
}

TEST_F(GoodyRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const GoodyPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // New managers for each byte order, so that indexes start at 0 again and nothing read in
        // the first round can satisfy the second. The old goody manager is destroyed before the
        // old sprite manager.
        manager = std::make_unique<GoodyManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        // 1001 is one word short, 1002 has another kind's header, 1003 is old
        // but of the full size, and stays.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        DropLastBytes(shortRecord, 4);
        GoodyPropertiesResource otherKind = written;
        // The size stays right and only the type in the header is wrong, so this record can be
        // dropped for its header alone.
        VersionedRecordHeader::Make(FourCharCode("TELE")).Write(otherKind.header, false);
        GoodyPropertiesResource old = written;
        // The current version is 0x01010101, so this one is a single step older.
        VersionedRecordHeader::Make(GoodyLayout::kType, 0x01010100).Write(old.header, false);
        // The records get the IDs 1000 to 1003 in the order of this list.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, RecordBytes(otherKind, order),
                          RecordBytes(old, order)},
                         order))
            << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 2u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        // Dropped records leave no gap in the indexes: 1003 sits at index 1, so an index cannot be
        // worked out as the ID minus 1000.
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1003u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        EXPECT_TRUE(log.Contains("The version header information does not exist."));
        for (uint32_t index : {0u, 1u})
        {
            const GoodyPropertiesResource* read = manager->GetGoodyRecord(index);
            ASSERT_NE(read, nullptr);
            // This must hold for index 1 as well, so having come from an older version does not
            // count as a difference in values.
            EXPECT_TRUE(SameGoodyValues(*read, written));
            EXPECT_EQ(read->maximumSpeed, 40.25f);
            EXPECT_EQ(read->scoreAmount, 750u);
            EXPECT_EQ(read->machineGunModeFlag, 7u) << "the trigger mode flags are not validated";
            EXPECT_STREQ(read->collectionMessage, "Escort ready !");
            EXPECT_EQ(read->spriteImage, 0u) << "the sprites are kept beside the record";
            EXPECT_NE(manager->GetGoodyImages(index)->sprite, nullptr);
            EXPECT_NE(manager->GetGoodyImages(index)->overlay, nullptr);
            // The record names no mega ball image, so there is no pointer here and the index below
            // is the none value rather than 0, which would be a valid index.
            EXPECT_EQ(manager->GetGoodyImages(index)->megaBall, nullptr);
            EXPECT_EQ(read->megaBallImageIndex, GoodyLayout::kNone);
        }
        // Closes this round's file before the next byte order loads its own.
        opened.File()->CloseResourceFile();
    }
}

TEST_F(GoodyRecordTest, ValidationRules)
{
    using R = GoodyPropertiesResource;
    // Comparisons with this value are false, so a plain "less than 1" test would let it through.
    // The mega ball time case checks that it is caught.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        // False marks two kinds of case: the record keeps its values, or only the reserved words
        // are cleared, which happens without being reported.
        bool reported = true; // validation says it changed the record
    };
    // The repairs differ by field. A negative fade-out time is clamped to 0, while a negative
    // carrier distance loses its sign, so -300 becomes 300. An inventory maximum of 0 is raised to
    // 1 only when the flag itself had to be corrected; with a flag of 1 it stays 0.
    const Case cases[] = {
        {"speeds 300 and 100 are exchanged", [](R& r) { r.minimumSpeed = 300, r.maximumSpeed = 100; },
         [](const R& r) { return r.minimumSpeed == 100 && r.maximumSpeed == 300; }},
        {"a reversed pulse range is exchanged", [](R& r) { r.pulseMinimum = 90, r.pulseMaximum = 10; },
         [](const R& r) { return r.pulseMinimum == 10 && r.pulseMaximum == 90; }},
        {"wander and mega escort flags of 7 become 1", [](R& r) { r.wanderFlag = 7, r.megaEscortFlag = 7; },
         [](const R& r) { return r.wanderFlag == 1 && r.megaEscortFlag == 1; }},
        {"the trigger mode flags keep their values", [](R& r) { r.machineGunModeFlag = 5, r.powerChargeModeFlag = 9; },
         [](const R& r) { return r.machineGunModeFlag == 5 && r.powerChargeModeFlag == 9; }, false},
        {"colours are clamped into 0 to 1", [](R& r) { r.glowRed = 1.5f, r.overlayBlue = -0.5f; },
         [](const R& r) { return r.glowRed == 1 && r.overlayBlue == 0; }},
        {"a negative fade-out time becomes 0", [](R& r) { r.fadeOutTime = -2; },
         [](const R& r) { return r.fadeOutTime == 0; }},
        {"carrier distances become positive", [](R& r) { r.carrierCaptureDistance = -300; },
         [](const R& r) { return r.carrierCaptureDistance == 300; }},
        {"durations below a second become 1",
         [](R& r) { r.mechaModeTime = 0.2f, r.megaEscortTime = 0, r.timeStopTime = -4, r.pushFactor = 0.5f; },
         [](const R& r) {
             // The inputs 0.2, 0, -4 and 0.5 cover a fraction, zero and a negative. The push
             // factor has the same lower limit of 1 although it is not a time.
             return r.mechaModeTime == 1 && r.megaEscortTime == 1 && r.timeStopTime == 1 && r.pushFactor == 1;
         }},
        {"a duration that is not a number becomes 1", [nan](R& r) { r.megaBallTime = nan; },
         [](const R& r) { return r.megaBallTime == 1; }},
        {"a recharge of 0 becomes 0.01", [](R& r) { r.megaWeaponRechargeTime = 0; },
         [](const R& r) { return r.megaWeaponRechargeTime == 0.01f; }},
        {"a mega bomb radius of 10 becomes 32", [](R& r) { r.megaBombRadius = 10; },
         [](const R& r) { return r.megaBombRadius == 32; }},
        {"distortion 43 stays, 44 becomes 0", [](R& r) { r.megaBombDistortion = 43, r.megaBallDistortion = 44; },
         [](const R& r) { return r.megaBombDistortion == 43 && r.megaBallDistortion == 0; }},
        {"damages of 0 or below become 1", [](R& r) { r.megaBallDamage = 0, r.megaBombDamage = -3; },
         [](const R& r) { return r.megaBallDamage == 1 && r.megaBombDamage == 1; }},
        {"an inventory flag of 2 with maximum 0 ends as 1 and 1",
         [](R& r) { r.inventoryFlag = 2, r.inventoryMaximum = 0; },
         [](const R& r) { return r.inventoryFlag == 1 && r.inventoryMaximum == 1; }},
        {"an inventory flag of 1 keeps a maximum of 0", [](R& r) { r.inventoryFlag = 1, r.inventoryMaximum = 0; },
         [](const R& r) { return r.inventoryFlag == 1 && r.inventoryMaximum == 0; }, false},
        {"a maximum of 5,000,000 becomes 1,000,000", [](R& r) { r.inventoryMaximum = 5000000; },
         [](const R& r) { return r.inventoryMaximum == 1000000; }},
        {"the reserved words are zeroed", [](R& r) { r.reserved[0] = 7, r.reserved[184] = 9; },
         [](const R& r) { return r.reserved[0] == 0 && r.reserved[184] == 0; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new record for each case, so that one case's bad values cannot cause the report
        // expected of another.
        R r = PlainRecord();
        c.change(r);
        EXPECT_EQ(ValidateGoodyRecord(&r), c.reported);
        EXPECT_TRUE(c.holds(r));
    }
    // The unchanged base record must report nothing, otherwise the cases above could pass without
    // their own change having any effect.
    R fine = PlainRecord();
    EXPECT_FALSE(ValidateGoodyRecord(&fine)) << "a valid record is left as it is";
}

TEST_F(GoodyRecordTest, TheDefaultRecordLogsEveryReferenceItCannotFindAndIsKept)
{
    GoodyPropertiesResource r;
    MakeDefaultGoodyRecord(&r);
    EXPECT_EQ(r.header[2], 0x01010101u);
    EXPECT_EQ(r.hitCount, 2u);
    EXPECT_EQ(r.inventoryMaximum, 99u);
    EXPECT_EQ(r.attractionFlag, 1u);
    EXPECT_STREQ(r.collectionMessage, "Goody collected !");
    // Loading must succeed and keep the record although it names no sprite at all.
    ASSERT_TRUE(LoadRecords({r}));
    // Six images, three particles, two explosions, eleven sounds, the aircraft
    // and the weapon, all named none: none of them is looked up or missing.
    EXPECT_EQ(log.Count("99999999"), 0u) << log.Content();
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the goody."));
    // Any words filled in while loading must not make the stored record differ from the one
    // written.
    EXPECT_TRUE(SameGoodyValues(*manager->GetGoodyRecord(0), r));
}

TEST_F(GoodyRecordTest, TheResourceListNamesTheSpriteAndTheInventoryImageOfAPlainGoody)
{
    GoodyPropertiesResource r = PlainRecord();
    // An existing sheet that the plain record does not otherwise use, so its entry in the list can
    // only come from the inventory image.
    r.inventoryImageID = kGlowSheet;
    r.glowImageID = kOverlaySheet; // its flag is off: not listed
    ASSERT_TRUE(LoadRecords({r}));
    // Puts the global list manager back when the test ends. Without it the global would go on
    // pointing at the local object below after that is gone.
    SavedGlobals listSaved(ResourceListManager::resourceListManager);
    ResourceListManager lists;
    ResourceListManager::resourceListManager = &lists;
    // The first argument is the level that the listed items must carry, the second the ID of the
    // goody record.
    manager->AddResourceListInfo(2, 1000);
    manager->AddResourceListInfo(2, 1077); // not held: nothing
    std::vector<uint32_t> listed;
    for (int i = 0; i < lists.Items().Count(); i++)
    {
        const ResourceListItem* item = lists.Items().GetItem(i);
        EXPECT_EQ(item->level, 2u);
        EXPECT_EQ(item->type, FourCharCode("SPRT"));
        listed.push_back(item->resourceID);
    }
    // The whole list is compared, so a missing image, an extra one, a duplicate or another order
    // fails. The sprite comes before the inventory image.
    EXPECT_EQ(listed, (std::vector<uint32_t>{kSpriteSheet, kGlowSheet}));
}

TEST_F(GoodyRecordTest, RecordsDifferingOnlyInWordsFilledAtLoadAreTheSame)
{
    const GoodyPropertiesResource stored = Distinct();
    ASSERT_TRUE(LoadRecords({stored}));
    // Starts from the record as held after loading, so that the changes below are the only
    // differences.
    GoodyPropertiesResource candidate = *manager->GetGoodyRecord(0);
    candidate.reserved[10] = 3;
    // The sound index, the image word and the trigger mode flag get values of their own here, and
    // the comparison has to pass over them.
    candidate.loopingSoundIndex = 12;
    candidate.glowImage = 0x55;
    candidate.powerChargeModeFlag = 1;
    // The message has 14 characters and ends at offset 14, so offsets 20 to 39 lie behind its
    // terminator. Comparing the whole buffer instead of the text would see a difference.
    std::memset(candidate.collectionMessage + 20, 'z', 20); // after the text's end
    // Kept in a variable because the pointer below leads into its text, which must live until both
    // resources have been created. Using the held record's own description leaves the contents as
    // the only thing to tell them apart.
    MString held = manager->GetResource(0)->GetResourceDescription();
    char* description = const_cast<char*>(held.Data());
    MResource same;
    // The ID is 1 while the held record has 1000, so a match has to come from the contents. The ID
    // reported back is that of the held record.
    ASSERT_TRUE(same.CreateResource(GoodyLayout::kType, 1, description, sizeof(candidate),
                                    reinterpret_cast<uint8_t*>(&candidate)));
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&same, &found));
    EXPECT_EQ(found, GoodyLayout::kFirstID);

    // Unlike the sound index above, this index counts, so changing it alone is enough to make the
    // record a new one.
    candidate.extraAircraftIndex = 4; // compared as stored
    MResource other;
    ASSERT_TRUE(other.CreateResource(GoodyLayout::kType, 2, description, sizeof(candidate),
                                     reinterpret_cast<uint8_t*>(&candidate)));
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&other, &found));
}

} // namespace
