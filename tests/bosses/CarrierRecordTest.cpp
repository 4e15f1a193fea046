// The 'CARR' record: reading in both byte orders with the records the reader
// drops or keeps, the validation rules, the references with the counts the
// loader fills, the consistency checks and the editing members.
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "../ground/TurretFixture.h"
#include "CarrierManager.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "RecordTables.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace turret_test;

// Builds carrier records in memory and checks what CarrierManager makes of them. Most tests start
// from DeckRecord, turn it into stored bytes with CarrierBytes and pass it through LoadCarriers,
// which packs the records into a container and has the manager read it back. The fixture adds
// these two sprite sheets and turret 1000 before any carrier is read, because references are
// resolved during the load. The validation test skips the container and works on the struct
// directly. Tests also search the fixture's log for messages about rejected sizes and unresolved
// references.
constexpr uint32_t kHullSheet = 24800, kOverlaySheet = 24801;

// A hull, one overlay, two turret slots of turret 1000, and a wide capture area.
CarrierPropertiesResource DeckRecord()
{
    // Defaults go in first, so each field set below is a deliberate difference from them. The
    // values already satisfy the validation rules: the cases that expect no report rely on this
    // record passing unchanged.
    CarrierPropertiesResource r;
    MakeDefaultCarrierRecord(&r);
    r.hullImageEnabled = 1, r.hullImageID = kHullSheet;
    r.overlayEnabled[3] = 1, r.overlayImageID[3] = kOverlaySheet;
    r.overlayX[3] = -12.5f, r.overlayRotation[3] = 90;
    // The slots are deliberately not adjacent, so a loader that stopped at the first empty slot
    // would count one turret instead of two.
    for (uint32_t slot : {0u, 5u})
        r.turretEnabled[slot] = 1, r.turretID[slot] = 1000;
    r.turretX[5] = 30, r.turretY[5] = -60.25f;
    r.collisionCircleCount = 2;
    r.collisionCircleEnabled[0] = r.collisionCircleEnabled[1] = 1;
    r.collisionCircleRadius[0] = 40;
    r.runwayY = -20, r.runwayLength = 200;
    r.hitPointsMinimum = 300, r.hitPointsMaximum = 400;
    r.glowCount = 6;
    return r;
}

