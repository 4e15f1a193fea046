// The air boss record ('BOSS') read from a big-endian container gives back
// every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

// A row gives an offset, an element count, a kind, a name and sometimes a fifth value. Each row
// after the header starts where the one before it ends: an element takes four bytes, but a text's
// count is in bytes. So 16 overlay flags at 0x04C run to 0x08C, text 1 at 0x78C runs to 0x88C, and
// the 399 reserved words at 0xE50 end at 3664 + 1596 = 5260. The fifth values lie where the
// validation rules leave them alone, such as 15 circles or a distortion of 43; a value outside
// them would be changed at load and not read back as stored.
constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("BOSS"),
    {0x020, 1, K::Flag, "base image flag"},
    {0x024, 1, K::Word, "base image ID"},
    {0x028, 1, K::Slot, "base image"},
    {0x02C, 1, K::Flag, "impact explosion flag"},
    {0x030, 1, K::Word, "impact explosion ID"},
    {0x034, 1, K::Index, "impact explosion index"},
    {0x038, 1, K::Flag, "death explosion flag"},
    {0x03C, 1, K::Word, "death explosion ID"},
    {0x040, 1, K::Index, "death explosion index"},
    // Worked out at load: no overlay ID is loaded.
    {0x044, 1, K::Count, "overlays present"},
    {0x048, 1, K::Count, "overlay count"},
    {0x04C, 16, K::Flag, "overlay flags"},
    {0x08C, 16, K::Word, "overlay image IDs"},
    {0x0CC, 16, K::Slot, "overlay images"},
    {0x10C, 16, K::Float, "overlay x"},
    {0x14C, 16, K::Float, "overlay y"},
    {0x18C, 16, K::Float, "overlay angles"},
    {0x1CC, 16, K::Float, "overlay altitudes"},
    // Counted at load: none of the turret IDs is loaded.
    {0x20C, 1, K::Count, "turret count"},
    {0x210, 16, K::Flag, "turret flags"},
    {0x250, 16, K::Word, "turret IDs"},
    {0x290, 16, K::Index, "turret indexes"},
    {0x2D0, 16, K::Float, "turret x"},
    {0x310, 16, K::Float, "turret y"},
    {0x350, 16, K::Float, "turret angles"},
    {0x390, 16, K::Float, "turret altitudes"},
    {0x3D0, 1, K::Flag, "turret loss flag"},
    {0x3D4, 4, K::Flag, "damage stage flags"},
    {0x3E4, 4, K::Word, "damage spot particle IDs"},
    {0x3F4, 4, K::Index, "damage spot particle indexes"},
    {0x404, 1, K::Float, "damage spot rate"},
    {0x408, 1, K::Word, "damage spot maximum"},
    {0x40C, 1, K::Float, "altitude"},
    {0x410, 1, K::Float, "hit points minimum"},
    {0x414, 1, K::Float, "hit points maximum"},
    {0x418, 1, K::Word, "circle count", 15},
    {0x41C, 16, K::Flag, "circle flags"},
    {0x45C, 16, K::Float, "circle x"},
    {0x49C, 16, K::Float, "circle y"},
    {0x4DC, 16, K::Float, "circle radii"},
    {0x51C, 16, K::Flag, "circle death flags"},
    {0x55C, 1, K::Float, "awareness distance"},
    {0x560, 1, K::Float, "speed minimum"},
    {0x564, 1, K::Float, "speed maximum"},
    {0x568, 1, K::Float, "turn rate minimum"},
    {0x56C, 1, K::Float, "turn rate maximum"},
    {0x570, 1, K::Float, "turn acceleration minimum"},
    {0x574, 1, K::Float, "turn acceleration maximum"},
    {0x578, 1, K::Float, "wander angle minimum"},
    {0x57C, 1, K::Float, "wander angle maximum"},
    {0x580, 1, K::Float, "spare range minimum"},
    {0x584, 1, K::Float, "spare range maximum"},
    {0x588, 1, K::Flag, "sound 1 flag"},
    {0x58C, 1, K::Word, "sound 1 ID"},
    {0x590, 1, K::Index, "sound 1 index"},
    {0x594, 1, K::Flag, "impact sound flag"},
    {0x598, 1, K::Word, "impact sound ID"},
    {0x59C, 1, K::Index, "impact sound index"},
    {0x5A0, 1, K::Flag, "death sound flag"},
    {0x5A4, 1, K::Word, "death sound ID"},
    {0x5A8, 1, K::Index, "death sound index"},
    {0x5AC, 1, K::Flag, "ambient sound flag"},
    {0x5B0, 1, K::Word, "ambient sound ID"},
    {0x5B4, 1, K::Index, "ambient sound index"},
    {0x5B8, 1, K::Flag, "destruction sound flag"},
    {0x5BC, 1, K::Word, "destruction sound ID"},
    {0x5C0, 1, K::Index, "destruction sound index"},
    {0x5C4, 1, K::Flag, "split flag"},
    {0x5C8, 8, K::Flag, "boss split flags"},
    {0x5E8, 8, K::Word, "boss split IDs"},
    {0x608, 8, K::Index, "boss split indexes"},
    {0x628, 8, K::Float, "boss split x"},
    {0x648, 8, K::Float, "boss split y"},
    {0x668, 8, K::Float, "boss split heading minimum"},
    {0x688, 8, K::Float, "boss split heading maximum"},
    {0x6A8, 8, K::Flag, "aircraft split flags"},
    {0x6C8, 8, K::Word, "aircraft split IDs"},
    {0x6E8, 8, K::Index, "aircraft split indexes"},
    {0x708, 8, K::Float, "aircraft split x"},
    {0x728, 8, K::Float, "aircraft split y"},
    {0x748, 8, K::Float, "aircraft split heading minimum"},
    {0x768, 8, K::Float, "aircraft split heading maximum"},
    {0x788, 1, K::Word, "maximum generation"},
    {0x78C, 256, K::Text, "text 1"},
    {0x88C, 256, K::Text, "text 2"},
    {0x98C, 256, K::Text, "text 3"},
    {0xA8C, 256, K::Text, "text 4"},
    {0xB8C, 256, K::Text, "text 5"},
    {0xC8C, 1, K::Word, "base score"},
    {0xC90, 1, K::Word, "score per level"},
    {0xC94, 1, K::Float, "collision damage"},
    {0xC98, 1, K::Flag, "goody flag"},
    {0xC9C, 4, K::Flag, "goody flags"},
    {0xCAC, 4, K::Word, "goody IDs"},
    {0xCBC, 4, K::Index, "goody indexes"},
    // Goody counts are bounded (at 100) when validated.
    {0xCCC, 4, K::Word, "goody count minimum", 11},
    {0xCDC, 4, K::Word, "goody count maximum", 21},
    {0xCEC, 1, K::Flag, "pilot flag"},
    {0xCF0, 1, K::Word, "pilot portrait"},
    {0xCF4, 1, K::Flag, "radio 1 flag"},
    {0xCF8, 1, K::Word, "radio 1 ID"},
    {0xCFC, 1, K::Index, "radio 1 index"},
    {0xD00, 1, K::Flag, "radio 2 flag"},
    {0xD04, 1, K::Word, "radio 2 ID"},
    {0xD08, 1, K::Index, "radio 2 index"},
    {0xD0C, 1, K::Flag, "radio 3 flag"},
    {0xD10, 1, K::Word, "radio 3 ID"},
    {0xD14, 1, K::Index, "radio 3 index"},
    {0xD18, 1, K::Flag, "radio 4 flag"},
    {0xD1C, 1, K::Word, "radio 4 ID"},
    {0xD20, 1, K::Index, "radio 4 index"},
    {0xD24, 1, K::Float, "radio pause minimum", 12.5},
    {0xD28, 1, K::Float, "radio pause maximum", 20.25},
    {0xD2C, 1, K::Flag, "dying sequence flag"},
    {0xD30, 1, K::Word, "second death explosion ID"},
    {0xD34, 1, K::Index, "second death explosion index"},
    {0xD38, 1, K::Float, "dying time"},
    {0xD3C, 1, K::Flag, "pre-death explosion flag"},
    {0xD40, 1, K::Word, "pre-death explosion ID"},
    {0xD44, 1, K::Index, "pre-death explosion index"},
    {0xD48, 1, K::Flag, "final sound flag"},
    {0xD4C, 1, K::Word, "final sound ID"},
    {0xD50, 1, K::Index, "final sound index"},
    {0xD54, 1, K::Flag, "arrival sound flag"},
    {0xD58, 1, K::Word, "arrival sound ID"},
    {0xD5C, 1, K::Index, "arrival sound index"},
    {0xD60, 1, K::Flag, "spare flag"},
    {0xD64, 64, K::Text, "text 6"},
    {0xDA4, 1, K::Word, "start distortion", 43},
    {0xDA8, 1, K::Word, "dying distortion", 42},
    {0xDAC, 1, K::Word, "destruction distortion", 41},
    {0xDB0, 8, K::Word, "emitter particle IDs"},
    {0xDD0, 8, K::Index, "emitter particle indexes"},
    {0xDF0, 8, K::Float, "emitter rates"},
    {0xE10, 8, K::Float, "emitter x"},
    {0xE30, 8, K::Float, "emitter y"},
    {0xE50, 399, K::Zeroed, "reserved"},
};

