// Particle records read from containers of either byte order: the upgrade of
// the older layout, the records the reader drops, the references, the
// validation rules and the editing operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResourceIDTranslator.h"
#include "OpenedContainer.h"
#include "ResourceListManager.h"
#include "ParticleFixture.h"

namespace {

using Record = ParticlePropertiesResource;

// The writer gets a full-size buffer, and only then are the bytes cut or padded to `length`, so it
// has room for the whole record even when the stored form is shorter. A length of 240 keeps the
// first 240 bytes; 400 appends zero bytes.
std::vector<uint8_t> Stored(const Record& record, int byteOrder, size_t length = sizeof(Record))
{
    std::vector<uint8_t> bytes(sizeof(Record));
    ParticleManager::WriteRecord(record, byteOrder, bytes.data());
    bytes.resize(length);
    return bytes;
}

// `record` comes by value, so the caller's copy keeps its version. The header is rebuilt as a
// whole for the new version; header[2] is where the tests read the version back.
Record WithVersion(Record record, uint32_t version)
{
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, version);
    std::memcpy(record.header, &header, sizeof(header));
    return record;
}

// A record with a distinct value in most fields.
Record Distinct()
{
    // These values must pass validation unchanged, because the load test compares the validated
    // record with a fresh Distinct(). They must also differ from the defaults the upgrade fills in
    // (start scale 2 against 1, 7 children against 2, spread 45 against 90), or a field that was
    // not reset would go unnoticed.
    Record r = ParticleFixture::Kind([](Record& r) {
        r.speedMin = 10, r.speedMax = 20, r.endSpeedMin = 1, r.endSpeedMax = 2, r.lifetimeMin = 0.5f;
        r.lifetimeMax = 1.5f, r.offsetMin = 3, r.offsetMax = 4, r.directionMin = 10, r.directionMax = 80;
        r.delayMin = 0.25f, r.delayMax = 0.75f, r.inheritVelocity = 1, r.inheritFactor = 0.5f, r.useDrag = 1;
        r.drag = 2.5f, r.additive = 1, r.startRedMin = 0.25f, r.endAlphaMax = 0.5f, r.colorCurve = 3;
        r.frameMode = 2, r.spinRateMin = 90, r.startScale = 2, r.endScale = 0.5f, r.childCount = 7;
        r.childSpread = 45, r.maxGeneration = 3, r.childJitterPercent = 12.5f, r.childSpawnPercent = 50;
    });
    return r;
}

class ParticleManagerTest : public ParticleFixture
{
protected:
    // Reads the builder's container into the test's manager.
    bool Read(const ContainerBuilder& builder)
    {
        container = std::make_unique<OpenedContainer>();
        if (!container->Open(builder, "Particles.orvx"))
            return false;
        const bool read = manager->ReadParticleResources(container->File(), nullptr);
        // The current byte order is a static of MFile and outlives this container, so the host's
        // order is put back for the code that runs later. The result is saved first, so the reset
        // happens whether or not the read succeeded.
        MFile::currentEndianness = MFile::hostEndianness;
        return read;
    }
    // Null means that the table holds no record with this ID, which is how the tests recognise a
    // dropped one.
    const Record* At(uint32_t id)
    {
        uint32_t index = 0;
        return manager->GetResourceIndex(id, &index) ? manager->GetParticle(index) : nullptr;
    }

    std::unique_ptr<OpenedContainer> container;
};

