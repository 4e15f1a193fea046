// The air barrier record ('EBAR') read from a big-endian container gives
// back every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "AirBarrierFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

// Each row gives an offset, a count, a kind and a name. The rows must join without gap or overlap,
// so changing one count moves the offsets after it. Elements lie four bytes apart, except in the
// text rows, where the count is in bytes: eight turret flags from 0x074 end at 0x094, and the 256
// bytes of text 1 from 0x1C8 end at 0x2C8. The circle arrays have sixteen slots, split into two
// rows of eight because the halves are read differently: the circle flags from 0x4DC are followed
// by their unread half at 0x4FC.
constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("EBAR"),
    {0x020, 1, K::Flag, "body image flag"},
    {0x024, 1, K::Word, "body image ID"},
    {0x028, 1, K::Slot, "body image"},
    {0x02C, 1, K::Flag, "top image flag"},
    {0x030, 1, K::Word, "top image ID"},
    {0x034, 1, K::Slot, "top image"},
    {0x038, 1, K::Flag, "segment image flag"},
    {0x03C, 1, K::Word, "segment image ID"},
    {0x040, 1, K::Slot, "segment image"},
    {0x044, 1, K::Flag, "front post image flag"},
    {0x048, 1, K::Word, "front post image ID"},
    {0x04C, 1, K::Slot, "front post image"},
    {0x050, 1, K::Flag, "rear post image flag"},
    {0x054, 1, K::Word, "rear post image ID"},
    {0x058, 1, K::Slot, "rear post image"},
    {0x05C, 1, K::Word, "segment count", 77},
    {0x060, 1, K::Flag, "glow flag"},
    {0x064, 1, K::Flag, "beam glow flag"},
    {0x068, 1, K::Float, "body position"},
    {0x06C, 1, K::Float, "anchor position"},
    // Counted at load: none of the turret IDs is loaded.
    {0x070, 1, K::Count, "turret count"},
    {0x074, 8, K::Flag, "turret flags"},
    {0x094, 8, K::Word, "turret IDs"},
    {0x0B4, 8, K::Index, "turret indexes"},
    {0x0D4, 8, K::Float, "turret x"},
    {0x0F4, 8, K::Float, "turret y"},
    {0x114, 8, K::Float, "turret angles"},
    {0x134, 8, K::Flag, "turret on body"},
    {0x154, 1, K::Flag, "impact explosion flag"},
    {0x158, 1, K::Word, "impact explosion ID"},
    {0x15C, 1, K::Index, "impact explosion index"},
    {0x160, 1, K::Flag, "death explosion flag"},
    {0x164, 1, K::Word, "death explosion ID"},
    {0x168, 1, K::Index, "death explosion index"},
    {0x16C, 4, K::Flag, "damage stage flags"},
    {0x17C, 4, K::Word, "smoke particle IDs"},
    {0x18C, 4, K::Index, "smoke particle indexes"},
    {0x19C, 4, K::Float, "smoke x"},
    {0x1AC, 4, K::Float, "smoke y"},
    {0x1BC, 1, K::Float, "smoke rate"},
    {0x1C0, 1, K::Float, "altitude"},
    {0x1C4, 1, K::Float, "top height"},
    {0x1C8, 256, K::Text, "text 1"},
    {0x2C8, 256, K::Text, "text 2"},
    {0x3C8, 256, K::Text, "text 3"},
    {0x4C8, 1, K::Flag, "circles damageable"},
    {0x4CC, 1, K::Flag, "beam damageable"},
    {0x4D0, 1, K::Float, "hit points minimum"},
    {0x4D4, 1, K::Float, "hit points maximum"},
    {0x4D8, 1, K::Word, "circle count", 7},
    // Circle slots 8 to 15 are stored but never read: they stay as stored.
    {0x4DC, 8, K::Flag, "circle flags"},
    {0x4FC, 8, K::Unread, "circle flags of the unread slots"},
    {0x51C, 8, K::Float, "circle x"},
    {0x53C, 8, K::Unread, "circle x of the unread slots"},
    {0x55C, 8, K::Float, "circle y"},
    {0x57C, 8, K::Unread, "circle y of the unread slots"},
    {0x59C, 8, K::Float, "circle radius"},
    {0x5BC, 8, K::Unread, "circle radius of the unread slots"},
    {0x5DC, 8, K::Flag, "circle death flags"},
    {0x5FC, 8, K::Unread, "circle death flags of the unread slots"},
    {0x61C, 1, K::Float, "beam half-width"},
    {0x620, 1, K::Flag, "ship damage flag"},
    {0x624, 1, K::Float, "ship damage"},
    {0x628, 1, K::Flag, "push flag"},
    {0x62C, 1, K::Float, "push strength"},
    {0x630, 1, K::Float, "awareness distance"},
    {0x634, 1, K::Word, "score"},
    {0x638, 1, K::Word, "score per level"},
    {0x63C, 1, K::Word, "spare value 1"},
    {0x640, 1, K::Word, "spare value 2"},
    {0x644, 1, K::Flag, "launch flag"},
    {0x648, 4, K::Flag, "launch bay flags"},
    {0x658, 4, K::Word, "enemy aircraft IDs"},
    {0x668, 4, K::Index, "enemy aircraft indexes"},
    {0x678, 4, K::Float, "launch x"},
    {0x688, 4, K::Float, "launch y"},
    {0x698, 4, K::Float, "launch angles"},
    {0x6A8, 1, K::Float, "launch interval"},
    {0x6AC, 1, K::Flag, "drone sound flag"},
    {0x6B0, 1, K::Word, "drone sound ID"},
    {0x6B4, 1, K::Index, "drone sound index"},
    {0x6B8, 1, K::Flag, "impact sound flag"},
    {0x6BC, 1, K::Word, "impact sound ID"},
    {0x6C0, 1, K::Index, "impact sound index"},
    {0x6C4, 1, K::Flag, "death sound flag"},
    {0x6C8, 1, K::Word, "death sound ID"},
    {0x6CC, 1, K::Index, "death sound index"},
    {0x6D0, 1, K::Flag, "sound 4 flag"},
    {0x6D4, 1, K::Word, "sound 4 ID"},
    {0x6D8, 1, K::Index, "sound 4 index"},
    {0x6DC, 1, K::Flag, "sound 5 flag"},
    {0x6E0, 1, K::Word, "sound 5 ID"},
    {0x6E4, 1, K::Index, "sound 5 index"},
    {0x6E8, 1, K::Word, "top mode", 6},
    {0x6EC, 1, K::Float, "top turning speed"},
    {0x6F0, 1, K::Float, "top turning acceleration"},
    {0x6F4, 1, K::Flag, "drift flag"},
    {0x6F8, 1, K::Float, "drift speed minimum"},
    {0x6FC, 1, K::Float, "drift speed maximum"},
    {0x700, 1, K::Flag, "spin flag"},
    {0x704, 1, K::Float, "spin rate minimum"},
    {0x708, 1, K::Float, "spin rate maximum"},
    {0x70C, 1, K::Flag, "random spin direction"},
    {0x710, 1, K::Float, "top x"},
    {0x714, 1, K::Float, "top y"},
    {0x718, 1, K::Flag, "goody flag"},
    {0x71C, 4, K::Flag, "goody slot flags"},
    {0x72C, 4, K::Word, "goody IDs"},
    {0x73C, 4, K::Index, "goody indexes"},
    {0x74C, 4, K::Word, "goody count minimum"},
    {0x75C, 4, K::Word, "goody count maximum"},
    {0x76C, 1, K::Flag, "turret thresholds flag"},
    {0x770, 1, K::Flag, "spare flag"},
    {0x774, 1, K::Flag, "solid flag"},
    {0x778, 1, K::Word, "start distortion", 43},
    {0x77C, 1, K::Word, "hit distortion", 42},
    {0x780, 1, K::Word, "death distortion", 41},
    {0x784, 507, K::Zeroed, "reserved"},
};