std::vector<uint8_t> CarrierBytes(const CarrierPropertiesResource& record, int order)
{
    // WriteRecord fills a buffer supplied by the caller, so the vector must have its full size
    // before data() is passed on. The stored record is as large as the struct.
    std::vector<uint8_t> bytes(sizeof(record));
    CarrierManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

// Adds a carrier manager and a container to the turret fixture. The manager holds only a pointer
// to carrierTables, and that table points at the base fixture's turret and particle managers, so
// set-up and tear-down must keep those alive for as long as the carriers use them.
class CarrierRecordTest : public TurretFixture
{
protected:
    void SetUp() override
    {
        TurretFixture::SetUp();
        // Both sheets must exist before a record is read, or the hull and overlay references would
        // stay unresolved and the counts filled at load would be lower.
        for (uint32_t id : {kHullSheet, kOverlaySheet})
            ASSERT_TRUE(state.AddSheet(id, 1, 0.0, 0, 32));
        ASSERT_TRUE(LoadRecords({TrackingRecord()}));
        carriers = std::make_unique<CarrierManager>();
        // The turret and particle kinds are the fixture's; the rest are empty.
        carrierTables = *EmptyRecordTables();
        carrierTables.records.turrets = manager.get();
        carrierTables.records.particles = particles.get();
        carriers->tables = &carrierTables;
        ASSERT_TRUE(carriers->Initialize());
    }
    void TearDown() override
    {
        // A test that loads no carriers leaves this pointer null. The file is closed before its
        // owner is destroyed, and the carriers go before the base fixture takes down the managers
        // they refer to.
        if (carrierFile)
            carrierFile->File()->CloseResourceFile();
        carrierFile.reset();
        carriers.reset();
        TurretFixture::TearDown();
    }
    // Writes the records under the IDs given in `order` and reads them.
    bool LoadCarriers(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& records, int order)
    {
        // The builder gets the same byte order as the record bytes, so callers must pass to
        // CarrierBytes the order they pass here.
        ContainerBuilder builder(order);
        for (const auto& [id, bytes] : records)
            builder.Add(CarrierLayout::kType, id, bytes);
        carrierFile = std::make_unique<OpenedContainer>();
        if (!carrierFile->Open(builder, "Carriers.orvx"))
            return false;
        const bool read = carriers->ReadCarrierResources(carrierFile->File(), nullptr);
        // The byte order is static state shared by all MFile users. Restoring the host's order
        // keeps a big-endian or little-endian read from affecting whatever runs next.
        MFile::currentEndianness = MFile::hostEndianness;
        return read;
    }

    WorldTables carrierTables;
    std::unique_ptr<CarrierManager> carriers;
    std::unique_ptr<OpenedContainer> carrierFile;
};

TEST_F(CarrierRecordTest, ReadsTheSameValuesFromEitherByteOrderAndKeepsOnlyWholeRecordsOfItsRange)
{
    const CarrierPropertiesResource written = DeckRecord();
    CarrierPropertiesResource old = written;
    // Only the version word differs from the current record, so the different treatment of its
    // length below can come from nothing else.
    old.header[2] = 0x01010100; // an older version, kept however long it is
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each pass needs a new manager: a second Initialize on the same one is refused, and
        // records left from the first byte order would upset the count of three.
        carriers = std::make_unique<CarrierManager>();
        carriers->tables = &carrierTables;
        ASSERT_TRUE(carriers->Initialize());
        std::vector<uint8_t> shortRecord = CarrierBytes(written, order), longRecord = shortRecord;
        // One byte less and one byte more than the full size test the length check at its closest
        // limits: 3535 and 3537 against 3536.
        DropLastBytes(shortRecord, 1);
        longRecord.resize(longRecord.size() + 1);
        std::vector<uint8_t> longerOld = CarrierBytes(old, order);
        longerOld.resize(longerOld.size() + 16);
        // IDs 999 and 1026 lie just outside the accepted range of 1000 to 1025, while 1001 and
        // 1002 have the wrong length. That leaves 1000, 1003 and 1025, which get the consecutive
        // indices 0, 1 and 2.
        ASSERT_TRUE(LoadCarriers({{999, CarrierBytes(written, order)},
                                  {1000, CarrierBytes(written, order)},
                                  {1001, shortRecord},
                                  {1002, longRecord},
                                  {1003, longerOld},
                                  {1025, CarrierBytes(written, order)},
                                  {1026, CarrierBytes(written, order)}},
                                 order))
            << log.Content();
        ASSERT_EQ(carriers->ResourceCount(), 3u);
        EXPECT_EQ(carriers->GetResourceIDFromIndex(0), 1000u);
        EXPECT_EQ(carriers->GetResourceIDFromIndex(1), 1003u);
        EXPECT_EQ(carriers->GetResourceIDFromIndex(2), 1025u);
        EXPECT_TRUE(log.Contains("The resource size was       3535 bytes."));
        EXPECT_TRUE(log.Contains("The resource size should be 3536 bytes."));
        for (uint32_t index : {0u, 1u, 2u})
        {
            const CarrierPropertiesResource* read = carriers->GetCarrierRecord(index);
            ASSERT_NE(read, nullptr);
            // The fractions used are exact in binary, so plain equality is enough to show that the
            // bytes of each float were put in the right order.
            EXPECT_EQ(read->turretY[5], -60.25f);
            EXPECT_EQ(read->overlayX[3], -12.5f);
            EXPECT_EQ(read->collisionCircleCount, 2u);
            EXPECT_EQ(read->runwayLength, 200.0f);
            EXPECT_EQ(read->glowCount, 6u);
            // Found at load: two turret slots, one overlay.
            EXPECT_EQ(read->turretCount, 2u);
            // This is an index into the turret manager, not an ID: turret 1000 is the only record
            // loaded there, so it is number 0.
            EXPECT_EQ(read->turretIndex[5], 0u);
            EXPECT_EQ(read->overlaysEnabled, 1u);
            EXPECT_EQ(read->overlayCount, 1u);
            EXPECT_NE(carriers->GetCarrierImages(index)->overlay[3], nullptr);
            EXPECT_EQ(read->hullImage, 0u) << "the sprites are kept beside the record";
        }
        // The next pass replaces carrierFile with a new container, so this one is closed while it
        // can still be reached.
        carrierFile->File()->CloseResourceFile();
    }
}