TEST_F(ParticleManagerTest, RecordsLoadAlikeFromEitherByteOrderWithUpgradesAndDeletions)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each pass needs a new manager: with the first pass's records still held, the count of 3
        // expected below would be wrong.
        manager = std::make_unique<ParticleManager>();
        ASSERT_TRUE(manager->Initialize());
        Record noTerminator = Distinct();
        // Only this header word differs from a good record, so 1002 can be dropped for no other
        // reason.
        noTerminator.header[7] = FourCharCode("-- -");
        Record otherOlder = WithVersion(Distinct(), 0x01010100);
        otherOlder.speedMin = 11;
        ContainerBuilder builder(order);
        // At the current version the length must match exactly, so 380 and 372 both fail. The
        // older version needs its 240 bytes, so 200 fails. The other version passes at 400 and
        // fails at 300, too short for a record. 1301 fails on its ID alone. That leaves 1000, 1001
        // and 1007.
        builder.Add(Record::kType, 1000, Stored(Distinct(), order), "distinct")
            .Add(Record::kType, 1001, Stored(WithVersion(Distinct(), Record::kOlderVersion), order, 240), "older")
            .Add(Record::kType, 1002, Stored(noTerminator, order), "no terminator")
            .Add(Record::kType, 1003, Stored(Distinct(), order, 380), "too long")
            .Add(Record::kType, 1004, Stored(Distinct(), order, 372), "too short")
            .Add(Record::kType, 1005, Stored(WithVersion(Distinct(), Record::kOlderVersion), order, 200), "short older")
            .Add(Record::kType, 1006, Stored(otherOlder, order, 300), "short other older")
            .Add(Record::kType, 1007, Stored(otherOlder, order, 400), "long other older")
            .Add(Record::kType, 1301, Stored(Distinct(), order), "beyond the range");
        ASSERT_TRUE(Read(builder));

        EXPECT_EQ(manager->ResourceCount(), 3u);
        const Record* distinct = At(1000);
        ASSERT_NE(distinct, nullptr);
        // Validation ran: the record was already valid, apart from nothing.
        const Record expected = Distinct();
        // The span leaves out the header and stops before childParticleIndex, which the manager
        // fills in when it resolves references. With no child it must be kNone, as checked below.
        EXPECT_EQ(std::memcmp(&distinct->speedMin, &expected.speedMin,
                              offsetof(Record, childParticleIndex) - offsetof(Record, speedMin)),
                  0);
        EXPECT_EQ(distinct->childJitterPercent, 12.5f);
        EXPECT_EQ(distinct->childSpawnPercent, 50.0f);
        EXPECT_EQ(distinct->childParticleIndex, Record::kNone);

        // The older layout: its first 240 bytes, then a default child block, at the current version.
        const Record* older = At(1001);
        ASSERT_NE(older, nullptr);
        uint32_t index = 0;
        ASSERT_TRUE(manager->GetResourceIndex(1001, &index));
        EXPECT_EQ(index, 1u);
        EXPECT_EQ(manager->GetResourceDataLength(index), sizeof(Record));
        EXPECT_EQ(manager->GetResource(index)->GetResourceDescription(), MString("older"));
        EXPECT_EQ(older->header[2], Record::kVersion);
        EXPECT_EQ(older->speedMax, 20.0f);
        EXPECT_EQ(older->spinRateMin, 90.0f);
        // From here on the stored values must not show through: Distinct's scales of 2 and 0.5
        // come back as 1 and 0, its seven children as two, and its spawn percentage of 50 as 100.
        EXPECT_EQ(older->startScale, 1.0f);
        EXPECT_EQ(older->endScale, 0.0f);
        EXPECT_EQ(older->childParticleID, Record::kNone);
        EXPECT_EQ(older->childCount, 2u);
        EXPECT_EQ(older->childSpread, 90.0f);
        EXPECT_EQ(older->maxGeneration, 1u);
        EXPECT_EQ(older->childSpawnPercent, 100.0f);

        // Another older version is used as stored, at any length that holds the record.
        const Record* kept = At(1007);
        ASSERT_NE(kept, nullptr);
        // Without an upgrade the version is not restamped either, whereas 1001 was moved to
        // kVersion.
        EXPECT_EQ(kept->header[2], 0x01010100u);
        EXPECT_EQ(kept->speedMin, 11.0f);
        for (uint32_t dropped : {1002u, 1003u, 1004u, 1005u, 1006u, 1301u})
            EXPECT_EQ(At(dropped), nullptr) << dropped;
    }
}

TEST_F(ParticleManagerTest, ReferencesResolveImagesAndChildrenInTheSameTable)
{
    LogCapture log;
    // 1000 names a child that is added after it, and 1001 names itself. References are resolved
    // once the table is filled, so both end up with index 1.
    Add(1000, Kind([](Record& r) { r.childParticleID = 1001; }));
    Add(1001, Kind([](Record& r) { r.childParticleID = 1001; }));
    EXPECT_TRUE(manager->UpdateImageReferences());
    EXPECT_EQ(manager->GetParticle(0)->childParticleIndex, 1u);
    EXPECT_EQ(manager->GetParticle(1)->childParticleIndex, 1u);

    // No child (none, not looked up) and a missing sheet (logged and
    // reported): the record stays.
    Add(1002, Kind([](Record& r) { r.imageID = 20999; }));
    EXPECT_FALSE(manager->UpdateImageReferences());
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 20999."));
    EXPECT_TRUE(log.Contains("There were problems finding all the images for the particles."));
    EXPECT_EQ(manager->ResourceCount(), 3u);
    EXPECT_EQ(manager->GetParticleImage(2), nullptr);
    // 99 is a wrong answer on purpose, so an output left unwritten would show. The count is filled
    // in even when the result is false: two of the three records have a sheet.
    uint32_t count = 99;
    EXPECT_FALSE(manager->StatusParticlesHaveImages(&count));
    EXPECT_EQ(count, 2u);
}

