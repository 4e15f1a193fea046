// Emitter and weapon records read from containers of either byte order: the
// records the reader drops, the references (every slot looked up, used or
// not), the validation rules, the kind and status tests and the editor's
// duplicate test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "WeaponFixture.h"

namespace {

// Builds the bytes of one stored record in the given byte order. The record is written into a
// full-size buffer first and only then cut or extended, so a short length can't make WriteRecord
// run past the end; a longer length pads with zero bytes. Manager can't be deduced, so callers
// name both template arguments.
template <typename Record, typename Manager>
std::vector<uint8_t> Stored(const Record& record, int byteOrder, size_t length = sizeof(Record))
{
    std::vector<uint8_t> bytes(sizeof(Record));
    Manager::WriteRecord(record, byteOrder, bytes.data());
    bytes.resize(length);
    return bytes;
}

// An emitter and a weapon with a distinct value in every field group.
EmitterPropertiesResource DistinctEmitter()
{
    return WeaponFixture::Gun(1000, [](EmitterPropertiesResource& r) {
        r.delayMin = 0.5f, r.delayMax = 1.25f, r.intervalMin = 0.1f, r.intervalMax = 0.2f;
        r.burstMin = 2, r.burstMax = 5, r.damage = 3.5f;
        r.hasMuzzleParticles = 1, r.muzzleParticleCount = 7;
        r.hasFireSound = 1, r.fireSoundID = WeaponFixture::kFireSound;
        r.particlesAlongShot = 1, r.particleSpeedMin = 10, r.particleSpeedMax = 90;
    });
}

WeaponPropertiesResource DistinctWeapon()
{
    return WeaponFixture::Mount(1000, [](WeaponPropertiesResource& r) {
        // Slot 5 is used on top of the slot 0 that Mount fills, leaving unused slots between them.
        // A reader that stopped at the first unused slot would miss this one.
        r.hasEmitter[5] = 1, r.emitterID[5] = 1000;
        r.mountX[5] = -12.5f, r.mountY[5] = 4.0f, r.mountAngle[5] = 45.0f;
        r.refireDelay = 0.2f, r.repeatDelay = 0.3f, r.chargeTime = 1.5f, r.maxChargePower = 4.0f;
    });
}

class WeaponRecordTest : public WeaponFixture
{
protected:
    // Loads both record types from one container, emitters first, because the weapons' emitter IDs
    // are turned into indices of emitters already loaded. Records that are dropped don't make it
    // return false; a container that can't be opened or a reader that fails does.
    bool Read(const ContainerBuilder& builder)
    {
        container = std::make_unique<OpenedContainer>();
        if (!container->Open(builder, "Weapons.orvx"))
            return false;
        const bool read = emitters->ReadEmitterResources(container->File(), nullptr) &&
                          weapons->ReadWeaponResources(container->File(), nullptr);
        // The byte order is static state shared by all files, so it goes back to the host's before
        // anything else reads.
        MFile::currentEndianness = MFile::hostEndianness;
        return read;
    }
    template <typename Manager>
    static uint32_t IndexOf(const Manager& manager, uint32_t id)
    {
        uint32_t index = 0;
        // 99999999 stands for "not found"; no record in these tests has that ID.
        return manager.GetResourceIndex(id, &index) ? index : 99999999;
    }

