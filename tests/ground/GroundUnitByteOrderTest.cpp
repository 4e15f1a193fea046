// The ground unit record ('EGND') read from a big-endian container gives
// back every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "GroundUnitFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

// Each row gives a field's offset in the record, its number of elements, its kind and a name for
// messages; some rows also fix the value to store. Elements take four bytes, except in texts,
// which are counted in bytes. The rows join without gaps: 8 turret flags at 0x054 end at 0x074,
// where the turret IDs begin, and 256 bytes of text at 0x1A4 end at 0x2A4. When a row is changed,
// the offsets after it have to follow, or the test looks for values in the wrong places. Fixed
// values serve fields that take a limited range or must name something loaded.
constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("EGND"),
    {0x020, 1, K::Flag, "body image flag"},
    {0x024, 1, K::Word, "body image ID"},
    {0x028, 1, K::Slot, "body image"},
    {0x02C, 1, K::Flag, "top image flag"},
    {0x030, 1, K::Word, "top image ID"},
    {0x034, 1, K::Slot, "top image"},
    {0x038, 1, K::Flag, "body wreck image flag"},
    {0x03C, 1, K::Word, "body wreck image ID"},
    {0x040, 1, K::Slot, "body wreck image"},
    {0x044, 1, K::Flag, "top wreck image flag"},
    {0x048, 1, K::Word, "top wreck image ID"},
    {0x04C, 1, K::Slot, "top wreck image"},
    // Counted at load: none of the turret IDs is loaded.
    {0x050, 1, K::Count, "turret count"},
    {0x054, 8, K::Flag, "turret flags"},
    {0x074, 8, K::Word, "turret IDs"},
    {0x094, 8, K::Index, "turret indexes"},
    {0x0B4, 8, K::Float, "turret x"},
    {0x0D4, 8, K::Float, "turret y"},
    {0x0F4, 8, K::Float, "turret angles"},
    {0x114, 8, K::Flag, "turret on body"},
    {0x134, 1, K::Flag, "impact explosion flag"},
    {0x138, 1, K::Word, "impact explosion ID"},
    {0x13C, 1, K::Index, "impact explosion index"},
    {0x140, 1, K::Flag, "death explosion flag"},
    {0x144, 1, K::Word, "death explosion ID"},
    {0x148, 1, K::Index, "death explosion index"},
    {0x14C, 4, K::Flag, "damage stage flags"},
    {0x15C, 4, K::Word, "damage stage particle IDs"},
    {0x16C, 4, K::Index, "damage stage particle indexes"},
    {0x17C, 4, K::Float, "damage stage x"},
    {0x18C, 4, K::Float, "damage stage y"},
    {0x19C, 1, K::Float, "smoke rate"},
    {0x1A0, 1, K::Float, "body height"},
    {0x1A4, 256, K::Text, "text 1"},
    {0x2A4, 256, K::Text, "text 2"},
    {0x3A4, 256, K::Text, "text 3"},
    {0x4A4, 1, K::Float, "hit points minimum"},
    {0x4A8, 1, K::Float, "hit points maximum"},
    {0x4AC, 1, K::Word, "collision circle count", 15},
    {0x4B0, 16, K::Flag, "circle flags"},
    {0x4F0, 16, K::Float, "circle x"},
    {0x530, 16, K::Float, "circle y"},
    {0x570, 16, K::Float, "circle radii"},
    {0x5B0, 16, K::Flag, "circle death explosion flags"},
    {0x5F0, 1, K::Float, "awareness distance"},
    {0x5F4, 1, K::Word, "destruction score"},
    {0x5F8, 1, K::Word, "destruction score per level"},
    {0x5FC, 1, K::Word, "spare word"},
    {0x600, 1, K::Word, "spare word"},
    {0x604, 1, K::Flag, "launch flag"},
    {0x608, 4, K::Flag, "launch bay flags"},
    {0x618, 4, K::Word, "launch bay aircraft IDs"},
    {0x628, 4, K::Index, "launch bay aircraft indexes"},
    {0x638, 4, K::Float, "launch bay x"},
    {0x648, 4, K::Float, "launch bay y"},
    {0x658, 4, K::Float, "launch bay angles"},
    {0x668, 1, K::Float, "launch interval"},
    {0x66C, 1, K::Flag, "drone sound flag"},
    {0x670, 1, K::Word, "drone sound ID"},
    {0x674, 1, K::Index, "drone sound index"},
    {0x678, 1, K::Flag, "impact sound flag"},
    {0x67C, 1, K::Word, "impact sound ID"},
    {0x680, 1, K::Index, "impact sound index"},
    {0x684, 1, K::Flag, "death sound flag"},
    {0x688, 1, K::Word, "death sound ID"},
    {0x68C, 1, K::Index, "death sound index"},
    {0x690, 1, K::Flag, "fourth sound flag"},
    {0x694, 1, K::Word, "fourth sound ID"},
    {0x698, 1, K::Index, "fourth sound index"},
    {0x69C, 1, K::Word, "top mode", 6},
    {0x6A0, 1, K::Float, "top turning speed"},
    {0x6A4, 1, K::Float, "top turning acceleration"},
    {0x6A8, 1, K::Word, "path type", 9},
    {0x6AC, 1, K::Float, "speed"},
    {0x6B0, 1, K::Float, "roaming turning speed"},
    {0x6B4, 1, K::Float, "spare value"},
    {0x6B8, 1, K::Float, "spare value"},
    {0x6BC, 1, K::Float, "top x"},
    {0x6C0, 1, K::Float, "top y"},
    {0x6C4, 1, K::Float, "top height"},
    {0x6C8, 1, K::Flag, "goody drop flag"},
    {0x6CC, 4, K::Flag, "goody flags"},
    {0x6DC, 4, K::Word, "goody IDs"},
    {0x6EC, 4, K::Index, "goody indexes"},
    {0x6FC, 4, K::Word, "goody count minimum"},
    {0x70C, 4, K::Word, "goody count maximum"},
    {0x71C, 1, K::Flag, "turret thresholds flag"},
    {0x720, 1, K::Flag, "flak flag"},
    {0x724, 1, K::Word, "flak particle ID"},
    {0x728, 1, K::Index, "flak particle index"},
    {0x72C, 1, K::Float, "flak particle rate"},
    {0x730, 1, K::Float, "flak radius"},
    {0x734, 1, K::Float, "flak time minimum"},
    {0x738, 1, K::Float, "flak time maximum"},
    {0x73C, 1, K::Float, "flak damage"},
    {0x740, 1, K::Word, "flak sound ID"},
    {0x744, 1, K::Index, "flak sound index"},
    {0x748, 1, K::Float, "flak pause minimum"},
    {0x74C, 1, K::Float, "flak pause maximum"},
    {0x750, 1, K::Float, "reach minimum"},
    {0x754, 1, K::Float, "reach maximum"},
    {0x758, 1, K::Flag, "searchlight flag"},
    // The index after the searchlight's ID is set to none when the ID names no
    // loaded sprite: this one names a loaded one, so the index stays as stored.
    {0x75C, 1, K::Word, "searchlight image ID", ground_unit_test::kBeamSheet},
    {0x760, 1, K::Word, "searchlight image index"},
    {0x764, 1, K::Slot, "searchlight image"},
    {0x768, 1, K::Fraction, "searchlight intensity"},
    {0x76C, 1, K::Float, "sweep minimum"},
    {0x770, 1, K::Float, "sweep maximum"},
    {0x774, 1, K::Float, "sweep time minimum"},
    {0x778, 1, K::Float, "sweep time maximum"},
    {0x77C, 1, K::Word, "flak aim mode", 3},
    {0x780, 1, K::Float, "flak range"},
    {0x784, 1, K::Float, "searchlight range"},
    {0x788, 1, K::Word, "searchlight sound ID"},
    {0x78C, 1, K::Index, "searchlight sound index"},
    {0x790, 1, K::Flag, "spare flag"},
    {0x794, 1, K::Word, "death distortion", 43},
    {0x798, 457, K::Zeroed, "reserved"},
};