TEST_F(CarrierRecordTest, ValidationRules)
{
    using R = CarrierPropertiesResource;
    // Each case edits a valid record with `change`, and `holds` tests the result. `reported` is
    // the expected return value of the validation: true when it had to correct something, false
    // when the values were acceptable.
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        bool reported = true;
    };
    // Comparisons with a NaN are false, so a plain "less than 1" test would let it through. The
    // capture angle case requires the rule to catch it all the same.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"hit points 50 to 20 are exchanged", [](R& r) { r.hitPointsMinimum = 50, r.hitPointsMaximum = 20; },
         [](const R& r) { return r.hitPointsMinimum == 20 && r.hitPointsMaximum == 50; }},
        {"hit points 0.5 become 1", [](R& r) { r.hitPointsMinimum = r.hitPointsMaximum = 0.5f; },
         [](const R& r) { return r.hitPointsMinimum == 1 && r.hitPointsMaximum == 1; }},
        {"glow scale 0.25 becomes 0.5", [](R& r) { r.glowScale = 0.25f; }, [](const R& r) { return r.glowScale == 0.5f; }},
        {"glow scale 40 becomes 16", [](R& r) { r.glowScale = 40; }, [](const R& r) { return r.glowScale == 16; }},
        {"death distortion 44 becomes 0", [](R& r) { r.deathDistortion = 44; },
         [](const R& r) { return r.deathDistortion == 0; }},
        {"death distortion 43 stays", [](R& r) { r.deathDistortion = 43; },
         [](const R& r) { return r.deathDistortion == 43; }, false},
        {"16 collision circles become 15", [](R& r) { r.collisionCircleCount = 16; },
         [](const R& r) { return r.collisionCircleCount == 15; }},
        {"17 glows become 16", [](R& r) { r.glowCount = 17; }, [](const R& r) { return r.glowCount == 16; }},
        {"a short runway and narrow capture become 1", [nan](R& r) { r.runwayLength = 0, r.captureAngle = nan; },
         [](const R& r) { return r.runwayLength == 1 && r.captureAngle == 1; }},
        {"negative speeds and radii become 0",
         [](R& r) { r.escortSpeed = -5, r.cruiseYawRate = -1, r.collisionCircleRadius[9] = -3, r.smokeRate = -2; },
         [](const R& r) {
             // Circle 9 lies beyond the record's two circles in use, so the radius rule must cover
             // the whole array and not stop at collisionCircleCount.
             return r.escortSpeed == 0 && r.cruiseYawRate == 0 && r.collisionCircleRadius[9] == 0 && r.smokeRate == 0;
         }},
        {"flags above 1 become 1",
         [](R& r) { r.turretEnabled[15] = 3, r.collisionCircleExplodes[2] = 7, r.landedSpeech.enabled = 2; },
         [](const R& r) {
             return r.turretEnabled[15] == 1 && r.collisionCircleExplodes[2] == 1 && r.landedSpeech.enabled == 1;
         }},
        {"positions, gaps and heights are left alone",
         [](R& r) { r.runwayX = -300, r.approachGap = -4, r.hullHeight = -2, r.smokeEmitterLimit = 999; },
         [](const R& r) { return r.runwayX == -300 && r.approachGap == -4 && r.smokeEmitterLimit == 999; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        R record = DeckRecord();
        // The reserved words start as rubbish in every case and must end as zero. The cases that
        // expect false also show that clearing them does not count as a correction.
        std::memset(record.reserved, 0x3C, sizeof(record.reserved));
        c.change(record);
        EXPECT_EQ(ValidateCarrierRecord(&record), c.reported);
        EXPECT_TRUE(c.holds(record));
        EXPECT_EQ(record.reserved[CarrierLayout::kReservedWords - 1], 0u);
    }
}

