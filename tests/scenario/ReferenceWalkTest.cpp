// The one description of a record's references walked three ways: what each
// kind of entry resolves, renumbers and lists, and what it leaves alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "MResourceIDTranslator.h"
#include "PlatformFolders.h"
#include "ReferenceWalk.h"
#include "ResourceListManager.h"

namespace {

using properties_references::kNone;

using Listed = std::vector<std::pair<uint32_t, uint32_t>>; // level, ID

// A referenced family: the IDs it holds (at their table index); the IDs
// handed to its list step go to `listed`, which the families may share.
struct HeldRecords
{
    // A record's position here is its table index, so the order of these IDs sets the indexes the
    // tests expect: in {1000, 1001, 1002} the ID 1002 resolves to 2.
    std::vector<uint32_t> ids;
    // Not owned. It must point to a live list before AddResourceListInfo is called, which does not
    // check it.
    Listed* listed = nullptr;

    // A linear search in which the first match wins. On a miss `index` is left unwritten, so any
    // none value found in the record afterwards was put there by the walk.
    bool GetResourceIndex(uint32_t id, uint32_t* index) const
    {
        for (uint32_t i = 0; i < ids.size(); i++)
            if (ids[i] == id)
            {
                *index = i;
                return true;
            }
        return false;
    }
    // Appends without sorting or dropping duplicates, so the shared list keeps the exact order in
    // which the walk took the references.
    void AddResourceListInfo(uint32_t level, uint32_t id) { listed->emplace_back(level, id); }
};

// A record of every kind of entry a family describes.
struct Record
{
    // The 7s, 5s and 9s in this record are markers that differ from what resolving writes. A word
    // that should be cleared and was not, or that should be left and was not, shows.
    uint32_t imageID = kNone, imageSlot = 7, imageFlag = 1;
    uint32_t spareImageID = kNone, spareImageIndex = 5, spareImageSlot = 7;
    uint32_t overlayID[3] = {kNone, kNone, kNone}, overlaySlot[3] = {7, 7, 7}, overlayFlag[3] = {1, 1, 1};
    // As 9 is not 1, the overlays also count as absent for listing until a test sets this word to
    // 1.
    uint32_t overlaysPresent = 9, overlayCount = 9;
    uint32_t soundID = kNone, soundIndex = 0, soundFlag = 0;
    uint32_t mountID[4] = {kNone, kNone, kNone, kNone}, mountIndex[4] = {}, mountFlag[4] = {};
    uint32_t mountCount = 9;
    // Switches the whole bay run: with 0 here no bay is listed, whatever its own flag says.
    uint32_t launchFlag = 0;
    uint32_t bayID[2] = {kNone, kNone}, bayIndex[2] = {}, bayFlag[2] = {};
    // The trails have no flag words; the index word itself decides whether a trail is listed.
    uint32_t trailID[2] = {kNone, kNone}, trailIndex[2] = {};
    uint32_t ownID[2] = {kNone, kNone}, ownIndex[2] = {};
};

// Receives the image pointers, which are kept outside the record. No test here gives the walk an
// image it can load, so they stay null.
struct Loaded
{
    SpriteImage* image = nullptr;
    SpriteImage* spare = nullptr;
    SpriteImage* overlay[3] = {};
};

// The families hold the address of `listed` in the same object. A copy would still append to the
// list of the original, so pass this by reference.
struct Families
{
    Listed listed; // by every family, in order
    // The first brace is an empty set of held IDs, the second the shared list. A test fills in
    // only the IDs it wants found.
    HeldRecords sounds{{}, &listed}, mounts{{}, &listed}, bays{{}, &listed}, trails{{}, &listed}, own{{}, &listed};
};

// The description walked by every test, in the order it resolves: the
// list takes the mounts before the sound.
void Describe(ReferenceWalk& walk, Record& r, Loaded& out, Families& f)
{
    walk.Image(r.imageID, r.imageSlot, out.image, r.imageFlag == 1);
    // The last argument is the listing flag, fixed at false here: the spare image is resolved and
    // renumbered but never put on a list.
    walk.ImageOrNone(r.spareImageID, r.spareImageIndex, r.spareImageSlot, out.spare, false);
    // Resolving writes both the present word and the count. There is no listing flag here, as the
    // overlays are listed by a step of their own further down.
    walk.CountedImages(r.overlayID, r.overlaySlot, out.overlay, r.overlaysPresent, r.overlayCount);
    // Passing false keeps the sound off the list at this point; the List step after the mounts
    // takes it instead. Listing it here would put 3000 ahead of the mounts.
    walk(&f.sounds, "SCAT", r.soundID, r.soundIndex, false, "Could not get index for sound category ID %d.");
    walk.CountedRun(&f.mounts, "TURR", r.mountID, r.mountIndex, r.mountCount, family_references::Flagged(r.mountFlag),
                    "Could not get index for turret ID %d.");
    walk.List(&f.sounds, r.soundID, r.soundFlag == 1);
    // The present word is read when the description reaches this line, so it must come after
    // CountedImages, which may just have rewritten it.
    walk.ListImages(r.overlayID, family_references::Flagged(r.overlayFlag, r.overlaysPresent == 1));
    // A bay is listed only if its own flag is 1 and the launch flag is 1. The flags affect listing
    // alone: resolving and renumbering handle the bays either way.
    walk.Run(&f.bays, "EAIR", r.bayID, r.bayIndex, family_references::Flagged(r.bayFlag, r.launchFlag == 1),
             "Could not get index for enemy aircraft ID %d.");
    walk.Run(&f.trails, "PART", r.trailID, r.trailIndex, family_references::WhereResolved(r.trailIndex),
             "Could not get index for particle ID %d.");
    // Takes neither a type nor slots to list, so these IDs are looked up when resolving and
    // skipped by the other two walks.
    walk.ResolveOnly(&f.own, r.ownID, r.ownIndex, "Could not get index for split ID %d.");
}

// The bay flags and the launch flag are left at 0 and the bay must still resolve, since flags only
// choose what is listed. One mount ID is not held, which must mark the walk incomplete without
// stopping the entries after it.
TEST(ReferenceWalkTest, ResolvingLooksEveryReferenceUpWhateverItsFlags)
{
    Families f;
    f.sounds.ids = {3000, 3001};
    f.mounts.ids = {1000, 1001, 1002};
    f.bays.ids = {2000};
    f.own.ids = {1500, 1501};
    Record r;
    r.soundID = 3001;
    r.mountID[0] = 1002, r.mountID[2] = 1000, r.mountID[3] = 1009; // the last is not held
    r.bayID[1] = 2000;                                              // its bays are off
    r.ownID[1] = 1501;
    Loaded out;
    ReferenceWalk walk = ReferenceWalk::Resolving(nullptr);
    Describe(walk, r, out, f);

    // Only mount 1009 causes this. Empty slots do not count as missing, as the next test shows
    // with a record that is mostly empty.
    EXPECT_FALSE(walk.Complete());
    EXPECT_EQ(r.soundIndex, 1u);
    EXPECT_EQ(r.mountIndex[0], 2u);
    // The word started at 0, which is a valid index. An empty slot must be overwritten with none,
    // or it would point at the first record of the table.
    EXPECT_EQ(r.mountIndex[1], kNone);
    EXPECT_EQ(r.mountIndex[2], 0u);
    EXPECT_EQ(r.mountIndex[3], kNone);
    // Counted: those that resolved, flag or no flag.
    EXPECT_EQ(r.mountCount, 2u);
    EXPECT_EQ(r.bayIndex[0], kNone);
    // Index 0 is a successful lookup here: 2000 is the only bay held.
    EXPECT_EQ(r.bayIndex[1], 0u);
    EXPECT_EQ(r.ownIndex[0], kNone);
    EXPECT_EQ(r.ownIndex[1], 1u);
    // Images naming none: slot words cleared, nothing loaded, none present.
    EXPECT_EQ(r.imageSlot, 0u);
    EXPECT_EQ(r.spareImageSlot, 0u);
    EXPECT_EQ(r.spareImageIndex, kNone);
    EXPECT_EQ(r.overlaySlot[1], 0u);
    EXPECT_EQ(r.overlaysPresent, 0u);
    EXPECT_EQ(r.overlayCount, 0u);
    // Resolving lists nothing.
    EXPECT_TRUE(f.listed.empty());
}

// Covers both sides of Complete: a single held reference among empty slots passes, and one image
// that cannot be loaded fails.
TEST(ReferenceWalkTest, ResolvingIsCompleteWhenEveryNamedReferenceIsHeld)
{
    Families f;
    f.mounts.ids = {1000};
    Record r;
    r.mountID[1] = 1000;
    Loaded out;
    ReferenceWalk walk = ReferenceWalk::Resolving(nullptr);
    Describe(walk, r, out, f);
    EXPECT_TRUE(walk.Complete());
    // The resolved mount sits in slot 1 behind an empty slot 0 and still counts. A counted run
    // counts the resolved slots wherever they are, unlike a leading run.
    EXPECT_EQ(r.mountCount, 1u);

    // A named image that cannot be loaded leaves the walk incomplete and its
    // index word none.
    Record named;
    named.spareImageID = 4000;
    // A new walk is needed because Complete reports on all that a walk has resolved so far.
    ReferenceWalk imageWalk = ReferenceWalk::Resolving(nullptr);
    Describe(imageWalk, named, out, f);
    EXPECT_FALSE(imageWalk.Complete());
    EXPECT_EQ(named.spareImageIndex, kNone);
    EXPECT_EQ(out.spare, nullptr);
}

// The translations form chains, such as SPRT 4000 to 4001 to 4002. An image ID of 4000 must end as
// 4001; translated twice it would be 4002. The last pair, 4004 to 4005, is there so that a second
// translation of overlay 4003 would show as well.
TEST(ReferenceWalkTest, RenumberingTranslatesEachDescribedIDOnceByItsType)
{
    MResourceIDTranslator translator;
    // Each ID is translated to the next number of its type: an ID renumbered
    // twice, or by another type, shows.
    const std::pair<const char*, uint32_t> translations[] = {
        {"SPRT", 4000}, {"SPRT", 4001}, {"SPRT", 4002}, {"SPRT", 4003}, {"SCAT", 3000}, {"TURR", 1000},
        {"TURR", 1001}, {"EAIR", 2000}, {"PART", 5000}, {"SPRT", 4004}};
    for (const auto& [type, id] : translations)
    {
        // Rebuilds the four characters and their terminator as an array, the same shape as a
        // literal such as "TURR", because the table entry is only a pointer.
        const char code[5] = {type[0], type[1], type[2], type[3], 0};
        ASSERT_TRUE(translator.AddNewTranslation(FourCharCode(code), id, id + 1));
    }
    // No family holds any ID. Renumbering has to work from the translator alone, without a table
    // lookup.
    Families f;
    Record r;
    r.imageID = 4000, r.spareImageID = 4001, r.overlayID[0] = 4002, r.overlayID[2] = 4003;
    r.soundID = 3000;
    r.mountID[1] = 1000, r.mountID[3] = 1001;
    r.bayID[0] = 2000;
    r.trailID[1] = 5000;
    // TURR 1000 has a translation, so this ID would change if the walk wrongly treated it as a
    // turret.
    r.ownID[0] = 1000; // resolved only: its family renumbers it by a step of its own
    // Values that neither a lookup nor a recount would give, so that any write to them during
    // renumbering shows.
    r.mountIndex[1] = 33, r.mountCount = 9;
    Loaded out;
    ReferenceWalk walk = ReferenceWalk::Renumbering(translator);
    Describe(walk, r, out, f);

    EXPECT_EQ(r.imageID, 4001u);
    EXPECT_EQ(r.spareImageID, 4002u);
    EXPECT_EQ(r.overlayID[0], 4003u);
    EXPECT_EQ(r.overlayID[1], kNone);
    EXPECT_EQ(r.overlayID[2], 4004u);
    EXPECT_EQ(r.soundID, 3001u);
    EXPECT_EQ(r.mountID[1], 1001u);
    EXPECT_EQ(r.mountID[3], 1002u);
    EXPECT_EQ(r.bayID[0], 2001u);
    EXPECT_EQ(r.trailID[1], 5001u);
    EXPECT_EQ(r.ownID[0], 1000u);
    // Renumbering touches IDs only.
    EXPECT_EQ(r.mountIndex[1], 33u);
    EXPECT_EQ(r.mountCount, 9u);
    EXPECT_EQ(r.imageSlot, 7u);
    EXPECT_EQ(r.overlaysPresent, 9u);
}

// The families hold no IDs, so the lists come from the words stored in the record. Sprites go to
// the list manager, while the other references go through their family's own list step.
TEST(ReferenceWalkTest, ListingFollowsTheFlagsInTheListsOwnOrder)
{
    Families f;
    Record r;
    r.imageID = 4000;
    r.overlayID[0] = 4010, r.overlayID[1] = 4011, r.overlayID[2] = 4012;
    // Overlays 0 and 2 keep their default flag of 1. With the present word at 1, sprites 4010 and
    // 4012 are listed and 4011 is not.
    r.overlayFlag[1] = 0, r.overlaysPresent = 1;
    r.soundID = 3000, r.soundFlag = 1;
    r.mountID[0] = 1000, r.mountID[1] = 1001, r.mountID[2] = 1002;
    r.mountFlag[0] = 1, r.mountFlag[2] = 1;
    r.bayID[0] = 2000, r.bayFlag[0] = 1; // its bays are off
    // Index 3 stands for a trail resolved earlier, so 5000 is listed; the none index keeps 5001
    // off although it names an ID.
    r.trailID[0] = 5000, r.trailIndex[0] = 3, r.trailID[1] = 5001, r.trailIndex[1] = kNone;
    r.ownID[0] = 1500;
    Loaded out;
    ResourceListManager lists;
    // The level, the text and the record's ID given here come back on the listed sprites, which
    // the loop below checks.
    ReferenceWalk walk = ReferenceWalk::Listing(lists, 4, "test kind", 1234);
    Describe(walk, r, out, f);

    // The sound is taken where the list takes it, after the mounts; the bays
    // and the family's own references are not listed.
    EXPECT_EQ(f.listed, (Listed{{4, 1000}, {4, 1002}, {4, 3000}, {4, 5000}}));
    // The family's own sprites, as its own.
    std::set<uint32_t> sprites;
    // Collected into a set, so this test fixes which sprites are listed but not their order or
    // whether one is repeated.
    for (int i = 0; i < lists.Items().Count(); i++)
    {
        const ResourceListItem* item = lists.Items().GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, FourCharCode("SPRT"));
        EXPECT_EQ(item->level, 4u);
        EXPECT_STREQ(item->fromText, "test kind");
        EXPECT_EQ(item->fromResourceID, 1234u);
        sprites.insert(item->resourceID);
    }
    EXPECT_EQ(sprites, (std::set<uint32_t>{4000, 4010, 4012}));
    // Listing writes nothing into the record.
    EXPECT_EQ(r.imageSlot, 7u);
    EXPECT_EQ(r.overlayCount, 9u);
    EXPECT_EQ(r.mountCount, 9u);
}