    std::unique_ptr<OpenedContainer> container;
};

TEST_F(WeaponRecordTest, RecordsLoadAlikeFromEitherByteOrderAndBadOnesAreDropped)
{
    using E = EmitterPropertiesResource;
    using W = WeaponPropertiesResource;
    // The emitter's projectile has to be loaded before the containers are read, or projectileIndex
    // could not resolve to 0 below.
    ASSERT_TRUE(AddTo(*projectiles, 1000, Shot()));
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each byte order starts with new managers, so the counts and indices checked below come
        // from this pass alone. LendTables runs once both have been replaced, and before the
        // weapons are initialized.
        emitters = std::make_unique<EmitterManager>();
        emitters->tables = &tables;
        ASSERT_TRUE(emitters->Initialize());
        weapons = std::make_unique<WeaponManager>();
        LendTables();
        ASSERT_TRUE(weapons->Initialize());
        W noTerminator = DistinctWeapon();
        // Only this header word is spoiled. The rest of the record is good, so nothing else can
        // explain its being dropped.
        noTerminator.header[7] = FourCharCode("-- -");
        W older = DistinctWeapon();
        // A header made with the upgrade threshold as its version: the record must still load,
        // with the same values as the current one.
        const VersionedRecordHeader header = VersionedRecordHeader::Make(W::kType, W::kUpgradeThreshold);
        std::memcpy(older.header, &header, sizeof(header));
        ContainerBuilder builder(order);
        builder.Add(E::kType, 1000, Stored<E, EmitterManager>(DistinctEmitter(), order), "emitter")
            .Add(E::kType, 1001, Stored<E, EmitterManager>(DistinctEmitter(), order, 132), "short emitter")
            .Add(W::kType, 1000, Stored<W, WeaponManager>(DistinctWeapon(), order), "weapon")
            .Add(W::kType, 1001, Stored<W, WeaponManager>(noTerminator, order), "no terminator")
            .Add(W::kType, 1002, Stored<W, WeaponManager>(DistinctWeapon(), order, 268), "long weapon")
            .Add(W::kType, 1003, Stored<W, WeaponManager>(older, order), "older weapon")
            .Add(W::kType, 1501, Stored<W, WeaponManager>(DistinctWeapon(), order), "beyond the range");
        LogCapture log;
        ASSERT_TRUE(Read(builder));

        ASSERT_EQ(emitters->ResourceCount(), 1u);
        const E* e = emitters->GetEmitter(0);
        ASSERT_NE(e, nullptr);
        const E expectedEmitter = DistinctEmitter();
        // One comparison covers the fields from delayMin up to, but not including,
        // muzzleParticleID. The indices that the reader resolves are checked by value below.
        EXPECT_EQ(std::memcmp(&e->delayMin, &expectedEmitter.delayMin, offsetof(E, muzzleParticleID) - offsetof(E, delayMin)), 0);
        EXPECT_EQ(e->particleSpeedMax, 90.0f);
        EXPECT_EQ(e->projectileIndex, 0u);
        EXPECT_EQ(e->fireSoundIndex, kFireSoundIndex);
        // Muzzle particles are switched on in this record but no particle is named, so the index
        // stays none.
        EXPECT_EQ(e->muzzleParticleIndex, E::kNone);
        EXPECT_FALSE(log.Contains("Could not get index for particle ID 99999999.")) << "none is not looked up";

        // Of the five weapons, 1000 and 1003 stay; 1001 goes for its terminator, 1002 for its
        // length and 1501 for its ID.
        EXPECT_EQ(weapons->ResourceCount(), 2u);
        for (uint32_t id : {1000u, 1003u})
        {
            const W* w = weapons->GetWeapon(IndexOf(*weapons, id));
            ASSERT_NE(w, nullptr) << id;
            const W expected = DistinctWeapon();
            // Three times the size of mountX takes in mountY and mountAngle too, which relies on
            // the three arrays lying back to back in the record.
            EXPECT_EQ(std::memcmp(w->mountX, expected.mountX, sizeof(w->mountX) * 3), 0);
            EXPECT_EQ(w->maxChargePower, 4.0f);
            EXPECT_EQ(w->emitterIndex[5], 0u);
            EXPECT_EQ(w->emitterIndex[1], W::kNone);
        }
        for (uint32_t dropped : {1001u, 1002u, 1501u})
            EXPECT_EQ(IndexOf(*weapons, dropped), 99999999u) << dropped;
        // Unused slots name none: they are not looked up, and the records are kept.
        EXPECT_FALSE(log.Contains("99999999")) << log.Content();
        EXPECT_TRUE(weapons->WeaponHasBullet(0));
        EXPECT_FALSE(weapons->WeaponHasBomb(0));
    }
}

TEST(WeaponRecordRules, ValidationRepairsWhatCannotBeUsed)
{
    WeaponPropertiesResource w;
    WeaponManager::FillDefaultRecord(&w);
    EXPECT_FALSE(WeaponManager::ValidateRecord(&w)) << "the defaults are valid";
    const struct
    {
        // Angles wrap by whole turns: 725 - 720 = 5 and -90 + 360 = 270. A stored 360 stays 360
        // instead of becoming 0, so both ends of the range are kept.
        float stored, kept;
    } angles[] = {{725, 5}, {-90, 270}, {360, 360}, {0, 0}, {-720, 0}};
    for (uint32_t i = 0; i < std::size(angles); i++)
        w.mountAngle[i] = angles[i].stored;
    w.hasEmitter[7] = 5;
    // Three of these lie below their minimum and are raised to it: 0 and 0.05 to 0.1, and 0.5 to
    // 1. A refire delay of 0 is allowed and stays.
    w.repeatDelay = 0, w.chargeTime = 0.05f, w.refireDelay = 0, w.maxChargePower = 0.5f;
    EXPECT_TRUE(WeaponManager::ValidateRecord(&w));
    for (uint32_t i = 0; i < std::size(angles); i++)
        EXPECT_EQ(w.mountAngle[i], angles[i].kept) << angles[i].stored;
    EXPECT_EQ(w.hasEmitter[7], 1u);
    EXPECT_EQ(w.repeatDelay, 0.1f);
    EXPECT_EQ(w.chargeTime, 0.1f);
    EXPECT_EQ(w.refireDelay, 0.0f);
    EXPECT_EQ(w.maxChargePower, 1.0f);
    // A fresh record, because the repairs above already made the result true. Here the wrapped
    // angle is the only difference from the defaults.
    WeaponPropertiesResource wrapped;
    WeaponManager::FillDefaultRecord(&wrapped);
    wrapped.mountAngle[0] = 725;
    EXPECT_FALSE(WeaponManager::ValidateRecord(&wrapped)) << "wrapping an angle is no change";

    const struct
    {
        // Zero and negative damage become 1, while 0.5 is kept: the rule replaces values that are
        // not positive and is no lower limit of 1.
        float damage, kept;
    } damages[] = {{0, 1}, {-3, 1}, {0.5f, 0.5f}};
    for (const auto& d : damages)
    {
        EmitterPropertiesResource e;
        EmitterManager::FillDefaultRecord(&e);
        e.damage = d.damage;
        // Each pair is stored the wrong way round and must come back swapped, not clamped: 5 and 2
        // become 2 and 5. These repairs also make ValidateRecord return true in the 0.5 damage
        // case.
        e.delayMin = 5, e.delayMax = 2, e.burstMin = 4, e.burstMax = 2;
        e.particleSpeedMin = 80, e.particleSpeedMax = 20, e.particlesAlongShot = 3;
        EXPECT_TRUE(EmitterManager::ValidateRecord(&e));
        EXPECT_EQ(e.damage, d.kept);
        EXPECT_EQ(e.delayMin, 2.0f);
        EXPECT_EQ(e.delayMax, 5.0f);
        EXPECT_EQ(e.burstMin, 2u);
        EXPECT_EQ(e.burstMax, 4u);
        EXPECT_EQ(e.particleSpeedMin, 20.0f);
        EXPECT_EQ(e.particlesAlongShot, 1u);
    }
}

