// The 'TURR' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its references and weapon checks, and
// the editing members.
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "ResourceListManager.h"
#include "TurretFixture.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace turret_test;

using TurretRecordTest = TurretFixture;

// A record with a distinct value in every kind of field.
TurretPropertiesResource Distinct()
{
    // The starting record already sets the image, weapon, smoke and recoil fields, so just the
    // offsets, the aim mode and the turning acceleration change here. Each value must be one that
    // validation leaves alone, because the reader validates what it loads and the test then
    // compares the result with this record. The fractions are exact in binary (2.25, 9.75, 123.5),
    // so equality checks need no tolerance.
    TurretPropertiesResource r = TrackingRecord();
    r.gunPivotX = -1.5f, r.gunPivotY = 2.25f;
    r.muzzleX = 0.5f, r.muzzleY = 9.75f;
    r.baseX = 3.5f, r.baseY = -4.5f;
    r.gunImageX = -0.25f, r.gunImageY = 1.5f;
    r.aimMode = kTurretAimRandomSwing;
    r.turningAcceleration = 123.5f;
    return r;
}

// Five records go in under IDs 1000 to 1004, and the middle three each have one defect. Since the
// good ones stand first and last, the test also shows that reading goes on after a dropped record.
TEST_F(TurretRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const TurretPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // A fresh manager for each byte order keeps the first pass's records out of the second
        // pass's count and indices.
        ASSERT_TRUE(NewManager());
        // 1001 is one word short, 1002 has another kind's header, 1003 one word long.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        DropLastBytes(shortRecord, 4);
        TurretPropertiesResource otherKind = written;
        // The container entry is still typed as a turret, because Load adds everything under that
        // type. The header inside the record is then the sole reason to drop it.
        VersionedRecordHeader::Make(FourCharCode("TENT")).Write(otherKind.header, false);
        std::vector<uint8_t> longRecord = RecordBytes(written, order);
        longRecord.resize(longRecord.size() + 4);
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, RecordBytes(otherKind, order), longRecord,
                          RecordBytes(written, order)},
                         order))
            << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 2u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        // Indices are packed over the records that were kept, so index 1 is ID 1004. An index
        // cannot be worked out as the ID minus 1000.
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1004u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        EXPECT_TRUE(log.Contains("The version header information does not exist."));
        for (uint32_t index : {0u, 1u})
        {
            const TurretPropertiesResource* read = manager->GetTurretRecord(index);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(SameTurretValues(*read, written));
            EXPECT_EQ(read->gunPivotY, 2.25f);
            EXPECT_EQ(read->muzzleY, 9.75f);
            EXPECT_EQ(read->baseY, -4.5f);
            EXPECT_EQ(read->aimMode, static_cast<uint32_t>(kTurretAimRandomSwing));
            EXPECT_EQ(read->baseImage, 0u) << "the sprites are kept beside the record";
            EXPECT_NE(manager->GetTurretImages(index)->base, nullptr);
            EXPECT_NE(manager->GetTurretImages(index)->wreck, nullptr);
            EXPECT_EQ(read->weaponIndex, 0u) << "the fixture's weapon 1000 is its first";
            EXPECT_TRUE(manager->TurretHasWeapon(index));
        }
        // The next pass's Load replaces `opened`, and TearDown reaches just the container held
        // last, so each pass closes its own file.
        opened->File()->CloseResourceFile();
    }
}