// Checks the slot choosers on their own, without a walk. They are called with a slot number and
// answer whether that slot is listed.
TEST(ReferenceWalkTest, TheSlotsARunListsFollowTheirWords)
{
    // The words tell the rules apart. Flagged accepts exactly 1, so 2 and none fail; NotZero also
    // accepts 2 and none; WhereResolved rejects none alone and accepts 0, which is a valid index.
    const uint32_t words[4] = {1, 0, 2, kNone};
    struct Case
    {
        family_references::Slots<4> slots;
        std::vector<bool> listed;
    };
    const Case cases[] = {
        {family_references::Flagged(words), {true, false, false, false}},
        {family_references::Flagged(words, false), {false, false, false, false}},
        {family_references::NotZero(words), {true, false, true, true}},
        {family_references::WhereResolved(words), {true, true, true, false}},
    };
    for (size_t c = 0; c < std::size(cases); c++)
        for (size_t i = 0; i < 4; i++)
            EXPECT_EQ(cases[c].slots(i), cases[c].listed[i]) << "case " << c << " slot " << i;
    EXPECT_TRUE(family_references::AllWhile(true)(3));
    EXPECT_FALSE(family_references::AllWhile(false)(0));
    EXPECT_FALSE(family_references::kUnlisted(0));
}