TEST_F(WeaponRecordTest, KindStatusAndDuplicateTestsLookThroughUsedSlots)
{
    ASSERT_TRUE(AddTo(*projectiles, 1000, Shot([](ProjectilePropertiesResource& r) {
        r.projectileType = ProjectilePropertiesResource::kBomb;
    })));
    ASSERT_TRUE(AddTo(*emitters, 1000, Gun(1000)));
    // 1000: the bomb emitter in an unused slot; 1001: a used slot naming an emitter not loaded.
    ASSERT_TRUE(AddTo(*weapons, 1000, Mount(1000, [](WeaponPropertiesResource& r) { r.hasEmitter[0] = 0; })));
    ASSERT_TRUE(AddTo(*weapons, 1001, Mount(1400)));
    ASSERT_TRUE(AddTo(*weapons, 1002, Mount(1000)));
    Resolve();
    // Indices follow the order of adding: 0 has the bomb only in an unused slot, 1 uses a slot
    // whose emitter is absent, and 2 reaches the bomb through a used slot.
    EXPECT_FALSE(weapons->WeaponHasBomb(0));
    EXPECT_FALSE(weapons->WeaponHasProjectile(1));
    EXPECT_TRUE(weapons->WeaponHasBomb(2));
    EXPECT_TRUE(emitters->EmitterIsBomb(0));
    // Only one emitter is loaded, so index 3 is out of range and must answer false.
    EXPECT_FALSE(emitters->EmitterIsBomb(3));
    // Starts at a value no check expects, so the calls have to write the count themselves.
    uint32_t count = 99;
    EXPECT_FALSE(weapons->StatusWeaponsHaveEmitters(&count));
    // The count is of the records that pass, here 1002 alone; the result is true only if none
    // fails.
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(emitters->StatusEmittersHaveProjectiles(&count));
    EXPECT_EQ(count, 1u);
    EmitterManager empty;
    // With no records nothing can fail, so the result is true, and the count is still written, as
    // 0.
    EXPECT_TRUE(empty.StatusEmittersHaveDamage(&count));
    EXPECT_EQ(count, 0u);

    // Duplicates: the fire sound's index takes no part, the muzzle particle's does.
    EmitterPropertiesResource same = *emitters->GetEmitter(0);
    same.fireSoundIndex = 7;
    MResource candidate;
    ASSERT_TRUE(candidate.CreateResource(EmitterPropertiesResource::kType, 1234, "test kind", sizeof(same), &same));
    uint32_t found = 0;
    EXPECT_TRUE(emitters->DoesResourceAlreadyExist(&candidate, &found));
    // The ID reported is that of the record already loaded, 1000, not the candidate's 1234.
    EXPECT_EQ(found, 1000u);
    // The changed sound index is still in place, but the check above showed that it doesn't count,
    // so this field alone turns the answer.
    same.muzzleParticleIndex = 7;
    MResource other;
    ASSERT_TRUE(other.CreateResource(EmitterPropertiesResource::kType, 1235, "test kind", sizeof(same), &same));
    EXPECT_FALSE(emitters->DoesResourceAlreadyExist(&other, nullptr));

    // A new default weapon takes the next free ID.
    EXPECT_EQ(weapons->GetResourceIDFromIndex(weapons->CreateNewDefaultWeapon(MString("new"))), 1003u);
}

} // namespace