TEST_F(ParticleManagerTest, ValidationRepairsValuesAndReportsChanges)
{
    // Each row edits a default record, validates it and checks the outcome. The repair depends on
    // the field: a curve of 9 is clamped to 6 and a drag of -2 to 0, but a turbulence period of -1
    // becomes 1, and a spawn percentage of 5 jumps to 100 while 10 stays.
    struct Case
    {
        const char* name;
        std::function<void(Record&)> change;
        // Judges the record after validation. Directions of -400 and 370 lose whole turns and
        // become -40 and 10; 350 and 10 are crossed, so they are swapped. An end that is not a
        // number resets its pair to 0 and 360.
        std::function<bool(const Record&)> holds;
        // The return value expected from validation. It is true even for the row where a spawn
        // percentage of 10 is kept, because rewriting the default record's full turns already
        // counts as a change.
        bool changed;
    } cases[] = {
        {"default: the full turns are rewritten", {}, [](const Record& r) {
             return r.directionMin == 0 && r.directionMax == 360 && r.turbulenceDirectionMax == 360;
         }, true},
        {"swapped pairs", [](Record& r) { r.speedMin = 5, r.speedMax = 1, r.delayMin = 2, r.spinRateMax = -1; },
         [](const Record& r) { return r.speedMin == 1 && r.speedMax == 5 && r.delayMax == 2 && r.spinRateMin == -1; }, true},
        {"turns only", [](Record& r) { r.directionMin = -400, r.directionMax = 370; },
         [](const Record& r) { return r.directionMin == -40 && r.directionMax == 10; }, true},
        {"crossed direction", [](Record& r) { r.directionMin = 350, r.directionMax = 10; },
         [](const Record& r) { return r.directionMin == 10 && r.directionMax == 350; }, true},
        {"direction not a number", [](Record& r) { r.turbulenceDirectionMin = NAN; },
         [](const Record& r) { return r.turbulenceDirectionMin == 0 && r.turbulenceDirectionMax == 360; }, true},
        {"flags and curves", [](Record& r) { r.useDrag = 7, r.additive = 2, r.colorCurve = 0, r.fadeCurve = 9, r.frameMode = 5; },
         [](const Record& r) { return r.useDrag == 1 && r.additive == 1 && r.colorCurve == 1 && r.fadeCurve == 6 && r.frameMode == 2; }, true},
        {"colours and drag", [](Record& r) { r.startRedMin = -1, r.endAlphaMax = 3, r.drag = -2, r.turbulencePeriod = -1; },
         [](const Record& r) { return r.startRedMin == 0 && r.endAlphaMax == 1 && r.drag == 0 && r.turbulencePeriod == 1; }, true},
        {"child block", [](Record& r) { r.childCount = 500, r.childSpread = 400, r.childAngleOffset = -5, r.maxGeneration = 101, r.childJitterPercent = 150; },
         [](const Record& r) { return r.childCount == 100 && r.childSpread == 360 && r.childAngleOffset == 0 && r.maxGeneration == 100 && r.childJitterPercent == 100; }, true},
        {"spawn 5 becomes 100", [](Record& r) { r.childSpawnPercent = 5; }, [](const Record& r) { return r.childSpawnPercent == 100; }, true},
        {"spawn 10 stays", [](Record& r) { r.childSpawnPercent = 10; }, [](const Record& r) { return r.childSpawnPercent == 10; }, true},
        {"spawn 150 becomes 100", [](Record& r) { r.childSpawnPercent = 150; }, [](const Record& r) { return r.childSpawnPercent == 100; }, true},
    };
    uint32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t index = Add(id++, Kind(c.change));
        // Validation edits the held record in place, so the check of its values has to follow this
        // call.
        EXPECT_EQ(manager->ValidateParticleProperties(index), c.changed);
        EXPECT_TRUE(c.holds(*manager->GetParticle(index)));
    }
    // Narrower ranges than a full turn are left alone: nothing else changes.
    const uint32_t index = Add(id, Kind([](Record& r) { r.directionMax = 90, r.turbulenceDirectionMin = -90, r.turbulenceDirectionMax = 0; }));
    EXPECT_FALSE(manager->ValidateParticleProperties(index));
}

