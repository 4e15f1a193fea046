// The 'TELE' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its references and the comparison of
// records.
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "MResource.h"
#include "TeleporterFixture.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace teleporter_test;

using TeleporterRecordTest = TeleporterFixture;

// A record with a distinct value in every kind of field.
TeleporterPropertiesResource Distinct()
{
    // PlainRecord already has the re-arm delay flag raised. That matters for the comparison after
    // loading: a flag of 0 would be read back as 1 and differ from what was written.
    TeleporterPropertiesResource r = PlainRecord();
    // kSecondSheet is one of the three sheets Load puts in the container, so this reference
    // resolves to a sprite. The glow image is left unset, which gives the reading test an absent
    // image to check as well.
    r.secondImageFlag = 1, r.secondImageID = kSecondSheet;
    r.bodyAdditive = 1, r.disarmedShadow = 1;
    // Stage 1 rather than stage 0, so that a mistake in stepping through the four-element arrays
    // shows: this x offset is stored at 0x098 + 4 = 0x09C.
    r.damageStageFlag[1] = 1;
    r.damageStageOffsetX[1] = -12.5f, r.damageStageOffsetY[1] = 7.25f;
    r.destinationMode = kTeleportNextOfNumber;
    // This and the other fractions used here are exact in binary floating point, so the tests can
    // compare them with EXPECT_EQ after the round trip.
    r.destinationDistance = 384.5f;
    r.rearmDelay = 3.5f;
    r.wanders = 1, r.minimumSpeed = 8, r.maximumSpeed = 16.5f;
    r.glowGreen = 0.25f;
    // Above the lower bound of 10 that validation puts on the scale, so it is read back unchanged.
    r.secondScale = 75;
    r.distortionPreset = 12;
    // Only the flag and the count are set. The particle ID keeps the default that names none, so
    // the index filled at load is expected to be kNone.
    r.emergenceParticleFlag = 1, r.emergenceParticleCount = 24;
    return r;
}

// Writes five records in each byte order, three of them malformed in different ways, and checks
// that the two good ones survive with their values, IDs and sprites.
TEST_F(TeleporterRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const TeleporterPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // SetUp's managers are replaced on each pass so that the count of 2 below covers this pass
        // alone. The old record manager goes before the old sprite manager, the same order as in
        // TearDown.
        manager = std::make_unique<TeleporterManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        // A new manager has to be given the table again, before Initialize, as SetUp does.
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        // 1001 is one word short, 1002 has another kind's header, 1003 one word long.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        DropLastBytes(shortRecord, 4);
        TeleporterPropertiesResource otherKind = written;
        // Everything but the header stays valid and the size is right, so only the check of the
        // header can drop this record.
        VersionedRecordHeader::Make(FourCharCode("GOOD")).Write(otherKind.header, false);
        std::vector<uint8_t> longRecord = RecordBytes(written, order);
        // Adds four zero bytes after a complete record. A reader that asked only for enough bytes
        // would accept it; the size has to match exactly.
        longRecord.resize(longRecord.size() + 4);
        // Load numbers the records by position, 1000 to 1004, and still returns true: a bad record
        // is dropped without failing the read of the rest.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, RecordBytes(otherKind, order), longRecord,
                          RecordBytes(written, order)},
                         order))
            << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 2u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        // Indexes are closed up over the dropped records while IDs are kept, so index 1 is ID 1004
        // and an ID cannot be worked out as 1000 plus the index.
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1004u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        for (uint32_t index : {0u, 1u})
        {
            const TeleporterPropertiesResource* read = manager->GetTeleporterRecord(index);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(SameTeleporterValues(*read, written));
            EXPECT_EQ(read->bodyAdditive, 1u);
            EXPECT_EQ(read->disarmedShadow, 1u);
            EXPECT_EQ(read->damageStageOffsetX[1], -12.5f);
            EXPECT_EQ(read->destinationDistance, 384.5f);
            EXPECT_EQ(read->maximumSpeed, 16.5f);
            EXPECT_EQ(read->bodyImage, 0u) << "the sprites are kept beside the record";
            EXPECT_NE(manager->GetTeleporterImages(index)->body, nullptr);
            EXPECT_NE(manager->GetTeleporterImages(index)->second, nullptr);
            EXPECT_EQ(manager->GetTeleporterImages(index)->glow, nullptr);
            EXPECT_EQ(read->emergenceParticleIndex, TeleporterLayout::kNone);
        }
        // The next pass opens a container of the same file name through the same `opened`, so this
        // one is closed first.
        opened.File()->CloseResourceFile();
    }
}

