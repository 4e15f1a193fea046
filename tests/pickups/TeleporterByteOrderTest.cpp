// The teleporter record ('TELE') read from a big-endian container gives back
// every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "TeleporterFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

// Each entry gives a field's offset in the stored record, its number of elements, its kind and a
// name, with a fifth number for a few. The fields follow one another without gaps, four bytes an
// element: the damage stage flags at 0x068 have 4 elements, so the next field is at 0x068 + 16 =
// 0x078. The header takes the 32 bytes before 0x020. A fifth number lies within what validation
// keeps, such as 43 for the distortion preset, where 44 would be read back as 0. A field added to
// the record needs its entry here, and the reserved count reduced to match.
constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("TELE"),
    {0x020, 1, K::Flag, "body image flag"},
    {0x024, 1, K::Word, "body image ID"},
    {0x028, 1, K::Slot, "body image"},
    {0x02C, 1, K::Flag, "second image flag"},
    {0x030, 1, K::Word, "second image ID"},
    {0x034, 1, K::Slot, "second image"},
    {0x038, 1, K::Flag, "glow image flag"},
    {0x03C, 1, K::Word, "glow image ID"},
    {0x040, 1, K::Slot, "glow image"},
    {0x044, 1, K::Flag, "disarmed image flag"},
    {0x048, 1, K::Word, "disarmed image ID"},
    {0x04C, 1, K::Slot, "disarmed image"},
    {0x050, 1, K::Flag, "impact explosion flag"},
    {0x054, 1, K::Word, "impact explosion ID"},
    {0x058, 1, K::Index, "impact explosion index"},
    {0x05C, 1, K::Flag, "death explosion flag"},
    {0x060, 1, K::Word, "death explosion ID"},
    {0x064, 1, K::Index, "death explosion index"},
    {0x068, 4, K::Flag, "damage stage flags"},
    {0x078, 4, K::Word, "damage stage particle IDs"},
    {0x088, 4, K::Index, "damage stage particle indexes"},
    {0x098, 4, K::Float, "damage stage offsets x"},
    {0x0A8, 4, K::Float, "damage stage offsets y"},
    {0x0B8, 1, K::Float, "damage particle rate"},
    {0x0BC, 1, K::Flag, "body additive"},
    {0x0C0, 1, K::Flag, "second additive"},
    {0x0C4, 1, K::Flag, "disarmed additive"},
    {0x0C8, 1, K::Flag, "body shadow"},
    {0x0CC, 1, K::Flag, "second shadow"},
    {0x0D0, 1, K::Flag, "disarmed shadow"},
    {0x0D4, 1, K::Word, "destination mode", 6},
    {0x0D8, 1, K::Float, "destination distance"},
    {0x0DC, 1, K::Flag, "keep heading"},
    {0x0E0, 1, K::Flag, "re-arm delay flag"},
    {0x0E4, 1, K::Float, "re-arm delay"},
    {0x0E8, 1, K::Flag, "flag at 0x0E8"},
    {0x0EC, 1, K::Flag, "damageable"},
    {0x0F0, 1, K::Float, "hit points minimum"},
    {0x0F4, 1, K::Float, "hit points maximum"},
    {0x0F8, 1, K::Float, "collision radius"},
    {0x0FC, 1, K::Float, "capture radius"},
    {0x100, 1, K::Flag, "drone sound flag"},
    {0x104, 1, K::Word, "drone sound ID"},
    {0x108, 1, K::Index, "drone sound index"},
    {0x10C, 1, K::Flag, "impact sound flag"},
    {0x110, 1, K::Word, "impact sound ID"},
    {0x114, 1, K::Index, "impact sound index"},
    {0x118, 1, K::Flag, "death sound flag"},
    {0x11C, 1, K::Word, "death sound ID"},
    {0x120, 1, K::Index, "death sound index"},
    {0x124, 1, K::Flag, "teleport sound flag"},
    {0x128, 1, K::Word, "teleport sound ID"},
    {0x12C, 1, K::Index, "teleport sound index"},
    {0x130, 1, K::Flag, "second teleport sound flag"},
    {0x134, 1, K::Word, "second teleport sound ID"},
    {0x138, 1, K::Index, "second teleport sound index"},
    {0x13C, 1, K::Flag, "wanders"},
    {0x140, 1, K::Float, "turn rate minimum"},
    {0x144, 1, K::Float, "turn rate maximum"},
    {0x148, 1, K::Float, "speed minimum"},
    {0x14C, 1, K::Float, "speed maximum"},
    {0x150, 1, K::Float, "heading change minimum"},
    {0x154, 1, K::Float, "heading change maximum"},
    {0x158, 1, K::Float, "straight time minimum"},
    {0x15C, 1, K::Float, "straight time maximum"},
    {0x160, 1, K::Flag, "body spins"},
    {0x164, 1, K::Float, "body spin minimum"},
    {0x168, 1, K::Float, "body spin maximum"},
    {0x16C, 1, K::Flag, "body spin either way"},
    {0x170, 1, K::Flag, "second spins"},
    {0x174, 1, K::Float, "second spin minimum"},
    {0x178, 1, K::Float, "second spin maximum"},
    {0x17C, 1, K::Flag, "second spin either way"},
    {0x180, 1, K::Fraction, "glow red"},
    {0x184, 1, K::Fraction, "glow green"},
    {0x188, 1, K::Fraction, "glow blue"},
    {0x18C, 1, K::Float, "second image scale", 75.5},
    {0x190, 1, K::Flag, "second image beneath"},
    {0x194, 1, K::Word, "distortion preset", 43},
    {0x198, 1, K::Flag, "emergence particles flag"},
    {0x19C, 1, K::Word, "emergence particle ID"},
    {0x1A0, 1, K::Index, "emergence particle index"},
    {0x1A4, 1, K::Word, "emergence particle count"},
    {0x1A8, 1, K::Flag, "second emergence particles flag"},
    {0x1AC, 1, K::Word, "second emergence particle ID"},
    {0x1B0, 1, K::Index, "second emergence particle index"},
    {0x1B4, 1, K::Word, "second emergence particle count"},
    {0x1B8, 501, K::Zeroed, "reserved"},
};

using TeleporterByteOrderTest = stored_record::ReadThroughManager<teleporter_test::TeleporterFixture>;

// Takes the whole path of a stored record: bytes laid out from kLayout go through the container
// and the teleporter manager, and the record the manager then holds is compared with what was
// stored.
TEST_F(TeleporterByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    // 2444 is the record's full size, where the last entry ends: 0x1B8 is 440, and 501 reserved
    // words of 4 bytes add 2004. The reader drops records of another size, so this number and
    // kLayout have to change together.
    const stored_record::StoredRecord stored(2444, kLayout);
    // Asserted, not merely expected, because the next line asks for record 0, which is there only
    // after a successful read.
    ASSERT_TRUE(ReadStored(stored));
    stored.ExpectRead(manager->GetTeleporterRecord(0));
}

// Looks at the conversion step by itself, with the record the manager read as the host-order side
// of the comparison. A number left out of the step, or a text wrongly put through it, is then told
// apart from a fault elsewhere in the reading.
TEST_F(TeleporterByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    // The record is stored and read again here because each test runs on a fresh fixture, whose
    // manager starts with no records.
    const stored_record::StoredRecord stored(2444, kLayout);
    ASSERT_TRUE(ReadStored(stored));
    ExpectStepConverts(stored, manager->GetTeleporterRecord(0));
}

} // namespace
