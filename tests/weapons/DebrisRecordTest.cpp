// Debris and explosion records read from containers of either byte order,
// the debris validation rules, the references they resolve and the explosion
// entry flags worked out again at load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "ExplosionFixture.h"
#include "LogCapture.h"
#include "OpenedContainer.h"

namespace {

using Debr = DebrisPropertiesResource;
using Expl = ExplosionPropertiesResource;

// The record is always written at its full size first, because WriteRecord gets no length. Only
// then is the result cut, or padded with zero bytes, to `length`, which is how the tests make
// records of a wrong size.
template <class Record, class Manager>
std::vector<uint8_t> Stored(const Record& record, int byteOrder, size_t length = sizeof(Record))
{
    std::vector<uint8_t> bytes(sizeof(Record));
    Manager::WriteRecord(record, byteOrder, bytes.data());
    bytes.resize(length);
    return bytes;
}

class DebrisRecordTest : public ExplosionFixture
{
protected:
    // Reads the builder's debris and explosion records into the test's managers.
    void Read(const ContainerBuilder& builder)
    {
        // The opened container is kept in a member, so it outlives this call, and the next Read
        // replaces it.
        records = std::make_unique<OpenedContainer>();
        ASSERT_TRUE(records->Open(builder, "Effects.orvx"));
        // Explosions refer to debris by ID, and whether such an entry is on depends on finding
        // that ID. The debris must therefore be loaded before the explosions.
        debris->ReadDebrisResources(records->File(), nullptr);
        explosions->ReadExplosionResources(records->File(), nullptr);
        // The current byte order is shared by the whole program, so it is set back to the host's
        // after reading a container that may have used the other one.
        MFile::currentEndianness = MFile::hostEndianness;
    }
    // Finds a record by its ID and gives nullptr when there is none. The two managers name their
    // accessors differently, so the branch is chosen at compile time; the branch not taken is
    // discarded, and the return type follows from the one that remains.
    template <class Manager>
    auto* At(Manager& manager, uint32_t id)
    {
        uint32_t index = 0;
        if constexpr (std::is_same_v<Manager, DebrisManager>)
            return manager.GetResourceIndex(id, &index) ? manager.GetDebris(index) : nullptr;
        else
            return manager.GetResourceIndex(id, &index) ? manager.GetExplosion(index) : nullptr;
    }

