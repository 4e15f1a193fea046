// A goody's references to sounds and what stands around them: the order a
// scenario load resolves them in (the order the missing ones are logged in,
// each with its own line), and the words a record merged into another file
// renumbers as sounds.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "GoodyFixture.h"
#include "LogCapture.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "SavedGlobals.h"

namespace {

using namespace goody_test;
using R = GoodyPropertiesResource;
using Lines = std::vector<std::string>;

using GoodyReferenceOrderTest = GoodyFixture;

// The offsets of the ID words of a goody's eleven sounds.
const std::vector<size_t> kSoundIDOffsets = {
    offsetof(R, primaryCollectionSoundID),    offsetof(R, secondaryCollectionSoundID),
    offsetof(R, primaryDamageSoundID),        offsetof(R, secondaryDamageSoundID),
    offsetof(R, primaryDestructionSoundID),   offsetof(R, secondaryDestructionSoundID),
    offsetof(R, loopingSoundID),              offsetof(R, activationSoundID),
    offsetof(R, activationVocalID),           offsetof(R, endingSoundID),
    offsetof(R, beamSoundID),
};

TEST_F(GoodyReferenceOrderTest, MissingSoundsAreLoggedInRecordOrderAroundTheOtherReferences)
{
    R r = PlainRecord();
    // Each sound its own ID, in record order; its flag (off) does not keep it
    // from being looked up.
    for (size_t i = 0; i < kSoundIDOffsets.size(); i++)
    {
        const uint32_t id = 5001 + static_cast<uint32_t>(i);
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + kSoundIDOffsets[i], &id, sizeof id);
    }
    r.destructionExplosionID = 6000;
    r.extraAircraftID = 6001;
    r.megaWeaponID = 6002;
    r.megaBallImageID = 6003;
    LoadRecords({r});
    const Lines expected = {
        "Could not get index for impact explosion ID 6000.",
        "Could not get index for primary collection sound ID 5001.",
        "Could not get index for secondary collection sound ID 5002.",
        "Could not get index for primary damage sound ID 5003.",
        "Could not get index for secondary damage sound ID 5004.",
        "Could not get index for primary destruction sound ID 5005.",
        "Could not get index for secondary destruction sound ID 5006.",
        "Could not get index for looping sound ID 5007.",
        "Could not get index for player aircraft ID 6001.",
        "Could not get index for mega weapon ID 6002.",
        "Could not get image for mega ball ID 6003.",
        "Could not get index for activation sound ID 5008.",
        "Could not get index for activation vocal ID 5009.",
        "Could not get index for ending sound ID 5010.",
        "Could not get index for beam sound ID 5011.",
    };
    EXPECT_EQ(MissingReferenceLines(log.Content(), false), expected) << log.Content();
}

TEST_F(GoodyReferenceOrderTest, AMergedGoodyRenumbersTheIDWordOfEachSoundOnly)
{
    constexpr uint32_t kOld = 4321, kNewSound = 7700;
    SavedGlobals saved(MResourceIDTranslator::resourceIDTranslator);
    MResourceIDTranslator translator;
    MResourceIDTranslator::resourceIDTranslator = &translator;
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SCAT"), kOld, kNewSound));
    std::vector<uint32_t> words(sizeof(R) / sizeof(uint32_t), kOld);
    MResource resource;
    ASSERT_TRUE(resource.CreateResource(GoodyLayout::kType, 5000, "Merged", sizeof(R), words.data()));
    manager->TranslateResourceIDs(&resource);
    std::memcpy(words.data(), resource.GetResourceDataPointer(), sizeof(R));

    std::vector<uint32_t> expected(words.size(), kOld);
    for (size_t offset : kSoundIDOffsets)
        expected[offset / sizeof(uint32_t)] = kNewSound;
    for (size_t i = 0; i < words.size(); i++)
        EXPECT_EQ(words[i], expected[i]) << "the word at offset 0x" << std::hex << i * sizeof(uint32_t);
}

} // namespace