TEST_F(CarrierRecordTest, AnOverlayNotLoadedYetKeepsItsIDForTheNextResolution)
{
    CarrierPropertiesResource r = DeckRecord();
    r.overlayEnabled[7] = 1, r.overlayImageID[7] = 24850; // a sheet the level loads later
    // A missing sheet does not make the load fail. The message is logged, only slot 3 is counted,
    // and slot 7 keeps its ID so that it can be looked up later.
    ASSERT_TRUE(LoadCarriers({{1000, CarrierBytes(r, ResourceLayout::kBigEndian)}}, ResourceLayout::kBigEndian));
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 24850."));
    const CarrierPropertiesResource* read = carriers->GetCarrierRecord(0);
    EXPECT_EQ(read->overlayCount, 1u);
    EXPECT_EQ(read->overlayImageID[7], 24850u);
    // The level's sprites are loaded before the briefing resolves the references again.
    ASSERT_TRUE(state.AddSheet(24850, 1, 0.0, 0, 32));
    carriers->UpdateExternalReferences();
    // `read` was fetched before the update and shows the new count, so the references are resolved
    // again in the stored record itself.
    EXPECT_EQ(read->overlayCount, 2u);
    EXPECT_NE(carriers->GetCarrierImages(0)->overlay[7], nullptr);
}