    std::unique_ptr<OpenedContainer> records;
};

// One debris record and one explosion record are stored in each byte order and read by fresh
// managers. The expected values are the same for both passes, so a field left out of the swap
// shows up in one of them.
TEST_F(DebrisRecordTest, RecordsLoadAlikeFromEitherByteOrderWithExplosionFlagsWorkedOutAgain)
{
    AddParticle(1000, ParticleKind());
    const Debr piece = DebrisKind([](Debr& r) {
        r.speedMin = 120, r.speedMax = 180, r.elevationMin = 20, r.elevationMax = 60, r.lifetime = 3;
        r.fadeTime = 0.75f, r.gravity = 250, r.spins = 1, r.spinRateMin = 90, r.spinRateMax = 270;
        r.primaryParticleUsed = 1, r.primaryParticleID = 1000, r.primaryParticleCount = 6;
        r.flightParticleUsed = 1, r.flightParticleID = 1000, r.flightParticleRate = 12.5f;
        r.glowUsed = 1, r.glowImageID = kGlowSheet, r.glowRed = 0.5f;
        // Four different bytes make a missed swap visible: read in the wrong order, this word
        // would be 0x04030201.
        r.spreadStart = 30, r.spreadEnd = 150, r.reserved[6] = 0x01020304;
        r.image = 0xAABBCCDD;  // a stored image word is kept as stored, never read
    });
    // The stored flags are set against the expected outcome on purpose. An entry is on only when
    // its ID is found and its count is usable, so a loader that merely copied the flags would fail
    // on the particle entries, and a stored 7 must become 1.
    const Expl blast = ExplosionKind([](Expl& r) {
        r.particleID[0] = 1000, r.particleCount[0] = 9, r.particleUsed[0] = 0;     // on: found and counted
        r.particleID[1] = 1000, r.particleCount[1] = 0, r.particleUsed[1] = 1;     // off: no count
        r.particleID[2] = 4242, r.particleCount[2] = 3, r.particleUsed[2] = 1;     // off: not found
        r.debrisID[0] = 1000, r.debrisCount[0] = 3, r.debrisUsed[0] = 7;           // on
        r.debrisID[1] = 1000, r.debrisCount[1] = 0x80000000u, r.debrisUsed[1] = 1;  // off: no meaning as a count
        r.soundID = kSoundCategory;
        r.spare = 0x11223344;
    });
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each pass needs empty managers, since records from the first order would otherwise be
        // counted in the second. Assigning destroys the old manager, so the pointer in the shared
        // tables must be set to the new one before anything looks records up through it.
        debris = std::make_unique<DebrisManager>();
        debris->tables = &tables;
        ASSERT_TRUE(debris->Initialize());
        tables.records.debris = debris.get();
        explosions = std::make_unique<ExplosionManager>();
        tables.records.explosions = explosions.get();
        explosions->tables = &tables;
        ASSERT_TRUE(explosions->Initialize(&complexity));
        ContainerBuilder builder(order);
        // Each type gets one record of the right size under ID 1000 and one of a wrong size under
        // 1001. The wrong sizes must be left out, which is why each manager is expected to hold
        // exactly one record.
        builder.Add(Debr::kType, 1000, Stored<Debr, DebrisManager>(piece, order), "piece")
            .Add(Debr::kType, 1001, Stored<Debr, DebrisManager>(piece, order, 240), "too short")
            .Add(Expl::kType, 1000, Stored<Expl, ExplosionManager>(blast, order), "blast")
            .Add(Expl::kType, 1001, Stored<Expl, ExplosionManager>(blast, order, 400), "too long");
        Read(builder);

        ASSERT_EQ(debris->ResourceCount(), 1u);
        const Debr* loaded = At(*debris, 1000);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->speedMax, 180.0f);
        EXPECT_EQ(loaded->elevationMax, 60.0f);
        EXPECT_EQ(loaded->fadeTime, 0.75f);
        EXPECT_EQ(loaded->flightParticleRate, 12.5f);
        EXPECT_EQ(loaded->glowRed, 0.5f);
        EXPECT_EQ(loaded->spreadStart, 30.0f);
        EXPECT_EQ(loaded->reserved[6], 0x01020304u);
        // An index is the position in the particle manager, not the ID. Particle 1000 is the only
        // one added, so both references resolve to 0, while the secondary particles name no record
        // and keep kNone.
        EXPECT_EQ(loaded->primaryParticleIndex, 0u);
        EXPECT_EQ(loaded->flightParticleIndex, 0u);
        EXPECT_EQ(loaded->secondaryParticleIndex, Debr::kNone);
        // The four bytes are compared as they lie in memory, and they must match the source in
        // both passes.
        EXPECT_EQ(std::memcmp(&loaded->image, &piece.image, 4), 0);
        EXPECT_NE(debris->GetDebrisGlowImage(0), nullptr);

        ASSERT_EQ(explosions->ResourceCount(), 1u);
        const Expl* expl = At(*explosions, 1000);
        ASSERT_NE(expl, nullptr);
        EXPECT_EQ(expl->spare, blast.spare);
        const uint32_t particleUsed[8] = {1, 0, 0, 0, 0, 0, 0, 0};
        const uint32_t debrisUsed[8] = {1, 0, 0, 0, 0, 0, 0, 0};
        // Entry 0 was stored as off and is now on; entries 1 and 2 were stored as on and are now
        // off, one for its zero count and the other for its missing ID. Comparing the whole array
        // also proves that the remaining flags are zero.
        EXPECT_EQ(std::memcmp(expl->particleUsed, particleUsed, sizeof(particleUsed)), 0);
        EXPECT_EQ(std::memcmp(expl->debrisUsed, debrisUsed, sizeof(debrisUsed)), 0);
        EXPECT_EQ(expl->particleIndex[0], 0u);
        EXPECT_EQ(expl->particleIndex[2], Expl::kNone);
        // Turning an entry off changes its flag alone: the unusable count is still there as
        // stored.
        EXPECT_EQ(expl->debrisCount[1], 0x80000000u);
        EXPECT_EQ(expl->soundIndex, 0u);
    }
}

