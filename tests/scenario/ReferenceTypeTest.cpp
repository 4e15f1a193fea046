// A reference is renumbered as the type of the table its manager holds: the
// walk's entries take the type from the manager, whichever entry names the
// reference, and only a stand-in with no type of its own may name one.
#include <gtest/gtest.h>

#include <cstdint>

#include "MResourceIDTranslator.h"
#include "PlatformFolders.h"
#include "ReferenceWalk.h"

namespace {

using properties_references::kNone;

// A referenced table of one type. Renumbering looks nothing up, so it holds
// nothing.
template <uint32_t Type>
struct TypedRecords
{
    static constexpr uint32_t kType = Type;
    bool GetResourceIndex(uint32_t, uint32_t*) const { return false; }
    void AddResourceListInfo(uint32_t, uint32_t) const {}
};
using Turrets = TypedRecords<FourCharCode("TURR")>;
using Weapons = TypedRecords<FourCharCode("WEAP")>;

// A stand-in without a type.
struct UntypedRecords
{
    bool GetResourceIndex(uint32_t, uint32_t*) const { return false; }
};

template <typename Manager>
concept NamesAType = requires(ReferenceWalk walk, Manager* manager, uint32_t id, uint32_t index, uint32_t (&ids)[2],
                              uint32_t (&indexes)[2], uint32_t count) {
    walk(manager, "TURR", id, index, true, "");
    walk.Run(manager, "TURR", ids, indexes, family_references::kUnlisted, "");
    walk.CountedRun(manager, "TURR", ids, indexes, count, family_references::kUnlisted, "");
    walk.LeadingRun(manager, "TURR", ids, indexes, count, family_references::kUnlisted, "");
};
template <typename Manager>
concept TakesItsOwnType = requires(ReferenceWalk walk, Manager* manager, uint32_t id, uint32_t index) {
    walk(manager, id, index, true, "");
};

// A manager with a type of its own cannot be handed another one; a stand-in
// without one has to name it.
static_assert(!NamesAType<Turrets>);
static_assert(!NamesAType<const Turrets>);
static_assert(NamesAType<UntypedRecords>);
static_assert(TakesItsOwnType<const Turrets>);
static_assert(!TakesItsOwnType<UntypedRecords>);

struct Slot
{
    uint32_t id = kNone, index = 0, flag = 1;
};

// A record naming turrets and weapons through every kind of entry.
struct Record
{
    uint32_t turretID = kNone, turretIndex = 0;
    Slot weapon;
    Slot spareWeapon;
    uint32_t weaponIDs[2] = {kNone, kNone}, weaponIndexes[2] = {};
    uint32_t numberedIDs[2] = {kNone, kNone}, numberedIndexes[2] = {};
    uint32_t turretIDs[2] = {kNone, kNone}, turretIndexes[2] = {}, turretCount = 0;
    uint32_t leadingIDs[3] = {kNone, kNone, kNone}, leadingIndexes[3] = {}, leadingCount = 0;
};

void Describe(ReferenceWalk& walk, Record& r, const Turrets* turrets, const Weapons* weapons)
{
    using namespace family_references;
    walk(turrets, r.turretID, r.turretIndex, true, "");
    walk(weapons, r.weapon, true, "");
    walk(weapons, r.spareWeapon, "");
    walk.Run(weapons, r.weaponIDs, r.weaponIndexes, kUnlisted, "");
    walk.NumberedRun(turrets, r.numberedIDs, r.numberedIndexes, kUnlisted, "");
    walk.CountedRun(turrets, r.turretIDs, r.turretIndexes, r.turretCount, kUnlisted, "");
    walk.LeadingRun(weapons, r.leadingIDs, r.leadingIndexes, r.leadingCount, kUnlisted, "");
}

TEST(ReferenceTypeTest, EveryEntryRenumbersAsItsManagersType)
{
    // The same old ID has a new number in each type, so a reference
    // renumbered as the other type, or not at all, shows.
    constexpr uint32_t kOld = 1000, kAsTurret = 1100, kAsWeapon = 1200;
    MResourceIDTranslator translator;
    ASSERT_TRUE(translator.AddNewTranslation(Turrets::kType, kOld, kAsTurret));
    ASSERT_TRUE(translator.AddNewTranslation(Weapons::kType, kOld, kAsWeapon));
    Record r;
    r.turretID = r.weapon.id = r.spareWeapon.id = kOld;
    r.weaponIDs[1] = r.numberedIDs[0] = r.turretIDs[1] = kOld;
    r.leadingIDs[0] = r.leadingIDs[1] = r.leadingIDs[2] = kOld;
    r.leadingCount = 2;
    const Turrets turrets;
    const Weapons weapons;
    ReferenceWalk walk = ReferenceWalk::Renumbering(translator);
    Describe(walk, r, &turrets, &weapons);

    EXPECT_EQ(r.turretID, kAsTurret);
    EXPECT_EQ(r.weapon.id, kAsWeapon);
    EXPECT_EQ(r.spareWeapon.id, kAsWeapon);
    EXPECT_EQ(r.weaponIDs[0], kNone);
    EXPECT_EQ(r.weaponIDs[1], kAsWeapon);
    EXPECT_EQ(r.numberedIDs[0], kAsTurret);
    EXPECT_EQ(r.turretIDs[1], kAsTurret);
    EXPECT_EQ(r.leadingIDs[0], kAsWeapon);
    EXPECT_EQ(r.leadingIDs[1], kAsWeapon);
    EXPECT_EQ(r.leadingIDs[2], kOld) << "past the count: left as stored";
}

} // namespace