// Each case spoils a valid record in one way, validates it in place and checks both the corrected
// values and whether validation reported a change.
TEST_F(TeleporterRecordTest, ValidationRules)
{
    using R = TeleporterPropertiesResource;
    // Comparisons with a NaN are false, so a plain test for a value below the bound would let it
    // through. The radius and particle rate cases cover that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        bool reported = true; // validation says it changed the record
    };
    // The pairs show which bounds apply. Speeds have a floor of 0, so 20 and -5 end as 0 and 20;
    // spins are signed, so 30 and -60 are only exchanged. The reserved case touches words 0 and
    // 500, the two ends of the 501.
    const Case cases[] = {
        {"destination mode 9 becomes 6", [](R& r) { r.destinationMode = 9; },
         [](const R& r) { return r.destinationMode == 6; }},
        {"destination mode 0 stays 0", [](R& r) { r.destinationMode = 0; },
         [](const R& r) { return r.destinationMode == 0; }, false},
        {"delay off with 0.5 s ends on with 1 s", [](R& r) { r.rearmDelayFlag = 0, r.rearmDelay = 0.5f; },
         [](const R& r) { return r.rearmDelayFlag == 1 && r.rearmDelay == 1.0f; }},
        {"delay off with 3 s ends on with 3 s", [](R& r) { r.rearmDelayFlag = 0, r.rearmDelay = 3; },
         [](const R& r) { return r.rearmDelayFlag == 1 && r.rearmDelay == 3.0f; }},
        {"a negative delay becomes 1 s", [](R& r) { r.rearmDelay = -2; },
         [](const R& r) { return r.rearmDelay == 1.0f; }},
        {"hit points 80 to 20 are exchanged", [](R& r) { r.minimumHitPoints = 80, r.maximumHitPoints = 20; },
         [](const R& r) { return r.minimumHitPoints == 20 && r.maximumHitPoints == 80; }},
        {"hit points 0 to 0 become 1 to 1", [](R& r) { r.minimumHitPoints = r.maximumHitPoints = 0; },
         [](const R& r) { return r.minimumHitPoints == 1 && r.maximumHitPoints == 1; }},
        {"a second image scale of 5 becomes 10", [](R& r) { r.secondScale = 5; },
         [](const R& r) { return r.secondScale == 10; }},
        {"glow -0.5, 0.5, 2 becomes 0, 0.5, 1", [](R& r) { r.glowRed = -0.5f, r.glowGreen = 0.5f, r.glowBlue = 2; },
         [](const R& r) { return r.glowRed == 0 && r.glowGreen == 0.5f && r.glowBlue == 1; }},
        {"keep heading 7 becomes 1", [](R& r) { r.keepHeading = 7; }, [](const R& r) { return r.keepHeading == 1; }},
        {"distortion 44 becomes 0", [](R& r) { r.distortionPreset = 44; },
         [](const R& r) { return r.distortionPreset == 0; }},
        {"distortion 43 stays", [](R& r) { r.distortionPreset = 43; },
         [](const R& r) { return r.distortionPreset == 43; }, false},
        {"negative radii become 1, a radius not a number too",
         [nan](R& r) { r.collisionRadius = -4, r.captureRadius = nan; },
         [](const R& r) { return r.collisionRadius == 1 && r.captureRadius == 1; }},
        {"a negative speed bound becomes 0 before the pair is ordered",
         [](R& r) { r.minimumSpeed = 20, r.maximumSpeed = -5; },
         [](const R& r) { return r.minimumSpeed == 0 && r.maximumSpeed == 20; }},
        {"a reversed body spin is exchanged, a negative one kept",
         [](R& r) { r.minimumBodySpin = 30, r.maximumBodySpin = -60; },
         [](const R& r) { return r.minimumBodySpin == -60 && r.maximumBodySpin == 30; }},
        {"flags of 7 become 1", [](R& r) { r.wanders = 7, r.damageStageFlag[3] = 7, r.emergenceParticleFlag = 9; },
         [](const R& r) { return r.wanders == 1 && r.damageStageFlag[3] == 1 && r.emergenceParticleFlag == 1; }},
        {"a particle rate not a number becomes 0", [nan](R& r) { r.damageParticleRate = nan; },
         [](const R& r) { return r.damageParticleRate == 0; }},
        {"the reserved words are zeroed", [](R& r) { r.reserved[0] = 7, r.reserved[500] = 9; },
         [](const R& r) { return r.reserved[0] == 0 && r.reserved[500] == 0; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one case's change cannot carry over into the next.
        R r = PlainRecord();
        r.keepHeading = 0; // a keep-heading of 1 counts as a change by itself
        c.change(r);
        // The result is not simply whether the bytes changed: clearing the reserved words alters
        // the record and still returns false.
        EXPECT_EQ(ValidateTeleporterRecord(&r), c.reported);
        EXPECT_TRUE(c.holds(r));
    }
    // The control for the table above: without a change the same starting record returns false, so
    // a true result there comes from the case's own change.
    R fine = PlainRecord();
    fine.keepHeading = 0;
    EXPECT_FALSE(ValidateTeleporterRecord(&fine)) << "a valid record is left as it is";
}

// The default record breaks two of the validation rules, with its delay flag of 0 and hit points
// of 0. Finding them still so before the load, and corrected after it, shows that the reader does
// the validating and not MakeDefaultTeleporterRecord.
TEST_F(TeleporterRecordTest, TheDefaultRecordIsStoredUnvalidatedAndNamesNoneWithoutALookUp)
{
    TeleporterPropertiesResource r;
    MakeDefaultTeleporterRecord(&r);
    // All four bytes are equal, so this word is the same in either byte order.
    EXPECT_EQ(r.header[2], 0x01010101u);
    EXPECT_EQ(r.destinationMode, 1u);
    EXPECT_EQ(r.rearmDelayFlag, 0u);
    EXPECT_EQ(r.minimumHitPoints, 0.0f);
    ASSERT_TRUE(LoadRecords({r}));
    // Four images, two explosions, four stage particles, five sounds, two
    // bursts, all named none: none of them is looked up or missing.
    EXPECT_EQ(log.Count("99999999"), 0u) << log.Content();
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the teleporter."));
    const TeleporterPropertiesResource* read = manager->GetTeleporterRecord(0);
    EXPECT_EQ(read->rearmDelayFlag, 1u) << "raised when it is read";
    EXPECT_EQ(read->minimumHitPoints, 1.0f);
}

// Changes words that don't count towards a record's identity and expects a match, then changes one
// that does and expects none.
TEST_F(TeleporterRecordTest, RecordsDifferingOnlyInWordsFilledAtLoadAreTheSame)
{
    const TeleporterPropertiesResource stored = Distinct();
    ASSERT_TRUE(LoadRecords({stored}));
    // A copy of the record as loaded, already validated and in host order, so the edits below are
    // the only differences and the manager's own record is untouched.
    TeleporterPropertiesResource candidate = *manager->GetTeleporterRecord(0);
    candidate.reserved[10] = 3;
    candidate.droneSoundIndex = 12;
    candidate.glowImage = 0x55;
    candidate.secondEmergenceParticleIndex = 4;
    // `held` has to outlive both CreateResource calls, since `description` points into its text.
    MString held = manager->GetResource(0)->GetResourceDescription();
    char* description = const_cast<char*>(held.Data());
    MResource same;
    // The ID of 1 differs from the stored record's 1000, so a match has to come from the contents
    // and not from the ID.
    ASSERT_TRUE(same.CreateResource(TeleporterLayout::kType, 1, description, sizeof(candidate),
                                    reinterpret_cast<uint8_t*>(&candidate)));
    // Starts at 0 so that the 1000 expected below can only have been written by the call.
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&same, &found));
    EXPECT_EQ(found, TeleporterLayout::kFirstID);

    // The edits above stay in place, so the destination mode is the one field that turns the
    // earlier match into a mismatch.
    candidate.destinationMode = 2;
    MResource other;
    ASSERT_TRUE(other.CreateResource(TeleporterLayout::kType, 2, description, sizeof(candidate),
                                     reinterpret_cast<uint8_t*>(&candidate)));
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&other, &found));
}

} // namespace