// Each case edits a default record, validates it inside the manager and checks both the repaired
// values and the returned flag.
TEST_F(DebrisRecordTest, ValidationRepairsEachRuleAndSaysWhetherItChangedTheRecord)
{
    // `change` edits the default record before it is added, `check` looks at the record after
    // validation, and `changed` is the answer expected from ValidateDebrisProperties.
    struct Case
    {
        const char* name;
        std::function<void(Debr&)> change;
        std::function<void(const Debr&)> check;
        bool changed;
    };
    // Even the default arc of 0 to 360 is reported as a change, so cases about other rules set
    // spreadEnd to 180 to keep the answer their own. Whole turns are removed before the arc is
    // judged: -400 becomes -40 and 730 becomes 10, without counting as a change. From -90 to 300
    // is 390 degrees, more than a turn, so it becomes the full circle. An elevation of 200 is
    // first limited to 180 and then swapped with the default maximum of 45; swapping first would
    // leave the limit to the other field.
    const Case cases[] = {
        {"default arc 0-360 is rewritten", [](Debr&) {},
         [](const Debr& r) { EXPECT_EQ(r.spreadStart, 0.0f); EXPECT_EQ(r.spreadEnd, 360.0f); EXPECT_EQ(r.speedMin, 200.0f); },
         true},
        {"whole turns alone are no change", [](Debr& r) { r.spreadStart = -400, r.spreadEnd = 730; },
         [](const Debr& r) { EXPECT_FLOAT_EQ(r.spreadStart, -40.0f); EXPECT_FLOAT_EQ(r.spreadEnd, 10.0f); }, false},
        {"reversed arc swapped", [](Debr& r) { r.spreadStart = 90, r.spreadEnd = 30; },
         [](const Debr& r) { EXPECT_EQ(r.spreadStart, 30.0f); EXPECT_EQ(r.spreadEnd, 90.0f); }, true},
        {"arc over a turn", [](Debr& r) { r.spreadStart = -90, r.spreadEnd = 300; },
         [](const Debr& r) { EXPECT_EQ(r.spreadStart, 0.0f); EXPECT_EQ(r.spreadEnd, 360.0f); }, true},
        {"end brought into range first", [](Debr& r) { r.spreadStart = 10, r.spreadEnd = 370; },
         [](const Debr& r) { EXPECT_FLOAT_EQ(r.spreadStart, 10.0f); EXPECT_FLOAT_EQ(r.spreadEnd, 10.0f); }, false},
        {"elevation clamped then swapped", [](Debr& r) { r.spreadEnd = 180, r.elevationMin = 200; },
         [](const Debr& r) { EXPECT_EQ(r.elevationMin, 45.0f); EXPECT_EQ(r.elevationMax, 180.0f); }, true},
        {"no spin rate, no spin", [](Debr& r) { r.spreadEnd = 180, r.spins = 1; },
         [](const Debr& r) { EXPECT_EQ(r.spins, 0u); }, true},
        {"zero gravity and lifetime, negative fade", [](Debr& r) { r.spreadEnd = 180, r.gravity = 0, r.lifetime = 0, r.fadeTime = -2; },
         [](const Debr& r) { EXPECT_EQ(r.gravity, 1.0f); EXPECT_EQ(r.lifetime, 1.0f); EXPECT_EQ(r.fadeTime, 0.5f); }, true},
        {"glow colour clamped", [](Debr& r) { r.spreadEnd = 180, r.glowGreen = 1.5f, r.glowBlue = -1; },
         [](const Debr& r) { EXPECT_EQ(r.glowGreen, 1.0f); EXPECT_EQ(r.glowBlue, 0.0f); }, true},
        {"flags above 1", [](Debr& r) { r.spreadEnd = 180, r.useDrag = 5, r.additive = 0xFFFFFFFF, r.randomStartFrame = 2; },
         [](const Debr& r) { EXPECT_EQ(r.useDrag, 1u); EXPECT_EQ(r.additive, 1u); EXPECT_EQ(r.randomStartFrame, 1u); }, true},
        {"ranges ordered, negatives floored", [](Debr& r) { r.spreadEnd = 180, r.speedMin = 500, r.offsetMin = 9, r.offsetMax = 2, r.drag = -1, r.flightParticleRate = -3; },
         [](const Debr& r) {
             // The minimum of 500 lies above the default maximum of 300, so the two change places,
             // just as offsets 9 and 2 do. Negative drag and particle rate are raised to 0.
             EXPECT_EQ(r.speedMin, 300.0f); EXPECT_EQ(r.speedMax, 500.0f); EXPECT_EQ(r.offsetMin, 2.0f);
             EXPECT_EQ(r.drag, 0.0f); EXPECT_EQ(r.flightParticleRate, 0.0f);
         },
         true},
        {"a valid record stays", [](Debr& r) { r.spreadEnd = 180; }, [](const Debr& r) { EXPECT_EQ(r.spreadEnd, 180.0f); },
         false},
    };
    // The cases share one manager, so each record takes the next ID and none collides with an
    // earlier one.
    uint32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Debr record = DebrisKind(c.change);
        const uint32_t index = AddTo(*debris, id++, record);
        // Validation repairs the manager's own record in place. The check must therefore fetch it
        // again by index, as the local `record` keeps its unrepaired values.
        EXPECT_EQ(debris->ValidateDebrisProperties(index), c.changed);
        c.check(*debris->GetDebris(index));
    }
}

