// The references of the explosions' and the particles' records: the order
// they resolve in (the order the missing ones are logged in, with their
// lines), which index words are none afterwards, which flags an explosion
// works out again, what a level's list takes from each and in which order,
// and which words a record merged into another file renumbers under which
// type.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ExplosionFixture.h"
#include "LogCapture.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "PlatformFolders.h"
#include "ResourceListManager.h"
#include "SavedGlobals.h"

namespace {

using Expl = ExplosionPropertiesResource;
using Part = ParticlePropertiesResource;
using Lines = std::vector<std::string>;

constexpr uint32_t kNone = 99999999;

std::string Line(const std::string& start, uint32_t id)
{
    return start + std::to_string(id) + ".";
}

class EffectReferencesTest : public ExplosionFixture
{
protected:
    Part Particle(uint32_t image, uint32_t child)
    {
        Part record = ParticleKind();
        record.imageID = image;
        record.childParticleID = child;
        return record;
    }
    // The items of `lists` of `type`: (resource ID, what listed it, its ID).
    struct Listed
    {
        uint32_t id;
        std::string from;
        uint32_t fromID;
        bool operator==(const Listed&) const = default;
    };
    static std::vector<Listed> Items(const ResourceListManager& lists, uint32_t type)
    {
        std::vector<Listed> items;
        for (int i = 0; i < lists.Items().Count(); i++)
        {
            const ResourceListItem* item = lists.Items().GetItem(i);
            EXPECT_EQ(item->level, 3u);
            if (item->type == type)
                items.push_back({item->resourceID, item->fromText, item->fromResourceID});
        }
        return items;
    }
};

TEST_F(EffectReferencesTest, AnExplosionResolvesItsParticlesThenItsDebrisThenItsSoundAndWorksOutItsFlags)
{
    AddTo(*particles, 1000, ParticleKind());
    AddTo(*particles, 1001, ParticleKind());
    AddTo(*debris, 1000, DebrisKind());
    Expl r = ExplosionKind();
    Lines expected;
    for (uint32_t n = 0; n < Expl::kEntries; n++)
    {
        // Every stored flag says used: the load works each out again.
        r.particleUsed[n] = r.debrisUsed[n] = 1;
        r.particleCount[n] = r.debrisCount[n] = 2;
        r.particleIndex[n] = r.debrisIndex[n] = 55;
        r.particleID[n] = 7000 + n;
        r.debrisID[n] = 7100 + n;
    }
    r.particleID[3] = kNone;                                      // names none: not looked up
    r.particleID[5] = 1000;                                       // found
    r.particleID[7] = 1001, r.particleCount[7] = 0x80000000u;     // found, but its count means nothing
    r.debrisID[1] = 1000, r.debrisCount[1] = 0;                   // found, but starts nothing
    r.debrisID[2] = 1000;                                         // found
    r.debrisID[6] = kNone;
    r.soundID = 7200;
    r.soundIndex = 55;
    for (uint32_t n : {0, 1, 2, 4, 6})
        expected.push_back("Could not get index for particle " + std::to_string(n + 1) + " with ID " +
                           std::to_string(7000 + n) + ".");
    for (uint32_t n : {0, 3, 4, 5, 7})
        expected.push_back("Could not get index for debris " + std::to_string(n + 1) + " with ID " +
                           std::to_string(7100 + n) + ".");
    expected.push_back("Could not get index for sound with ID 7200.");

    LogCapture log;
    AddTo(*explosions, 1000, r);
    EXPECT_FALSE(explosions->UpdateExternalReferences());
    EXPECT_EQ(MissingReferenceLines(log.Content(), true), expected);
    EXPECT_EQ(log.Count("There were problems finding all the external references for the explosion."), 1u);

    const Expl* held = explosions->GetExplosion(0);
    ASSERT_NE(held, nullptr);
    for (uint32_t n = 0; n < Expl::kEntries; n++)
    {
        SCOPED_TRACE(n);
        const uint32_t particleIndex = n == 5 ? 0 : n == 7 ? 1 : kNone;
        const uint32_t debrisIndex = n == 1 || n == 2 ? 0 : kNone;
        EXPECT_EQ(held->particleIndex[n], particleIndex);
        EXPECT_EQ(held->debrisIndex[n], debrisIndex);
        EXPECT_EQ(held->particleUsed[n], n == 5 ? 1u : 0u);
        EXPECT_EQ(held->debrisUsed[n], n == 2 ? 1u : 0u);
        // The IDs stay as stored, found or not.
        EXPECT_EQ(held->particleID[n], r.particleID[n]);
        EXPECT_EQ(held->debrisID[n], r.debrisID[n]);
    }
    EXPECT_EQ(held->soundIndex, kNone);
    EXPECT_EQ(held->soundID, 7200u);

    // Found, the sound takes its index; everything found, nothing is logged.
    Expl found = ExplosionKind();
    found.particleID[0] = 1001, found.particleCount[0] = 1;
    found.soundID = kSoundCategory;
    AddTo(*explosions, 1001, found);
    *explosions->GetExplosion(0) = found;
    EXPECT_TRUE(explosions->UpdateExternalReferences());
    EXPECT_EQ(MissingReferenceLines(log.Content(), true), expected);
    uint32_t category = 0;
    ASSERT_TRUE(categories.GetResourceIndex(kSoundCategory, &category));
    EXPECT_EQ(explosions->GetExplosion(1)->soundIndex, category);
    EXPECT_EQ(explosions->GetExplosion(1)->particleIndex[0], 1u);
    EXPECT_EQ(explosions->GetExplosion(1)->particleUsed[0], 1u);
}

TEST_F(EffectReferencesTest, AParticleResolvesItsSheetThenItsChildInTableOrder)
{
    AddTo(*particles, 1000, Particle(7000, 7001));               // both missing
    AddTo(*particles, 1001, Particle(kNone, 7002));              // no sheet: nothing to look for
    AddTo(*particles, 1002, Particle(kParticleSheet, 1000));     // both found
    AddTo(*particles, 1003, Particle(kParticleSheet, kNone));    // no child
    // Stored index words are never trusted.
    for (uint32_t i = 0; i < 4; i++)
        particles->GetParticle(i)->childParticleIndex = 3;
    LogCapture log;
    EXPECT_FALSE(particles->UpdateImageReferences());
    EXPECT_EQ(MissingReferenceLines(log.Content(), true),
              (Lines{Line("Could not get sprite image for image resource ", 7000),
                     Line("Could not get index for primary particle ID ", 7001),
                     Line("Could not get index for primary particle ID ", 7002)}));
    EXPECT_EQ(log.Count("There were problems finding all the images for the particles."), 1u);
    EXPECT_EQ(particles->GetParticle(0)->childParticleIndex, kNone);
    EXPECT_EQ(particles->GetParticle(1)->childParticleIndex, kNone);
    EXPECT_EQ(particles->GetParticle(2)->childParticleIndex, 0u);
    EXPECT_EQ(particles->GetParticle(3)->childParticleIndex, kNone);
    // The IDs stay as stored.
    EXPECT_EQ(particles->GetParticle(0)->imageID, 7000u);
    EXPECT_EQ(particles->GetParticle(0)->childParticleID, 7001u);
}

// A level's list keeps the first of two entries for the same sheet, so the
// order an explosion hands its entries on shows in which one a shared sheet
// is listed from: listing, then turning off the entry it came from, until
// none lists it, gives the order.
TEST_F(EffectReferencesTest, AnExplosionListsItsUsedParticlesThenItsUsedDebrisThenItsSound)
{
    constexpr uint32_t kShared = 9100;
    Expl r = ExplosionKind();
    for (uint32_t n = 0; n < Expl::kEntries; n++)
    {
        AddTo(*particles, 1000 + n, Particle(kShared, kNone));
        AddTo(*debris, 1000 + n, DebrisKind([](DebrisPropertiesResource& d) { d.imageID = kShared; }));
        // Named backwards, so the slot order is not the ID order.
        r.particleID[n] = r.debrisID[n] = 1007 - n;
        r.particleCount[n] = r.debrisCount[n] = 1;
    }
    r.soundID = kSoundCategory;
    AddTo(*explosions, 1000, r);
    ASSERT_TRUE(explosions->UpdateExternalReferences());
    Expl* held = explosions->GetExplosion(0);

    SavedGlobals saved(ResourceListManager::resourceListManager);
    std::vector<std::string> order;
    for (int round = 0; round < 20; round++)
    {
        ResourceListManager lists;
        ResourceListManager::resourceListManager = &lists;
        explosions->AddResourceListInfo(3, 1000);
        if (round == 0)
        {
            EXPECT_EQ(Items(lists, FourCharCode("SEFF")), (std::vector<Listed>{{20000, "sound", kSoundCategory}}));
        }
        const std::vector<Listed> sheets = Items(lists, FourCharCode("SPRT"));
        if (sheets.empty())
            break;
        ASSERT_EQ(sheets.size(), 1u);
        const Listed& sheet = sheets[0];
        // Which slot of which kind named the kind the sheet came from.
        uint32_t(&used)[Expl::kEntries] = sheet.from == "particle" ? held->particleUsed : held->debrisUsed;
        const uint32_t slot = 1007 - sheet.fromID;
        ASSERT_EQ(used[slot], 1u) << sheet.from << " " << sheet.fromID;
        order.push_back(sheet.from + " " + std::to_string(slot + 1));
        used[slot] = 0;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"particle 1", "particle 2", "particle 3", "particle 4", "particle 5",
                                               "particle 6", "particle 7", "particle 8", "debris 1", "debris 2",
                                               "debris 3", "debris 4", "debris 5", "debris 6", "debris 7",
                                               "debris 8"}));

    // A sound named none lists no sound; one named is listed whether or not it resolved.
    ResourceListManager lists;
    ResourceListManager::resourceListManager = &lists;
    held->soundID = kNone;
    explosions->AddResourceListInfo(3, 1000);
    EXPECT_TRUE(Items(lists, FourCharCode("SEFF")).empty());
    held->soundID = kSoundCategory;
    held->soundIndex = kNone;
    explosions->AddResourceListInfo(3, 1000);
    EXPECT_EQ(Items(lists, FourCharCode("SEFF")).size(), 1u);
    // An explosion not held lists nothing.
    ResourceListManager other;
    ResourceListManager::resourceListManager = &other;
    explosions->AddResourceListInfo(3, 1050);
    EXPECT_EQ(other.Items().Count(), 0);
}

