// The 'MOLN' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its one reference, its resource list,
// its default and the comparison of records.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "CloudFixture.h"
#include "MResource.h"
#include "ResourceListManager.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace cloud_test;

using CloudRecordTest = CloudFixture;

// A record with a distinct value in every field.
CloudPropertiesResource Distinct()
{
    // The values all lie within the validation limits: ranges in rising order, percentages from 0
    // to 100, flags of 0 or 1. Reading must therefore return them unchanged, and the validation
    // test can use the same record as one that needs no repair.
    CloudPropertiesResource r = PlainRecord();
    r.spriteImageID = kAnimatedSheet;
    r.minimumSpeed = 12.5f, r.maximumSpeed = 40.25f;
    r.wanderFlag = 1, r.instantTurnFlag = 1;
    r.minimumTurnRate = 3, r.maximumTurnRate = 7;
    r.minimumHeadingChange = 11, r.maximumHeadingChange = 13;
    r.minimumWanderInterval = 2, r.maximumWanderInterval = 4.5f;
    r.spinFlag = 1, r.minimumSpinRate = -6, r.maximumSpinRate = 9;
    r.randomSpinDirectionFlag = 1;
    r.scalePercent = 250;
    r.redPercent = 10, r.greenPercent = 20, r.bluePercent = 30, r.unusedPercent = 40;
    // A shadow flag of 5 shows that this flag is neither cut to 1 nor lost, unlike the other
    // flags.
    r.shadowFlag = 5;
    r.height = 77;
    r.shadowIntensityPercent = 66;
    return r;
}

TEST_F(CloudRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const CloudPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each byte order starts with new managers, since a cloud manager that is already
        // initialized refuses a second Initialize and would still hold the records of the first
        // pass.
        manager = std::make_unique<CloudManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        ASSERT_TRUE(manager->Initialize());
        // 1001 is one word short, 1002 has another kind's header, 1003 a bad
        // end tag, 1004 is old but of the full size and stays, 1005 old and long.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        DropLastBytes(shortRecord, 4);
        CloudPropertiesResource otherKind = written;
        // The header is changed in the record before RecordBytes writes it out, so it goes through
        // the same byte ordering as the other fields.
        VersionedRecordHeader::Make(FourCharCode("GOOD")).Write(otherKind.header, false);
        std::vector<uint8_t> badTag = RecordBytes(written, order);
        // The end tag is the last four bytes of the 32-byte header. It is overwritten in the
        // finished bytes, and four equal characters read the same in both orders.
        std::memcpy(badTag.data() + 28, "++++", 4);
        CloudPropertiesResource old = written;
        // This version is one below the 0x01010101 of a default record. With the full size such a
        // record is kept.
        VersionedRecordHeader::Make(CloudLayout::kType, 0x01010100).Write(old.header, false);
        std::vector<uint8_t> oldLong = RecordBytes(old, order);
        // Adds eight zero bytes, so the old record no longer has the expected length and is
        // dropped.
        oldLong.resize(oldLong.size() + 8);
        // Load numbers the records from 1000 in the order given, so their places in this list
        // decide the IDs checked below.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, RecordBytes(otherKind, order), badTag,
                          RecordBytes(old, order), oldLong},
                         order))
            << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 2u) << log.Content();
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        // The survivors close up in index but keep their IDs: index 1 is resource 1004, not 1001.
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1004u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        EXPECT_TRUE(log.Contains("The version header information does not exist."));
        EXPECT_TRUE(log.Contains("Deleting resource ID 1003 as a result."));
        for (uint32_t index : {0u, 1u})
        {
            const CloudPropertiesResource* read = manager->GetCloudRecord(index);
            ASSERT_NE(read, nullptr);
            // This holds for the old record too, so its lower version does not count as a
            // difference in values.
            EXPECT_TRUE(SameCloudValues(*read, written));
            EXPECT_EQ(read->maximumSpeed, 40.25f);
            EXPECT_EQ(read->minimumSpinRate, -6.0f);
            EXPECT_EQ(read->shadowFlag, 5u) << "the shadow flag is not validated";
            // The stored word stays 0 even though the sheet is loaded; the image has to be fetched
            // through GetCloudImage with the record's index.
            EXPECT_EQ(read->spriteImage, 0u) << "the sprite is kept beside the record";
            EXPECT_NE(manager->GetCloudImage(index), nullptr);
        }
        // The next pass opens a container of the same name, so this one is closed first.
        opened.File()->CloseResourceFile();
    }
}