TEST_F(CarrierRecordTest, ConsistencyChecks)
{
    CarrierPropertiesResource good = DeckRecord();
    // The reference is enabled but leads nowhere, so the impact explosion check below must count
    // 0: being switched on is not enough to pass.
    good.impactExplosion = {1, 1000, 0}; // no explosion records here: never found
    CarrierPropertiesResource bare;
    MakeDefaultCarrierRecord(&bare);
    ASSERT_TRUE(LoadCarriers({{1000, CarrierBytes(good, ResourceLayout::kBigEndian)},
                              {1001, CarrierBytes(bare, ResourceLayout::kBigEndian)}},
                             ResourceLayout::kBigEndian));
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the carrier."));
    using Check = bool (CarrierManager::*)(uint32_t*) const;
    // `passing` is how many of the two loaded records should meet the check. A count of 1 means
    // that the full record passes and the default one does not.
    const struct
    {
        const char* what;
        Check check;
        uint32_t passing;
    } cases[] = {
        {"hull images", &CarrierManager::StatusCarriersHaveBaseImages, 1},
        {"turrets", &CarrierManager::StatusCarriersHaveTurrets, 1},
        {"armed turrets", &CarrierManager::StatusCarriersHaveTurretWeapons, 1},
        {"impact explosions", &CarrierManager::StatusCarriersHaveImpactExplosions, 0},
        {"death explosions", &CarrierManager::StatusCarriersHaveDeathExplosions, 0},
        {"capture areas (the defaults pass)", &CarrierManager::StatusCarriersHaveCaptureAreas, 2},
        {"collision circles", &CarrierManager::StatusCarriersHaveCollisionCircles, 1},
        {"awareness", &CarrierManager::StatusCarriersHaveAwarenessDistance, 2},
        {"escort speed", &CarrierManager::StatusCarriersHaveEscortVelocity, 2},
        {"escort turn rate", &CarrierManager::StatusCarriersHaveEscortYawRate, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The odd starting value shows that the check writes the count itself, even when the
        // answer is 0.
        uint32_t count = 99;
        // A check returns true only if both records pass. The inner parentheses are required,
        // because a call binds more tightly than ->*.
        EXPECT_EQ((carriers.get()->*c.check)(&count), c.passing == 2);
        EXPECT_EQ(count, c.passing);
    }
}

TEST_F(CarrierRecordTest, EditingMembers)
{
    ASSERT_TRUE(LoadCarriers({{1000, CarrierBytes(DeckRecord(), ResourceLayout::kBigEndian)}},
                             ResourceLayout::kBigEndian));
    carriers->tables = EmptyRecordTables();
    EXPECT_FALSE(carriers->Initialize());
    EXPECT_TRUE(log.Contains("CarrierManager object is already initialized."));
    const uint32_t index = carriers->CreateNewDefaultCarrier(MString("Default"));
    // The new record takes the ID after the loaded 1000.
    EXPECT_EQ(carriers->GetResourceIDFromIndex(index), 1001u);
    const CarrierPropertiesResource* made = carriers->GetCarrierRecord(index);
    EXPECT_EQ(made->turretsFailWithHull, 1u);
    EXPECT_EQ(made->collisionCircleRadius[15], 16.0f);
    EXPECT_EQ(made->escortYawRate, 22.5f);
    EXPECT_EQ(made->turretID[0], CarrierLayout::kNone);

    // The resource gets ID 5000, which no loaded carrier has, so a match found below rests on the
    // contents and description and not on the ID.
    auto resource = [](const CarrierPropertiesResource& r, const char* description) {
        auto* created = new MResource();
        created->CreateResource(CarrierLayout::kType, 5000, description, sizeof(r), &r);
        return std::unique_ptr<MResource>(created);
    };
    CarrierPropertiesResource copy = *carriers->GetCarrierRecord(0);
    copy.turretIndex[0] = 42; // filled at load, not compared
    const MString description = carriers->GetResource(0)->GetResourceDescription();
    uint32_t found = 0;
    // The temporary resource lives until the end of the whole statement, so the raw pointer stays
    // valid during the call. `found` receives the ID of the stored match.
    EXPECT_TRUE(carriers->DoesResourceAlreadyExist(resource(copy, description.Data()).get(), &found));
    EXPECT_EQ(found, 1000u);
    EXPECT_FALSE(carriers->DoesResourceAlreadyExist(resource(copy, "only the name differs").get(), &found));
    // The stored record counted two turrets at load, so a copy that says 1 no longer matches,
    // although the description is the same again.
    copy.turretCount = 1; // counted at load, and compared
    EXPECT_FALSE(carriers->DoesResourceAlreadyExist(resource(copy, description.Data()).get(), &found));

    MResourceIDTranslator translator;
    // Translations are kept by resource type as well as ID. Turret 1000 becomes 1040 and sprite
    // sheet 24801 becomes 24900, while the hull's sheet 24800 has no entry and must come through
    // unchanged.
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("TURR"), 1000, 1040));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SPRT"), kOverlaySheet, 24900));
    std::unique_ptr<MResource> merged = resource(DeckRecord(), "merged");
    carriers->TranslateResourceIDs(merged.get());
    // The IDs are rewritten inside the resource's own data, so the pointer is taken from `merged`
    // and is valid only while that object lives.
    const auto* translated = reinterpret_cast<const CarrierPropertiesResource*>(merged->GetResourceDataPointer());
    EXPECT_EQ(translated->turretID[0], 1040u);
    EXPECT_EQ(translated->turretID[5], 1040u);
    EXPECT_EQ(translated->overlayImageID[3], 24900u);
    EXPECT_EQ(translated->hullImageID, kHullSheet);
}

} // namespace