// A kind's sheet is listed from that kind, then its child's from the child,
// and so on down the chain: it ends at a child not held, at a child that is
// the first kind again, or, turning back on itself elsewhere, once it has
// been as long as the table.
TEST_F(EffectReferencesTest, AParticlesListFollowsItsChildrenUntilTheChainEnds)
{
    AddTo(*particles, 1000, Particle(9000, 1001));
    AddTo(*particles, 1001, Particle(9001, 1002));
    AddTo(*particles, 1002, Particle(9002, 1000));  // back to the first
    AddTo(*particles, 1003, Particle(9003, 1004));
    AddTo(*particles, 1004, Particle(9004, 1004));  // its own child
    AddTo(*particles, 1005, Particle(9005, 7000));  // a child not held
    AddTo(*particles, 1006, Particle(9006, kNone));
    SavedGlobals saved(ResourceListManager::resourceListManager);
    struct Case
    {
        uint32_t first;
        std::vector<Listed> sheets;
    } cases[] = {
        {1000, {{9000, "particle", 1000}, {9001, "particle", 1001}, {9002, "particle", 1002}}},
        {1001, {{9000, "particle", 1000}, {9001, "particle", 1001}, {9002, "particle", 1002}}},
        {1003, {{9003, "particle", 1003}, {9004, "particle", 1004}}},
        {1005, {{9005, "particle", 1005}}},
        {1006, {{9006, "particle", 1006}}},
        {1050, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        ResourceListManager lists;
        ResourceListManager::resourceListManager = &lists;
        particles->AddResourceListInfo(3, c.first);
        EXPECT_EQ(Items(lists, FourCharCode("SPRT")), c.sheets);
        EXPECT_EQ(lists.Items().Count(), static_cast<int>(c.sheets.size()));
    }
}

// Every word of the merged record holds kOld; each type renumbers it to its own new ID.
constexpr uint32_t kOld = 7;

struct Renumbering
{
    uint32_t type;
    uint32_t newID;
};

constexpr Renumbering kSprite{FourCharCode("SPRT"), 81}, kParticle{FourCharCode("PART"), 82},
    kDebris{FourCharCode("DEBR"), 83}, kSound{FourCharCode("SCAT"), 84}, kExplosion{FourCharCode("EXPL"), 85};

struct Named
{
    size_t offset;
    Renumbering type;
};

// The words of a merged record of `Record` after `manager` renumbered it:
// only the named ones change, each to its type's new ID.
template <typename Record, typename Manager>
void ExpectOnlyTheNamedRenumbered(const Manager& manager, const std::vector<Named>& named)
{
    SavedGlobals saved(MResourceIDTranslator::resourceIDTranslator);
    MResourceIDTranslator translator;
    MResourceIDTranslator::resourceIDTranslator = &translator;
    for (const Renumbering& each : {kSprite, kParticle, kDebris, kSound, kExplosion})
    {
        ASSERT_TRUE(translator.AddNewTranslation(each.type, kOld, each.newID));
    }
    std::vector<uint32_t> words(sizeof(Record) / sizeof(uint32_t), kOld);
    MResource resource;
    ASSERT_TRUE(resource.CreateResource(Record::kType, 5000, "Merged", sizeof(Record), words.data()));
    manager.TranslateResourceIDs(&resource);
    std::memcpy(words.data(), resource.GetResourceDataPointer(), sizeof(Record));

    std::vector<uint32_t> expected(sizeof(Record) / sizeof(uint32_t), kOld);
    for (const Named& each : named)
        expected[each.offset / sizeof(uint32_t)] = each.type.newID;
    for (size_t i = 0; i < words.size(); i++)
        EXPECT_EQ(words[i], expected[i]) << "the word at offset 0x" << std::hex << i * sizeof(uint32_t);
}

// The word `slot` of an array of words at `offset`.
constexpr size_t Slot(size_t offset, size_t slot)
{
    return offset + slot * sizeof(uint32_t);
}

TEST_F(EffectReferencesTest, AMergedExplosionRenumbersEveryParticleAndDebrisSlotAndItsSound)
{
    std::vector<Named> named;
    for (size_t n = 0; n < Expl::kEntries; n++)
    {
        named.push_back({Slot(offsetof(Expl, particleID), n), kParticle});
        named.push_back({Slot(offsetof(Expl, debrisID), n), kDebris});
    }
    named.push_back({offsetof(Expl, soundID), kSound});
    ExpectOnlyTheNamedRenumbered<Expl>(*explosions, named);
}

TEST_F(EffectReferencesTest, AMergedParticleRenumbersItsSheetAndItsChild)
{
    ExpectOnlyTheNamedRenumbered<Part>(
        *particles, {{offsetof(Part, imageID), kSprite}, {offsetof(Part, childParticleID), kParticle}});
}

} // namespace