TEST_F(DebrisRecordTest, EveryReferenceIsLookedUpWhateverItsFlagAndMissesAreReported)
{
    LogCapture log;
    AddParticle(1000, ParticleKind());
    // Two particle IDs are set and no flag is switched on for them. 1000 exists and 1077 does not,
    // so one lookup succeeds and the other must be reported.
    const uint32_t index = AddTo(*debris, 1000, DebrisKind([](Debr& r) {
        r.primaryParticleID = 1000;
        r.flightParticleID = 1077;
    }));
    // A single missing ID makes the whole call return false, yet the other references are still
    // resolved: the primary particle index is 0 below.
    EXPECT_FALSE(debris->UpdateExternalReferences());
    // What names none (the glow, the secondary particles) is not looked up;
    // a record that is not there is named.
    EXPECT_TRUE(log.Contains("Could not get index for flight particle ID 1077."));
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the debris."));
    EXPECT_EQ(debris->GetDebris(index)->primaryParticleIndex, 0u);
    uint32_t withImages = 0;
    EXPECT_TRUE(debris->StatusDebrisHaveImages(&withImages));
    EXPECT_EQ(withImages, 1u);

    // Entry 3 names the debris added above and can be resolved, while particle 1077 is missing.
    // The call fails for the particle but must still switch the debris entry on.
    const uint32_t blast = AddTo(*explosions, 1000, ExplosionKind([](Expl& r) {
        r.debrisID[3] = 1000, r.debrisCount[3] = 2;
        r.particleID[0] = 1077;
    }));
    EXPECT_FALSE(explosions->UpdateExternalReferences());
    // The message counts entries from 1, so particleID[0] is reported as particle 1.
    EXPECT_TRUE(log.Contains("Could not get index for particle 1 with ID 1077."));
    // The same capture has been running since the start of the test, so this also covers the
    // messages from the debris half.
    EXPECT_FALSE(log.Contains("99999999")) << "the other entries and the sound name none";
    EXPECT_EQ(explosions->GetExplosion(blast)->debrisUsed[3], 1u);
    uint32_t withItems = 0;
    EXPECT_TRUE(explosions->StatusExplosionsHaveItems(&withItems));
    EXPECT_EQ(withItems, 1u);
}

TEST_F(DebrisRecordTest, NewDefaultRecordsAreFoundAgainAndAnExplosionOfThemStartsNothing)
{
    const uint32_t debrisIndex = debris->CreateNewDefaultDebris(MString("shard"));
    ASSERT_NE(debris->GetDebris(debrisIndex), nullptr);
    EXPECT_EQ(debris->GetDebris(debrisIndex)->primaryParticleID, Debr::kNone);
    uint32_t found = 0;
    // What comes back in `found` is the ID of the existing record, not its index. The first
    // default record made in each manager gets ID 1000.
    EXPECT_TRUE(debris->DoesResourceAlreadyExist(debris->GetResource(debrisIndex), &found));
    EXPECT_EQ(found, 1000u);

    const uint32_t blast = explosions->CreateNewDefaultExplosion(MString("puff"));
    EXPECT_TRUE(explosions->DoesResourceAlreadyExist(explosions->GetResource(blast), &found));
    EXPECT_EQ(found, 1000u);
    // The result is not checked here; the call is made so that the entries are settled before the
    // explosion starts.
    explosions->UpdateExternalReferences();
    // An explosion whose entries all name nothing still counts as started. The checks that follow
    // make sure that it left no particle, no debris piece and no sound behind.
    EXPECT_TRUE(explosions->StartExplosion(&pools, blast, nullptr, 100, 100, 0, 0, 0, 0));
    EXPECT_TRUE(LiveParticles().empty());
    EXPECT_TRUE(LivePieces().empty());
    // Every slot of the sound history must still be unused, since a played sound would have left
    // its category in one of them.
    for (const SoundEffectsHistoryEntry& entry : player.program.memory->history)
        EXPECT_EQ(entry.category, SoundEffects::kNoCategory);
}

} // namespace
