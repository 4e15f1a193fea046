// The editing operations of the player aircraft manager: new default
// records, the duplicate test's rules, renumbering and the nine
// consistency checks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "MResourceIDTranslator.h"
#include "PlayerAircraftFixture.h"

namespace {

using namespace player_test;
using namespace PlayerAircraftLayout;
using Record = PlayerAircraftPropertiesResource;

// Two ways to build a resource from a plain record: Take hands it to the manager, so the record
// becomes part of the set under test, while Candidate leaves it outside, for calls that compare or
// change a single resource.
class PlayerAircraftEditingTest : public PlayerAircraftFixture
{
protected:
    // Takes a copy of `record` into the manager under the next free ID; that ID.
    uint32_t Take(const Record& record, const char* description = "Aircraft")
    {
        auto resource = std::make_unique<MResource>();
        uint32_t id = 0;
        // The ID 1 given here is not the one returned; callers get the ID written by
        // InitializeFromResource. A failure in either step returns 0, which is why the tests
        // assert that the result is not 0, and the unique_ptr then still frees the resource.
        if (!resource->CreateResource(kType, 1, description, sizeof(record), &record) ||
            !manager->InitializeFromResource(resource.get(), &id))
            return 0;
        // From here the manager holds the resource. Without the release, the unique_ptr would
        // delete it on return, leaving the manager with a dangling pointer.
        resource.release();
        return id;
    }
    // The caller owns the result. Its ID of 5000 differs from the one Take returns for a held
    // record, so a match found with it cannot rest on equal IDs.
    static std::unique_ptr<MResource> Candidate(const Record& record, const char* description = "Aircraft")
    {
        auto resource = std::make_unique<MResource>();
        resource->CreateResource(kType, 5000, description, sizeof(record), &record);
        return resource;
    }
};

TEST_F(PlayerAircraftEditingTest, NewDefaultRecordsTakeTheNextFreeIDs)
{
    // The return value is the index of the new record, not its ID: the second call returns 1, and
    // index 1 has ID 1001.
    EXPECT_EQ(manager->CreateNewDefaultPlayerAircraft(MString("First")), 0u);
    EXPECT_EQ(manager->CreateNewDefaultPlayerAircraft(MString("Second")), 1u);
    EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1001u);
    const Record& made = *manager->GetAircraftRecord(1);
    // Entries well past the first are read to show that the defaults reach beyond the start of
    // each array.
    EXPECT_EQ(made.collisionCircleRadius[31], 16.0f);
    EXPECT_EQ(made.primary.weaponID[7], kNone);
    EXPECT_EQ(manager->GetResource(1)->GetResourceDescription(), "Second");
}