using GroundUnitByteOrderTest = stored_record::ReadThroughManager<ground_unit_test::GroundUnitFixture>;

// Runs the whole way through the manager: the table's values are laid out as a big-endian record,
// loaded, and compared with the record the manager hands out. A field converted twice or not at
// all, or read from a neighbour's place, shows up under its name in the table.
TEST_F(GroundUnitByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    // 3772 is the full record size and has to agree with the table: the last row starts at 0x798,
    // which is 1944, and its 457 words take 1828 bytes more. A change to the length of the
    // reserved tail has to be made in both places.
    const stored_record::StoredRecord stored(3772, kLayout);
    // Stops the test when the load fails, as there would be no record at index 0 to compare.
    ASSERT_TRUE(ReadStored(stored));
    // One record was stored, so it is found at index 0.
    stored.ExpectRead(manager->GetGroundUnitRecord(0));
}

// A load does more than convert: it counts the turrets, for one, and settles the searchlight's
// index. A right value after it does not tell which step made it right, so this test looks at the
// byte order step by itself. Texts are the other half of the rule: swapped as words, their
// characters would come out reversed in groups of four.
TEST_F(GroundUnitByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    // Built from the same table and size as in the first test, so both tests judge the same stored
    // bytes and a new field needs only one new row.
    const stored_record::StoredRecord stored(3772, kLayout);
    ASSERT_TRUE(ReadStored(stored));
    // The check takes the loaded record along with the stored one, which is why the load has to
    // come first even though only one of its steps is under test.
    ExpectStepConverts(stored, manager->GetGroundUnitRecord(0));
}

} // namespace