TEST_F(TurretRecordTest, ValidationRules)
{
    using R = TurretPropertiesResource;
    // A NaN compares false with everything, so a plain "less than 0" test would let it through.
    // The turning speed case below covers this.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One rule: `change` spoils a sound record, validation runs on it, and `holds` then checks the
    // outcome.
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        bool reported = true; // validation says it changed the record
    };
    // An aim mode that is too high does not go to the nearest valid one: 9 becomes 4, although 5
    // is itself valid and stays. Too low a mode, 0, becomes 1.
    const Case cases[] = {
        {"aim mode 9 becomes 4", [](R& r) { r.aimMode = 9; }, [](const R& r) { return r.aimMode == 4; }},
        {"aim mode 0 becomes 1", [](R& r) { r.aimMode = 0; }, [](const R& r) { return r.aimMode == 1; }},
        {"aim mode 5 stays", [](R& r) { r.aimMode = 5; }, [](const R& r) { return r.aimMode == 5; }, false},
        {"flags above 1 become 1",
         [](R& r) { r.baseImageFlag = 7, r.weaponFlag = 2, r.smokeFlag = 3, r.recoilFlag = 9; },
         [](const R& r) { return r.baseImageFlag == 1 && r.weaponFlag == 1 && r.smokeFlag == 1 && r.recoilFlag == 1; }},
        {"a negative recoil distance becomes 0", [](R& r) { r.recoilDistance = -3; },
         [](const R& r) { return r.recoilDistance == 0; }},
        {"negative rates and speeds become 0, a value not a number too",
         [nan](R& r) { r.smokeRate = -1, r.turningSpeed = nan, r.turningAcceleration = -5, r.returnSpeed = -2; },
         [](const R& r) {
             return r.smokeRate == 0 && r.turningSpeed == 0 && r.turningAcceleration == 0 && r.returnSpeed == 0;
         }},
        {"negative offsets are kept", [](R& r) { r.baseX = -7, r.muzzleY = -2; },
         [](const R& r) { return r.baseX == -7 && r.muzzleY == -2; }, false},
        {"garbage in the reserved area is zeroed without a report",
         [](R& r) { std::memset(r.reserved, 0xAB, sizeof(r.reserved)); },
         [](const R& r) {
             for (uint32_t word : r.reserved)
                 if (word != 0)
                     return false;
             return true;
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from a new tracking record, which validation accepts as it is, so a
        // reported change can come from nothing but the case's own edit.
        R record = TrackingRecord();
        c.change(record);
        EXPECT_EQ(ValidateTurretRecord(&record), c.reported);
        EXPECT_TRUE(c.holds(record));
    }
    // The same rules run when the reader loads a record.
    R stored = TrackingRecord();
    stored.aimMode = 9, stored.recoilDistance = -1;
    std::memset(stored.reserved, 0x5A, sizeof(stored.reserved));
    // LoadRecords also requires that the count matches, so this shows that bad values are repaired
    // and the record kept, unlike a wrong size or header, which drops it.
    ASSERT_TRUE(LoadRecords({stored}));
    const R* read = manager->GetTurretRecord(0);
    EXPECT_EQ(read->aimMode, 4u);
    EXPECT_EQ(read->recoilDistance, 0.0f);
    EXPECT_EQ(read->reserved[0], 0u);
    EXPECT_EQ(read->reserved[TurretLayout::kReservedWords - 1], 0u);
}

TEST_F(TurretRecordTest, MissingReferencesAreReportedAndLeaveNoWeapon)
{
    TurretPropertiesResource noWeapon = TrackingRecord();
    noWeapon.weaponID = TurretLayout::kNone; // flag 1, no ID
    TurretPropertiesResource noExplosion = TrackingRecord();
    // The ID is looked up even though the flag is 0, which is why the log below must name
    // explosion 4321.
    noExplosion.deathExplosionID = 4321; // flag 0, and no such explosion
    // An unresolved reference does not drop its record: all three must load for this to pass.
    ASSERT_TRUE(LoadRecords({TrackingRecord(), noWeapon, noExplosion}));
    // A reference that names none is not looked up; a missing record is named.
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    EXPECT_TRUE(log.Contains("Could not get index for explosion ID 4321."));
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the turret."));
    EXPECT_TRUE(manager->TurretHasWeapon(0));
    EXPECT_EQ(manager->GetTurretRecord(1)->weaponIndex, TurretLayout::kNone);
    EXPECT_FALSE(manager->TurretHasWeapon(1));
    EXPECT_FALSE(manager->TurretHasWeapon(3)) << "no record at that index";

    // The odd starting value shows that the call writes the count. Two of the three records have a
    // weapon, so the check fails with 2, while all three have their images, so that one passes
    // with 3.
    uint32_t count = 99;
    EXPECT_FALSE(manager->StatusTurretsHaveWeapons(&count));
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(manager->StatusTurretsHaveImages(&count));
    EXPECT_EQ(count, 3u);
    // None of them has a death explosion flag, though the records are sound.
    EXPECT_FALSE(manager->StatusTurretsHaveDeathExplosions(&count));
    EXPECT_EQ(count, 0u);
    manager->DeleteResources(TurretLayout::kFirstID, TurretLayout::kLastID);
    EXPECT_TRUE(manager->StatusTurretsHaveDeathExplosions(&count)) << "an empty table passes";
    EXPECT_EQ(count, 0u);
}

TEST_F(TurretRecordTest, EditingMembers)
{
    ASSERT_TRUE(LoadRecords({TrackingRecord()}));
    // SetUp has already made this manager ready, so a second call must be refused.
    EXPECT_FALSE(manager->Initialize());
    EXPECT_TRUE(log.Contains("TurretManager object is already initialized."));

    // The new record takes the ID after the highest loaded one, 1000, and the call returns its
    // index, not its ID.
    const uint32_t index = manager->CreateNewDefaultTurret(MString("Default"));
    ASSERT_EQ(manager->GetResourceIDFromIndex(index), 1001u);
    const TurretPropertiesResource* made = manager->GetTurretRecord(index);
    EXPECT_EQ(made->aimMode, 1u);
    EXPECT_EQ(made->turningSpeed, 180.0f);
    EXPECT_EQ(made->recoilSpeed, 16.0f);
    EXPECT_EQ(made->smokeRate, 1.0f);
    EXPECT_EQ(made->weaponID, TurretLayout::kNone);
    EXPECT_TRUE(log.Contains("Number of turret resources now 2."));

    // An equal record under another ID is found; one differing in one value or the description is not.
    auto resource = [](const TurretPropertiesResource& r, const char* description) {
        // The ID 5000 matches no loaded record, so a match can come from nothing but the values
        // and the description. The returned pointer owns the resource, and each `get()` below
        // lends it for that one call.
        auto* made = new MResource();
        made->CreateResource(TurretLayout::kType, 5000, description, sizeof(r), &r);
        return std::unique_ptr<MResource>(made);
    };
    TurretPropertiesResource copy = *manager->GetTurretRecord(0);
    copy.weaponIndex = 77; // a word filled at load is not compared
    uint32_t found = 0;
    const MString description = manager->GetResource(0)->GetResourceDescription();
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(resource(copy, description.Data()).get(), &found));
    // The match is reported as a resource ID, not as index 0.
    EXPECT_EQ(found, 1000u);
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(resource(copy, "another name").get(), &found));
    copy.returnSpeed += 1;
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(resource(copy, description.Data()).get(), &found));
    TurretPropertiesResource negativeZero = *manager->GetTurretRecord(0);
    // Negative zero has a different sign bit, so comparing the records byte by byte would miss
    // this match.
    negativeZero.baseX = -0.0f; // equal to 0 as a number
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(resource(negativeZero, description.Data()).get(), &found));

    std::unique_ptr<MResource> adopted = resource(TrackingRecord(), "adopted");
    uint32_t newID = 0;
    // `release()` gives up ownership, so nothing here deletes the resource afterwards. It was
    // built with ID 5000 but gets the next one in the table, 1002, after 1000 and the default
    // turret's 1001.
    ASSERT_TRUE(manager->InitializeFromResource(adopted.release(), &newID));
    EXPECT_EQ(newID, 1002u);
}

