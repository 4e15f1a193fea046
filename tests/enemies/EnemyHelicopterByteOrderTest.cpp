// The enemy helicopter record ('EHEL') read from a big-endian container
// gives back every number at its place in host order and every text as
// stored (see StoredRecordCheck.h: the stored bytes are written field by
// field from the record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "EnemyAircraftStoredLayout.h"
#include "EnemyHelicopterFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;
using enemy_stored_layout::kEnemyAircraft;

// The pitching, rotor and second rotor images and the rotors, after the rolling image.
constexpr stored_record::Field kImageAndRotorFields[] = {
    {0x03C, 1, K::Flag, "hasPitchingImage"},
    {0x040, 1, K::Word, "pitchingImageID"},
    {0x044, 1, K::Slot, "pitchingImage"},
    {0x048, 1, K::Word, "pitchingFrameCount"},
    {0x04C, 1, K::Flag, "hasRotorImage"},
    {0x050, 1, K::Word, "rotorImageID"},
    {0x054, 1, K::Slot, "rotorImage"},
    {0x058, 1, K::Word, "rotorFrameCount"},
    {0x05C, 1, K::Flag, "hasSecondRotorImage"},
    {0x060, 1, K::Word, "secondRotorImageID"},
    {0x064, 1, K::Slot, "secondRotorImage"},
    {0x068, 1, K::Word, "secondRotorFrameCount"},
    {0x06C, 4, K::Word, "spareWords"},
    {0x07C, 1, K::Float, "maxRollAngle"},
    {0x080, 1, K::Float, "maxPitchAngle"},
    {0x084, 1, K::Flag, "hasRotor"},
    {0x088, 1, K::Flag, "hasSecondRotor"},
    {0x08C, 1, K::Float, "rotorX"},
    {0x090, 1, K::Float, "rotorY"},
    {0x094, 1, K::Float, "rotorHeight"},
    {0x098, 1, K::Float, "secondRotorX"},
    {0x09C, 1, K::Float, "secondRotorY"},
    {0x0A0, 1, K::Float, "secondRotorHeight"},
    {0x0A4, 1, K::Float, "rotorSpinRate"},
    {0x0A8, 1, K::Float, "secondRotorSpinRate"},
};

constexpr stored_record::Field kGlowImage[] = {
    // A glow ID that names no loaded sprite is set to none: this one names a loaded one.
    {0x104, 1, K::Word, "glowImageID", helicopter_test::kGlowSheet},
};

constexpr stored_record::Field kEvasion[] = {
    {0x63C, 1, K::Float, "evasiveManeuverTime"},
};

// From the spare maneuver flag to the decision interval.
constexpr stored_record::Field kHoverAndTurns[] = {
    {0x654, 1, K::Flag, "spareManeuverFlag"},
    {0x658, 1, K::Flag, "canHover"},
    {0x65C, 5, K::Flag, "canProgrammedTurns"},
    {0x670, 1, K::Float, "decisionInterval"},
};

constexpr stored_record::Field kCrashSound[] = {
    {0x724, 1, K::Flag, "hasCrashSound"},
    {0x728, 1, K::Word, "crashSoundID"},
    {0x72C, 1, K::Index, "crashSoundIndex"},
};

constexpr stored_record::Field kGroundTurns[] = {
    {0x750, 1, K::Flag, "canSlideTurn"},
    {0x754, 1, K::Flag, "canBacktrack"},
    {0x758, 1, K::Flag, "canQuickTurn"},
};

constexpr stored_record::Field kReserved[] = {
    {0x770, 504, K::Zeroed, "reserved"},
};

std::vector<stored_record::Field> HelicopterLayout()
{
    using stored_record::AppendMoved;
    std::vector<stored_record::Field> layout = {STORED_RECORD_HEADER("EHEL")};
    const auto own = [&](std::span<const stored_record::Field> rows) {
        layout.insert(layout.end(), rows.begin(), rows.end());
    };
    // The rows the helicopter shares with the aircraft, where its record moves them:
    // the first two images in place, the weapon to the turn acceleration 0x40 on,
    // the awareness to fleeing 0x44 on, the death fade to the exploding circles
    // 0x20 on, the collision damage to the bomb chances and the radar to the
    // distortions 8 bytes back.
    AppendMoved(layout, kEnemyAircraft, 0x020, 0x03C, 0);
    own(kImageAndRotorFields);
    AppendMoved(layout, kEnemyAircraft, 0x06C, 0x0C4, 0x40);
    own(kGlowImage);
    AppendMoved(layout, kEnemyAircraft, 0x0C8, 0x5FC, 0x40);
    own(kEvasion);
    AppendMoved(layout, kEnemyAircraft, 0x5FC, 0x610, 0x44);
    own(kHoverAndTurns);
    AppendMoved(layout, kEnemyAircraft, 0x654, 0x704, 0x20);
    own(kCrashSound);
    AppendMoved(layout, kEnemyAircraft, 0x738, 0x758, -8);
    own(kGroundTurns);
    AppendMoved(layout, kEnemyAircraft, 0x764, 0x778, -8);
    own(kReserved);
    return layout;
}

using EnemyHelicopterByteOrderTest = stored_record::ReadThroughManager<helicopter_test::EnemyHelicopterFixture>;

STORED_RECORD_FAMILY_TESTS(EnemyHelicopterByteOrderTest, 3920, HelicopterLayout(), GetHelicopterRecord)

} // namespace