TEST_F(PlayerAircraftEditingTest, TheDuplicateTestComparesStoredValuesButNotWhatLoadingFillsIn)
{
    Record held = AgileRecord();
    held.primary.enabled = 1;
    // With two levels, weapon IDs 1000 and 1001 count and 1002 does not. The cases below use this
    // edge: changing entry 2 still matches, changing entry 1 does not.
    held.primary.levelCount = 2;
    held.primary.weaponID[0] = 1000, held.primary.weaponID[1] = 1001, held.primary.weaponID[2] = 1002;
    held.chargeParticleIndex = 3;
    const uint32_t heldID = Take(held);
    ASSERT_NE(heldID, 0u);

    // Each change is applied to a fresh copy of the held record, so a case differs from it in one
    // place only and a wrong result points at that field.
    struct Case
    {
        const char* what;
        std::function<void(Record&)> change;
        bool same;
    } const cases[] = {
        {"the same record", [](Record&) {}, true},
        {"an index word", [](Record& r) { r.impactExplosionIndex = 7; }, true},
        {"an image slot", [](Record& r) { r.normalImageSlot = 12; }, true},
        {"a weapon index", [](Record& r) { r.primary.weaponIndex[0] = 4; }, true},
        {"a weapon past the level count", [](Record& r) { r.primary.weaponID[2] = 2000; }, true},
        {"a circle past the circle count", [](Record& r) { r.collisionCircleRadius[5] = 2; }, true},
        {"the reserved tail", [](Record& r) { r.reserved[10] = 1; }, true},
        {"bytes after a name's end", [](Record& r) { r.name1[100] = 'x'; }, true},
        {"a weapon within the level count", [](Record& r) { r.primary.weaponID[1] = 2000; }, false},
        {"the charge particle index", [](Record& r) { r.chargeParticleIndex = 4; }, false},
        {"a name", [](Record& r) { std::snprintf(r.name1, sizeof(r.name1), "Kite"); }, false},
        {"a sound ID", [](Record& r) { r.bingoFuelSpeech.id = 1; }, false},
        {"a float value", [](Record& r) { r.cruiseSpeed = 101; }, false},
        {"a circle within the count", [](Record& r) { r.collisionCircleRadius[0] = 9; }, false},
        {"the reserved words after the images", [](Record& r) { r.imageReserved[3] = 1; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Record candidate = held;
        c.change(candidate);
        uint32_t found = 0;
        // The temporary from Candidate lives until the end of this full expression, so the raw
        // pointer stays valid during the call.
        EXPECT_EQ(manager->DoesResourceAlreadyExist(Candidate(candidate).get(), &found), c.same);
        // The found ID is checked only on a match; its value without one is left open.
        if (c.same)
        {
            EXPECT_EQ(found, heldID);
        }
    }
    // The record is identical here, so the description alone makes it a different resource. The
    // call also shows that the ID output may be null.
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(Candidate(held, "Other name").get(), nullptr));
}

TEST_F(PlayerAircraftEditingTest, RenumberingReachesEveryKindOfReferenceAndOnlyTheCountedWeaponLevels)
{
    // The global is about to point at a local translator that dies with this test, so the old
    // pointer has to be kept and put back.
    SavedGlobals translatorSaved(MResourceIDTranslator::resourceIDTranslator);
    MResourceIDTranslator translator;
    MResourceIDTranslator::resourceIDTranslator = &translator;
    // Every type maps 7 to 8, so a reference that was reached reads 8 afterwards and one that was
    // skipped still reads 7.
    for (uint32_t type : {FourCharCode("SPRT"), FourCharCode("WEAP"), FourCharCode("EXPL"), FourCharCode("PART"),
                          FourCharCode("SCAT")})
        ASSERT_TRUE(translator.AddNewTranslation(type, 7, 8));
    Record r;
    MakeDefaultPlayerAircraftRecord(&r);
    r.normalImageID = r.chargeImageID = 7;
    // Both entries start at 7 but only one level counts, so entry 0 becomes 8 and entry 1 keeps 7.
    r.secondary.levelCount = 1;
    r.secondary.weaponID[0] = r.secondary.weaponID[1] = 7;
    r.deathExplosionID = 7;
    r.chargeParticle2ID = r.ejectParticleID = 7;
    r.soundID[4] = r.aerobrakeSound.id = r.bingoFuelSpeech.id = 7;
    r.deathExplosionIndex = 7; // an index: never renumbered
    auto resource = Candidate(r);
    manager->TranslateResourceIDs(resource.get());
    // The result is read from the resource's data, not from r. The reference points into that
    // data, so the resource must outlive the checks below.
    const Record& t = *reinterpret_cast<const Record*>(resource->GetResourceDataPointer());
    EXPECT_EQ(t.normalImageID, 8u);
    EXPECT_EQ(t.chargeImageID, 8u);
    EXPECT_EQ(t.secondary.weaponID[0], 8u);
    EXPECT_EQ(t.secondary.weaponID[1], 7u); // past the stored level count
    EXPECT_EQ(t.deathExplosionID, 8u);
    EXPECT_EQ(t.deathExplosionIndex, 7u);
    EXPECT_EQ(t.chargeParticle2ID, 8u);
    EXPECT_EQ(t.ejectParticleID, 8u);
    EXPECT_EQ(t.soundID[4], 8u);
    EXPECT_EQ(t.aerobrakeSound.id, 8u);
    EXPECT_EQ(t.bingoFuelSpeech.id, 8u);
}

TEST_F(PlayerAircraftEditingTest, TheConsistencyChecksCountTheRecordsThatPass)
{
    // The two records differ so that each condition is tested alone. For explosions, the armed
    // record passes impact with the flag set and index 0, a valid index; the bare one has index 0
    // but no flag, and death has the flag but no index.
    Record armed = AgileRecord();
    armed.primary.enabled = 1, armed.primary.levelCount = 2;
    armed.tertiary.enabled = 1, armed.tertiary.levelCount = 1;
    armed.impactExplosionEnabled = 1, armed.impactExplosionIndex = 0;
    armed.deathExplosionEnabled = 1, armed.deathExplosionIndex = kNone; // not resolved
    Record bare = AgileRecord();
    bare.primary.enabled = 1, bare.primary.levelCount = 0; // enabled, but no level
    bare.collisionCircleRadius[0] = 0;
    bare.impactExplosionEnabled = 0, bare.impactExplosionIndex = 0;
    ASSERT_NE(Take(armed), 0u);
    ASSERT_NE(Take(bare), 0u);

    using Check = bool (PlayerAircraftManager::*)(uint32_t*) const;
    // Holding the checks as member pointers lets the same table run twice, first on two records
    // and then on none.
    struct Case
    {
        const char* what;
        Check check;
        uint32_t passing;
    } const cases[] = {
        {"primary", &PlayerAircraftManager::StatusAircraftHavePrimaryWeapons, 1},
        {"secondary", &PlayerAircraftManager::StatusAircraftHaveSecondaryWeapons, 0},
        {"tertiary", &PlayerAircraftManager::StatusAircraftHaveTertiaryWeapons, 1},
        {"impact", &PlayerAircraftManager::StatusAircraftHaveImpactExplosions, 1},
        {"death", &PlayerAircraftManager::StatusAircraftHaveDeathExplosions, 0},
        {"circles", &PlayerAircraftManager::StatusAircraftHaveCollisionCircles, 1},
        // No weapon records are loaded: no weapon shoots or bombs, and no images were looked up.
        {"shooting", &PlayerAircraftManager::StatusAircraftHaveShootingWeapons, 0},
        {"bombing", &PlayerAircraftManager::StatusAircraftHaveBombingWeapons, 0},
        {"normal images", &PlayerAircraftManager::StatusAircraftHaveNormalImages, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starting at 99 proves that the check writes the count itself, even when the answer is 0.
        uint32_t count = 99;
        // A check returns true only if both records pass. No row expects 2, so every result in
        // this loop is false, and the loop after the deletion covers true.
        EXPECT_EQ((manager.get()->*c.check)(&count), c.passing == 2);
        EXPECT_EQ(count, c.passing);
    }
    // With no records nothing can fail, so each check returns true with a count of 0. A true
    // result therefore does not mean that some record passed.
    manager->DeleteResources(kFirstID, kLastID);
    for (const Case& c : cases)
    {
        uint32_t count = 99;
        EXPECT_TRUE((manager.get()->*c.check)(&count)) << c.what << " on no records";
        EXPECT_EQ(count, 0u);
    }
}

TEST_F(PlayerAircraftEditingTest, ALoadedImageCountsForTheNormalImageCheck)
{
    Record noImage = AgileRecord();
    noImage.normalImageID = 29999;
    // The records go through Load rather than Take, since records added by Take have no images
    // looked up and count 0 in the test above. Here one image of two is found, so the count is 1
    // and the check returns false.
    ASSERT_TRUE(Load({RecordBytes(AgileRecord(), ResourceLayout::kBigEndian),
                      RecordBytes(noImage, ResourceLayout::kBigEndian)},
                     ResourceLayout::kBigEndian));
    uint32_t count = 0;
    EXPECT_FALSE(manager->StatusAircraftHaveNormalImages(&count));
    EXPECT_EQ(count, 1u);
}

} // namespace