// Each case changes a valid plain record, validates it and checks both the repaired values and the
// returned flag, which tells whether a repair was reported.
TEST_F(CloudRecordTest, ValidationRules)
{
    using R = CloudPropertiesResource;
    // A value that is not a number fails every ordered comparison, so a simple test for less than
    // 1 would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        // False is for values that are kept as they are, and also for the reserved words, which
        // are zeroed without being reported.
        bool reported = true; // validation says it changed the record
    };
    const Case cases[] = {
        {"speeds 30 and 10 are exchanged", [](R& r) { r.minimumSpeed = 30, r.maximumSpeed = 10; },
         [](const R& r) { return r.minimumSpeed == 10 && r.maximumSpeed == 30; }},
        {"every reversed range is exchanged",
         [](R& r) {
             // The ranges are all reversed in one record, so exchanging one pair must not keep the
             // others from being checked.
             r.minimumTurnRate = 5, r.maximumTurnRate = 1;
             r.minimumHeadingChange = 9, r.maximumHeadingChange = 3;
             r.minimumWanderInterval = 8, r.maximumWanderInterval = 2;
             r.minimumSpinRate = 4, r.maximumSpinRate = -4;
         },
         [](const R& r) {
             // The ends are swapped, not clamped: a spin rate of 4 to -4 becomes -4 to 4, so
             // negative rates are valid.
             return r.minimumTurnRate == 1 && r.maximumTurnRate == 5 && r.minimumHeadingChange == 3 &&
                    r.maximumHeadingChange == 9 && r.minimumWanderInterval == 2 && r.maximumWanderInterval == 8 &&
                    r.minimumSpinRate == -4 && r.maximumSpinRate == 4;
         }},
        {"flags of 7 become 1",
         [](R& r) { r.wanderFlag = 7, r.instantTurnFlag = 2, r.spinFlag = 0x80000000u, r.randomSpinDirectionFlag = 9; },
         [](const R& r) {
             return r.wanderFlag == 1 && r.instantTurnFlag == 1 && r.spinFlag == 1 && r.randomSpinDirectionFlag == 1;
         }},
        {"a shadow flag of 5 stays 5", [](R& r) { r.shadowFlag = 5; }, [](const R& r) { return r.shadowFlag == 5; },
         false},
        {"a draw scale of 0.5 becomes 1", [](R& r) { r.scalePercent = 0.5f; },
         [](const R& r) { return r.scalePercent == 1; }},
        {"a draw scale that is not a number becomes 1", [nan](R& r) { r.scalePercent = nan; },
         [](const R& r) { return r.scalePercent == 1; }},
        {"a red of 120 becomes 100, a blue of -5 becomes 0", [](R& r) { r.redPercent = 120, r.bluePercent = -5; },
         [](const R& r) { return r.redPercent == 100 && r.bluePercent == 0; }},
        {"the unread percent and the shadow intensity are clamped",
         [](R& r) { r.unusedPercent = 300, r.shadowIntensityPercent = -1; },
         [](const R& r) { return r.unusedPercent == 100 && r.shadowIntensityPercent == 0; }},
        {"a height of -8 becomes 0", [](R& r) { r.height = -8; }, [](const R& r) { return r.height == 0; }},
        {"negative speeds and intervals are kept",
         [](R& r) { r.minimumSpeed = -20, r.maximumSpeed = -10, r.minimumWanderInterval = -3; },
         [](const R& r) { return r.minimumSpeed == -20 && r.maximumSpeed == -10 && r.minimumWanderInterval == -3; },
         false},
        {"the reserved words are zeroed", [](R& r) { r.reserved[0] = 7, r.reserved[255] = 9; },
         [](const R& r) { return r.reserved[0] == 0 && r.reserved[255] == 0; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new record for each case keeps one repair from showing up in the next.
        R r = PlainRecord();
        c.change(r);
        EXPECT_EQ(ValidateCloudRecord(&r), c.reported);
        EXPECT_TRUE(c.holds(r));
    }
    R fine = Distinct();
    EXPECT_FALSE(ValidateCloudRecord(&fine)) << "a valid record is left as it is";
}

TEST_F(CloudRecordTest, TheDefaultRecordWithoutAnImageIsKeptAndLogged)
{
    CloudPropertiesResource r;
    MakeDefaultCloudRecord(&r);
    // The reserved block starts at byte 132 and has 256 words: 132 + 256 * 4 = 1156. The stored
    // size must match this exactly, so a field can only be added by taking words from the reserve.
    EXPECT_EQ(sizeof(r), 1156u);
    EXPECT_EQ(r.header[2], 0x01010101u);
    EXPECT_EQ(r.minimumSpeed, 5.0f);
    EXPECT_EQ(r.maximumWanderInterval, 20.0f);
    EXPECT_EQ(r.shadowFlag, 1u);
    EXPECT_EQ(r.height, 64.0f);
    for (uint32_t word : r.reserved)
        ASSERT_EQ(word, 0u);
    // LoadRecords also compares the number of records held with the number given, so passing here
    // means that a missing sprite does not drop the cloud.
    ASSERT_TRUE(LoadRecords({r}));
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 99999999."));
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the cloud."));
    // Callers must be ready for a null image: the record stays usable, with its image index set to
    // none.
    EXPECT_EQ(manager->GetCloudImage(0), nullptr);
    EXPECT_EQ(manager->GetCloudRecord(0)->spriteImage, 0u);
    EXPECT_EQ(manager->GetCloudRecord(0)->spriteImageIndex, CloudLayout::kNone);

    // A second default goes under the next free ID.
    const uint32_t index = manager->CreateNewDefaultCloud(MString("Another"));
    // 1000 is taken by the record loaded above, so the new one gets 1001.
    EXPECT_EQ(manager->GetResourceIDFromIndex(index), 1001u);
    EXPECT_EQ(manager->GetResource(index)->GetResourceLength(), 1156u);
    // SetUp has already initialized this manager, so a second call must fail and say so in the
    // log.
    EXPECT_FALSE(manager->Initialize());
    EXPECT_TRUE(log.Contains("CloudManager object is already initialized."));
}

TEST_F(CloudRecordTest, TheResourceListNamesTheImageAndTheIDsTranslate)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    // Remembers the global list manager before the next lines point it at a local one, which does
    // not outlive this test.
    SavedGlobals listSaved(ResourceListManager::resourceListManager);
    ResourceListManager lists;
    ResourceListManager::resourceListManager = &lists;
    // The level 3 is passed on to the item unchanged, and the entry names the sprite sheet that
    // the cloud refers to, not the cloud itself.
    EXPECT_TRUE(manager->AddResourceListInfo(3, 1000));
    EXPECT_FALSE(manager->AddResourceListInfo(3, 1077)) << "not held: nothing";
    // Still one item after two calls, so the unknown ID 1077 added nothing.
    ASSERT_EQ(lists.Items().Count(), 1);
    const ResourceListItem* item = lists.Items().GetItem(0);
    EXPECT_EQ(item->level, 3u);
    EXPECT_EQ(item->type, FourCharCode("SPRT"));
    EXPECT_EQ(item->resourceID, kStillSheet);
}