using BossByteOrderTest = stored_record::ReadThroughManager<boss_test::BossFixture>;

// Covers the whole way from container to table. BossRecordTest.cpp writes its records with the
// manager's own WriteRecord, so a mistake shared by writing and reading could cancel out there.
// Here the bytes come from kLayout, and a number left in stored order shows up: an ID of 1000,
// stored as 00 00 03 E8, would read as 3892510720 on a little-endian machine.
TEST_F(BossByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    // 5260 is the full record size in bytes, the end of kLayout's last row. A new one-word field
    // taken from the front of the reserved area keeps it: the reserved row's offset rises by 4 and
    // its count falls by 1.
    const stored_record::StoredRecord stored(5260, kLayout);
    // A failed read has to end the test here, because the comparison needs a record at index 0.
    ASSERT_TRUE(ReadStored(stored));
    // Index 0 is a place in the manager's table, not a resource ID. The record has been through
    // the whole load by now, so its overlay and turret counts are those worked out there, not the
    // stored ones; that is why kLayout gives them a kind of their own.
    stored.ExpectRead(manager->GetBossRecord(0));
}

// Looks at the byte-order step by itself. Counts are worked out anew at load, so their final
// values cannot show whether their stored bytes were converted. The other half of the rule matters
// as much: a text is a run of bytes, and swapping it in fours would turn "Colonel" into "oloC",
// cut short by the zero that moves to the fifth place.
TEST_F(BossByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    // The fixture is built anew for each test, so the record is stored and read again instead of
    // being shared with the test above.
    const stored_record::StoredRecord stored(5260, kLayout);
    ASSERT_TRUE(ReadStored(stored));
    ExpectStepConverts(stored, manager->GetBossRecord(0));
}

} // namespace