// An image a record cannot do without, and a sheet only looked for.
struct Drawn
{
    uint32_t requiredID = kNone, requiredIndex = 5, requiredSlot = 7;
    uint32_t sheetID = kNone;
    SpriteImage* required = nullptr;
};

// The required image is always listed, while the caller decides about the sheet, so the listing
// test can switch it alone.
void DescribeDrawn(ReferenceWalk& walk, Drawn& d, bool sheetListed)
{
    walk.RequiredImage(d.requiredID, d.requiredIndex, d.requiredSlot, d.required, true);
    walk.Sheet(d.sheetID, sheetListed, "Could not get image for test glow ID %d.");
}

// A required image with no ID is an error and is logged, while a sheet with no ID is passed over
// in silence. Both are renumbered as SPRT and listed in the order they are described.
TEST(ReferenceWalkTest, ARequiredImageNamingNoneIsMissingAndASheetIsOnlyLookedFor)
{
    LogCapture log;
    const struct
    {
        uint32_t requiredID, sheetID;
        const char* expectedLine;
        bool sheetLogged;
    } cases[] = {
        {kNone, kNone, "Could not get sprite image for image resource 99999999.", false},
        {4000, 4100, "Could not get sprite image for image resource 4000.", true},
    };
    for (const auto& c : cases)
    {
        Drawn d;
        d.requiredID = c.requiredID, d.sheetID = c.sheetID;
        ReferenceWalk walk = ReferenceWalk::Resolving(nullptr);
        DescribeDrawn(walk, d, true);
        EXPECT_FALSE(walk.Complete()) << c.requiredID;
        // The log is shared by both cases, and a count of one holds because their required IDs
        // differ.
        EXPECT_EQ(log.Count(c.expectedLine), 1u);
        EXPECT_EQ(d.requiredIndex, kNone);
        EXPECT_EQ(d.requiredSlot, 0u);
        EXPECT_EQ(d.required, nullptr);
        EXPECT_EQ(d.sheetID, c.sheetID) << "resolving leaves the IDs";
        // The order of the cases matters: the one without a sheet runs first, before the line for
        // 4100 can have been logged by the other.
        EXPECT_EQ(log.Contains("Could not get image for test glow ID 4100."), c.sheetLogged);
    }
    // A sheet is no slot of the record: only its own line marks it missing.
    Drawn sheetOnly;
    sheetOnly.requiredID = kNone;
    sheetOnly.sheetID = 4200;
    ReferenceWalk sheets = ReferenceWalk::Resolving(nullptr);
    // Here the sheet is the only entry, so nothing else can make the walk incomplete. Its listing
    // flag is false and it is looked up all the same.
    sheets.Sheet(sheetOnly.sheetID, false, "Could not get image for test glow ID %d.");
    EXPECT_FALSE(sheets.Complete());
    EXPECT_TRUE(log.Contains("Could not get image for test glow ID 4200."));

    MResourceIDTranslator translator;
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SPRT"), 4000, 4001));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SPRT"), 4100, 4101));
    Drawn renumbered;
    renumbered.requiredID = 4000, renumbered.sheetID = 4100;
    ReferenceWalk renumbering = ReferenceWalk::Renumbering(translator);
    DescribeDrawn(renumbering, renumbered, true);
    EXPECT_EQ(renumbered.requiredID, 4001u);
    EXPECT_EQ(renumbered.sheetID, 4101u);
    EXPECT_EQ(renumbered.requiredIndex, 5u);
    EXPECT_EQ(renumbered.requiredSlot, 7u);

    for (bool sheetListed : {false, true})
    {
        ResourceListManager lists;
        Drawn listed;
        listed.requiredID = 4000, listed.sheetID = 4100;
        ReferenceWalk listing = ReferenceWalk::Listing(lists, 2, "test kind", 77);
        DescribeDrawn(listing, listed, sheetListed);
        std::vector<uint32_t> ids;
        for (int i = 0; i < lists.Items().Count(); i++)
            ids.push_back(lists.Items().GetItem(i)->resourceID);
        // A vector and not a set, so the order counts: the required image comes before the sheet.
        EXPECT_EQ(ids, sheetListed ? (std::vector<uint32_t>{4000, 4100}) : (std::vector<uint32_t>{4000}));
        EXPECT_EQ(listed.requiredIndex, 5u);
    }
}