TEST_F(CloudRecordTest, RecordsDifferingOnlyInWordsFilledAtLoadAreTheSame)
{
    const CloudPropertiesResource stored = Distinct();
    ASSERT_TRUE(LoadRecords({stored}));
    // Starts from the record as loaded and then alters only words that loading fills in itself, so
    // the comparison has to ignore them.
    CloudPropertiesResource candidate = *manager->GetCloudRecord(0);
    candidate.reserved[10] = 3;
    candidate.spriteImageIndex = 12;
    candidate.spriteImage = 0x55;
    // The string is kept in a variable because the description pointer points into it and is used
    // until the end of the test.
    MString held = manager->GetResource(0)->GetResourceDescription();
    char* description = const_cast<char*>(held.Data());
    MResource same;
    // Type and description match the held resource, so the record's values decide the result. The
    // ID differs on purpose: 1 here against 1000.
    ASSERT_TRUE(same.CreateResource(CloudLayout::kType, 1, description, sizeof(candidate),
                                    reinterpret_cast<uint8_t*>(&candidate)));
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&same, &found));
    // The ID given back is that of the record already held, which a caller can use in place of the
    // candidate's own.
    EXPECT_EQ(found, CloudLayout::kFirstID);

    // Each change touches one field: intensity 66 to 67, shadow flag 5 to 1, and the animated
    // sheet to the still one. Flags 5 and 1 both mean a shadow, yet they count as different
    // because the stored values are compared.
    for (const auto& change : std::initializer_list<std::function<void(CloudPropertiesResource&)>>{
             [](CloudPropertiesResource& r) { r.shadowIntensityPercent = 67; },
             [](CloudPropertiesResource& r) { r.shadowFlag = 1; },
             [](CloudPropertiesResource& r) { r.spriteImageID = kStillSheet; }})
    {
        // Copies the matching candidate again each time, so a mismatch can come only from the one
        // change applied to it.
        CloudPropertiesResource differs = candidate;
        change(differs);
        MResource other;
        ASSERT_TRUE(other.CreateResource(CloudLayout::kType, 2, description, sizeof(differs),
                                         reinterpret_cast<uint8_t*>(&differs)));
        EXPECT_FALSE(manager->DoesResourceAlreadyExist(&other, &found));
    }
}

} // namespace