using AirBarrierByteOrderTest = stored_record::ReadThroughManager<air_barrier_test::AirBarrierFixture>;

// Checks the result of a load through the manager. The expected values come from the stored
// record, which is built from kLayout alone, so a wrong offset or kind in the manager's own field
// table shows up here as a difference. If a field is added to the record, its row has to be added
// to kLayout by hand.
TEST_F(AirBarrierByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    // The size is that of the whole record and has to agree with the last row of the table: the
    // reserved words start at 0x784, which is 1924, and 507 words of four bytes add 2028, giving
    // 3952.
    const stored_record::StoredRecord stored(3952, kLayout);
    ASSERT_TRUE(ReadStored(stored));
    stored.ExpectRead(manager->GetAirBarrierRecord(0));
}

// Starts from the same layout and load as the test above, but hands both the stored record and the
// loaded one to the check of the conversion step. The kinds in kLayout matter here as much as the
// offsets: a text row marked as words, or an unread row marked as floats, would ask for a
// conversion that must not happen.
TEST_F(AirBarrierByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    // Built anew, since GoogleTest gives each test its own fixture and nothing loaded by the other
    // test is left. Only the constant kLayout is shared between the two.
    const stored_record::StoredRecord stored(3952, kLayout);
    // An ASSERT, not an EXPECT, because the next line asks the manager for the record at index 0,
    // and after a failed read there would be no loaded record to compare.
    ASSERT_TRUE(ReadStored(stored));
    // The index counts loaded records from 0 and is not the resource ID, which in this fixture
    // starts from AirBarrierLayout::kFirstID.
    ExpectStepConverts(stored, manager->GetAirBarrierRecord(0));
}

} // namespace