// A run whose count is its leading resolved slots: counted when resolving,
// only the counted slots renumbered, every slot listed.
TEST(ReferenceWalkTest, ALeadingRunCountsItsLeadingResolvedSlotsAndRenumbersOnlyThose)
{
    Families f;
    f.mounts.ids = {1000, 1001};
    // The first two IDs are held, 1009 is not, and 1000 follows it. The count must therefore stop
    // at 2, and its starting value of 9 must be overwritten.
    uint32_t ids[4] = {1001, 1000, 1009, 1000}, indexes[4] = {}, count = 9;
    LogCapture log;
    ReferenceWalk resolving = ReferenceWalk::Resolving(nullptr);
    resolving.LeadingRun(&f.mounts, "WEAP", ids, indexes, count, family_references::AllWhile(true),
                         "Could not get index for weapon ID %d.");
    EXPECT_FALSE(resolving.Complete());
    EXPECT_TRUE(log.Contains("Could not get index for weapon ID 1009."));
    EXPECT_EQ(count, 2u) << "the slot after the missing one resolved but is not counted";
    EXPECT_EQ(indexes[3], 0u);

    MResourceIDTranslator translator;
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("WEAP"), 1000, 2000));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("WEAP"), 1001, 2001));
    ReferenceWalk renumbering = ReferenceWalk::Renumbering(translator);
    renumbering.LeadingRun(&f.mounts, "WEAP", ids, indexes, count, family_references::AllWhile(true),
                           "Could not get index for weapon ID %d.");
    // The translations move 1001 to 2001 and 1000 to 2000, leaving the IDs as {2001, 2000, 1009,
    // 1000} for the listing below.
    EXPECT_EQ(ids[0], 2001u);
    EXPECT_EQ(ids[1], 2000u);
    // ID 1000 has a translation, so only the count of 2 keeps this slot from changing.
    EXPECT_EQ(ids[3], 1000u) << "past the count: left as stored";
    EXPECT_EQ(count, 2u);

    for (bool enabled : {false, true})
    {
        // The families outlive the loop, so what one pass listed must be dropped before the next.
        f.listed.clear();
        ResourceListManager lists;
        ReferenceWalk listing = ReferenceWalk::Listing(lists, 6, "test kind", 1);
        listing.LeadingRun(&f.mounts, "WEAP", ids, indexes, count, family_references::AllWhile(enabled),
                           "Could not get index for weapon ID %d.");
        // All four slots are listed although the count is 2: listing goes by the slot chooser and
        // not by the count.
        EXPECT_EQ(f.listed, enabled ? (Listed{{6, 2001}, {6, 2000}, {6, 1009}, {6, 1000}}) : Listed{});
        EXPECT_EQ(count, 2u);
    }
}

} // namespace