TEST_F(ParticleManagerTest, EditingOperations)
{
    EXPECT_FALSE(manager->ValidateParticleProperties(0));
    uint32_t count = 99;
    EXPECT_TRUE(manager->StatusParticlesHaveImages(&count));
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(manager->CreateNewDefaultParticle(MString("spark")), 0u);
    EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
    // Every byte of a new record is set, whatever the memory held before.
    Record expected;
    // The pattern survives in any byte that FillDefaultRecord skips, and the memcmp over the whole
    // record would then fail.
    std::memset(&expected, 0xA5, sizeof(expected));
    ParticleManager::FillDefaultRecord(&expected);
    EXPECT_EQ(std::memcmp(manager->GetParticle(0), &expected, sizeof(expected)), 0);
    EXPECT_EQ(expected.directionRelativeToMotion, 0u);
    EXPECT_EQ(expected.inheritFactor, 0.0f);
    EXPECT_EQ(expected.header[2], Record::kVersion);

    Add(1001, Kind());
    EXPECT_EQ(manager->CreateNewDefaultParticle(MString("smoke")), 2u);
    EXPECT_EQ(manager->GetResourceIDFromIndex(2), 1002u);

    // The same description and compared fields find the held record; -0 equals 0 as a float.
    MResource candidate;
    Record copy = *manager->GetParticle(2);
    copy.offsetMin = -0.0f;
    copy.childCount = 77;  // the child block is not compared
    // The candidate's own ID, 5000, plays no part in the match; on a hit, `found` receives the
    // held record's ID.
    ASSERT_TRUE(candidate.CreateResource(Record::kType, 5000, "smoke", sizeof(copy), &copy));
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&candidate, &found));
    EXPECT_EQ(found, 1002u);
    copy.colorCurve = 2;
    ASSERT_TRUE(candidate.CreateResource(Record::kType, 5000, "smoke", sizeof(copy), &copy));
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&candidate, &found));

    // Merging renumbers the sprite and child references.
    SavedGlobals translatorSaved(MResourceIDTranslator::resourceIDTranslator);
    MResourceIDTranslator translator;
    MResourceIDTranslator::resourceIDTranslator = &translator;
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SPRT"), kSheetID, 21000));
    ASSERT_TRUE(translator.AddNewTranslation(Record::kType, 1001, 1200));
    copy.childParticleID = 1001;
    copy.imageID = kSheetID;
    ASSERT_TRUE(candidate.CreateResource(Record::kType, 5000, "smoke", sizeof(copy), &copy));
    manager->TranslateResourceIDs(&candidate);
    const auto* translated = reinterpret_cast<const Record*>(candidate.GetResourceDataPointer());
    EXPECT_EQ(translated->imageID, 21000u);
    EXPECT_EQ(translated->childParticleID, 1200u);

    uint32_t newID = 0;
    // Allocated with new and not deleted here, because the manager takes it over. Its ID of 1 is
    // replaced by the next free one, 1003, reported through newID.
    auto* taken = new MResource();
    ASSERT_TRUE(taken->CreateResource(Record::kType, 1, "taken", sizeof(copy), &copy));
    EXPECT_TRUE(manager->InitializeFromResource(taken, &newID));
    EXPECT_EQ(newID, 1003u);
}

} // namespace

namespace {

TEST_F(ParticleManagerTest, ALevelListsTheSheetsOfAKindAndOfTheKindsItSpawns)
{
    SavedGlobals listSaved(ResourceListManager::resourceListManager);
    ResourceListManager levelList;
    ResourceListManager::resourceListManager = &levelList;
    // 1000 keeps the default sheet, 20000, and starts the chain to 1001 and 1002. As 1002 leads
    // back to 1001, a walk that did not notice kinds it had already visited would never end.
    Add(1000, Kind([](Record& r) { r.childParticleID = 1001; }));
    Add(1001, Kind([](Record& r) { r.imageID = 20001, r.childParticleID = 1002; }));
    Add(1002, Kind([](Record& r) { r.imageID = 20002, r.childParticleID = 1001; }));  // back to the middle kind
    // None of the other records spawns 1003, so its sheet must stay off the list.
    Add(1003, Kind([](Record& r) { r.imageID = 20003; }));
    manager->AddResourceListInfo(4, 1000);
    manager->AddResourceListInfo(4, 1300);  // not loaded: nothing
    std::vector<uint32_t> listed;
    for (int i = 0; i < levelList.Items().Count(); i++)
    {
        const ResourceListItem* item = levelList.Items().GetItem(i);
        EXPECT_EQ(item->level, 4u);
        EXPECT_EQ(item->type, FourCharCode("SPRT"));
        listed.push_back(item->resourceID);
    }
    // Comparing whole vectors also fixes order and number: the parent's sheet comes first, then
    // those down the chain, each once although two records name 1001.
    EXPECT_EQ(listed, (std::vector<uint32_t>{20000, 20001, 20002}));
}

} // namespace
