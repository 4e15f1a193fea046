// The enemy rogue record ('EROG') read from a big-endian container gives
// back every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "EnemyAircraftStoredLayout.h"
#include "EnemyRogueFixture.h"

namespace {

using K = stored_record::Kind;
using enemy_stored_layout::kEnemyAircraft;

// The four primary weapon slots, in place of the aircraft's one weapon.
constexpr stored_record::Field kWeaponSlots[] = {
    {0x06C, 4, K::Flag, "hasPrimaryWeapon"},
    {0x07C, 4, K::Word, "primaryWeaponID"},
    {0x08C, 4, K::Index, "primaryWeaponIndex"},
};

// The rogue's own fields after the stretch it shares with the aircraft.
constexpr stored_record::Field kRogueFields[] = {
    {0x770, 1, K::Fraction, "bombChance"},
    {0x774, 1, K::Flag, "hasParachute"},
    // The spare word after the parachute's ID is set to none when the ID names
    // no loaded sprite: this one names a loaded one.
    {0x778, 1, K::Word, "parachuteImageID", rogue_test::kCanopySheet},
    {0x77C, 1, K::Word, "parachuteImageSpare"},
    {0x780, 1, K::Slot, "parachuteImage"},
    {0x784, 1, K::Flag, "hasBailOutParticles"},
    {0x788, 1, K::Word, "bailOutParticleID"},
    {0x78C, 1, K::Index, "bailOutParticleIndex"},
    {0x790, 1, K::Word, "bailOutParticleCount"},
    {0x794, 1, K::Flag, "hasLandingParticles"},
    {0x798, 1, K::Word, "landingParticleID"},
    {0x79C, 1, K::Index, "landingParticleIndex"},
    {0x7A0, 1, K::Word, "landingParticleCount"},
    {0x7A4, 1, K::Flag, "sparePilotFlag"},
    {0x7A8, 1, K::Word, "hudEnemyType"},
    {0x7AC, 1, K::Flag, "hasSightingMessage"},
    {0x7B0, 1, K::Word, "sightingMessageID"},
    {0x7B4, 1, K::Index, "sightingMessageIndex"},
    {0x7B8, 1, K::Flag, "hasOutOfViewMessage"},
    {0x7BC, 1, K::Word, "outOfViewMessageID"},
    {0x7C0, 1, K::Index, "outOfViewMessageIndex"},
    {0x7C4, 1, K::Flag, "hasTauntMessage"},
    {0x7C8, 1, K::Word, "tauntMessageID"},
    {0x7CC, 1, K::Index, "tauntMessageIndex"},
    {0x7D0, 1, K::Flag, "hasDefeatMessage"},
    {0x7D4, 1, K::Word, "defeatMessageID"},
    {0x7D8, 1, K::Index, "defeatMessageIndex"},
    {0x7DC, 1, K::Float, "minMessageInterval", 20.5},
    {0x7E0, 1, K::Float, "maxMessageInterval", 30.25},
    {0x7E4, 1, K::Flag, "hasEscapeParticlesA"},
    {0x7E8, 1, K::Word, "escapeParticlesAID"},
    {0x7EC, 1, K::Index, "escapeParticlesAIndex"},
    {0x7F0, 1, K::Float, "escapeParticlesARate"},
    {0x7F4, 1, K::Flag, "escapeParticlesAFadeScaled"},
    {0x7F8, 1, K::Flag, "hasEscapeParticlesB"},
    {0x7FC, 1, K::Word, "escapeParticlesBID"},
    {0x800, 1, K::Index, "escapeParticlesBIndex"},
    {0x804, 1, K::Float, "escapeParticlesBRate"},
    {0x808, 1, K::Flag, "escapeParticlesBFadeScaled"},
    {0x80C, 1, K::Flag, "hasArrivalSound"},
    {0x810, 1, K::Word, "arrivalSoundID"},
    {0x814, 1, K::Index, "arrivalSoundIndex"},
    {0x818, 1, K::Flag, "hasEscapeUnitEffects"},
    {0x81C, 1, K::Flag, "hasEscapeUnitExplosion"},
    {0x820, 1, K::Word, "escapeUnitExplosionID"},
    {0x824, 1, K::Index, "escapeUnitExplosionIndex"},
    {0x828, 1, K::Flag, "hasEscapeUnitHitSound"},
    {0x82C, 1, K::Word, "escapeUnitHitSoundID"},
    {0x830, 1, K::Index, "escapeUnitHitSoundIndex"},
    {0x834, 1, K::Flag, "hasEscapeUnitCrySound"},
    {0x838, 1, K::Word, "escapeUnitCrySoundID"},
    {0x83C, 1, K::Index, "escapeUnitCrySoundIndex"},
    {0x840, 1, K::Flag, "spareTextFlag"},
    {0x844, 64, K::Text, "spareText"},
    {0x884, 1, K::Word, "escapeDistortion", 43},
    {0x888, 1, K::Word, "destructionDistortion", 42},
    {0x88C, 442, K::Zeroed, "reserved"},
};

std::vector<stored_record::Field> RogueLayout()
{
    std::vector<stored_record::Field> layout = {STORED_RECORD_HEADER("EROG")};
    // The images lie where the aircraft's do, then come the weapon slots; from
    // the impact explosion to the bomb weapon the aircraft's fields lie 0x24
    // further on.
    stored_record::AppendMoved(layout, kEnemyAircraft, 0x020, 0x06C, 0);
    layout.insert(layout.end(), std::begin(kWeaponSlots), std::end(kWeaponSlots));
    stored_record::AppendMoved(layout, kEnemyAircraft, 0x078, 0x74C, 0x24);
    layout.insert(layout.end(), std::begin(kRogueFields), std::end(kRogueFields));
    return layout;
}

using EnemyRogueByteOrderTest = stored_record::ReadThroughManager<rogue_test::EnemyRogueFixture>;

STORED_RECORD_FAMILY_TESTS(EnemyRogueByteOrderTest, 3956, RogueLayout(), GetRogueRecord)

} // namespace
