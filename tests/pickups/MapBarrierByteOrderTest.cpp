// The map barrier record ('MBAR') read from a big-endian container gives
// back every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "MapBarrierFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

// Each row gives a byte offset, a count, a kind and a label, and some floats add a value of their
// own. The rows stay in offset order, one word of four bytes apart: an image takes a flag, an ID
// and a slot, a sound or an explosion a flag, an ID and an index. The last row fills the record to
// its end, so a new field at 0x0E0 has to move the reserved block to 0x0E4 and cut it to 509
// words.
constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("MBAR"),
    {0x020, 1, K::Flag, "base middle image used"},
    {0x024, 1, K::Word, "base middle image ID"},
    {0x028, 1, K::Slot, "base middle image"},
    {0x02C, 1, K::Flag, "overlay middle image used"},
    {0x030, 1, K::Word, "overlay middle image ID"},
    {0x034, 1, K::Slot, "overlay middle image"},
    {0x038, 1, K::Flag, "base end image used"},
    {0x03C, 1, K::Word, "base end image ID"},
    {0x040, 1, K::Slot, "base end image"},
    {0x044, 1, K::Flag, "overlay end image used"},
    {0x048, 1, K::Word, "overlay end image ID"},
    {0x04C, 1, K::Slot, "overlay end image"},
    {0x050, 1, K::Flag, "base middle image drawn additively"},
    {0x054, 1, K::Flag, "base end images drawn additively"},
    {0x058, 1, K::Flag, "weapon impact explosion used"},
    {0x05C, 1, K::Word, "weapon impact explosion ID"},
    {0x060, 1, K::Index, "weapon impact explosion index"},
    {0x064, 1, K::Flag, "craft impact explosion used"},
    {0x068, 1, K::Word, "craft impact explosion ID"},
    {0x06C, 1, K::Index, "craft impact explosion index"},
    {0x070, 1, K::Flag, "blocks the player's ship"},
    {0x074, 1, K::Flag, "blocks enemy craft"},
    {0x078, 1, K::Flag, "blocks projectiles"},
    {0x07C, 1, K::Flag, "one-sided"},
    {0x080, 1, K::Flag, "damages the player's ship"},
    {0x084, 1, K::Float, "damage to the player's ship"},
    {0x088, 1, K::Flag, "pushes the player's ship"},
    {0x08C, 1, K::Float, "extra push on the player's ship", 12.5},
    {0x090, 1, K::Flag, "pushes enemy craft"},
    {0x094, 1, K::Float, "extra push on enemy craft", 15.25},
    {0x098, 1, K::Flag, "weapon impact sound used"},
    {0x09C, 1, K::Word, "weapon impact sound ID"},
    {0x0A0, 1, K::Index, "weapon impact sound index"},
    {0x0A4, 1, K::Flag, "craft impact sound used"},
    {0x0A8, 1, K::Word, "craft impact sound ID"},
    {0x0AC, 1, K::Index, "craft impact sound index"},
    {0x0B0, 1, K::Flag, "third sound used"},
    {0x0B4, 1, K::Word, "third sound ID"},
    {0x0B8, 1, K::Index, "third sound index"},
    {0x0BC, 1, K::Float, "first pulse maximum", 80.5},
    {0x0C0, 1, K::Float, "first pulse minimum", 20.25},
    {0x0C4, 1, K::Float, "first pulse cycles per second"},
    {0x0C8, 1, K::Float, "second pulse maximum", 90.5},
    {0x0CC, 1, K::Float, "second pulse minimum", 30.25},
    {0x0D0, 1, K::Float, "second pulse cycles per second"},
    {0x0D4, 1, K::Float, "second pulse start phase"},
    {0x0D8, 1, K::Flag, "deflects projectiles"},
    {0x0DC, 1, K::Flag, "unread flag"},
    {0x0E0, 510, K::Zeroed, "reserved"},
};

using MapBarrierByteOrderTest = stored_record::ReadThroughManager<map_barrier_test::MapBarrierFixture>;

// The record's size has to agree with the table: the reserved block starts at 0x0E0, which is 224,
// and its 510 words of four bytes bring the end to 224 + 2040 = 2264. The fixture alias puts the
// stored-record reader on top of the map barrier fixture, and the last argument names the call
// that fetches the record under test.
STORED_RECORD_FAMILY_TESTS(MapBarrierByteOrderTest, 2264, kLayout, GetMapBarrierRecord)

} // namespace