TEST_F(TurretRecordTest, IDsAreTranslatedByTheirTypes)
{
    MResourceIDTranslator translator;
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SPRT"), kGunSheet, 25000));
    // Weapon and smoke particle share the number 1000, so the type alone decides that one becomes
    // 1100 and the other 1200.
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("WEAP"), kWeapon, 1100));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("PART"), kSmoke, 1200));
    // The same number under another type: the explosion ID (none) is not touched by it.
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("EXPL"), kWeapon, 1300));
    TurretPropertiesResource r = TrackingRecord();
    auto* resource = new MResource();
    ASSERT_TRUE(resource->CreateResource(TurretLayout::kType, 1000, "kind", sizeof(r), &r));
    std::unique_ptr<MResource> owned(resource);
    // No turret is loaded in this test: the translation works on the resource passed in, not on
    // the manager's table.
    manager->TranslateResourceIDs(resource);
    // The IDs are rewritten inside the resource's own data, so the results are read from there and
    // not from `r`.
    const auto* translated = reinterpret_cast<const TurretPropertiesResource*>(resource->GetResourceDataPointer());
    EXPECT_EQ(translated->gunImageID, 25000u);
    // Sheet 23200 has no entry in the translator, so its ID stays as it was, while the gun's 23201
    // becomes 25000.
    EXPECT_EQ(translated->baseImageID, kBaseSheet);
    EXPECT_EQ(translated->weaponID, 1100u);
    EXPECT_EQ(translated->smokeParticleID, 1200u);
    EXPECT_EQ(translated->deathExplosionID, TurretLayout::kNone);
}

} // namespace
