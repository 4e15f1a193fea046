// The tentacle record ('TENT') read from a big-endian container gives back
// every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "TentacleFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

// Each row gives the offset, the number of values, their kind and the name of one field. The rows
// follow on without a gap: every single value takes 4 bytes, so the root image flag at 0x020 is
// followed by its ID at 0x024. The last row closes the record, 0x0E4 + 255 * 4 = 228 + 1020 = 1248
// bytes, the size both tests pass on. A field added or moved in the record has to be changed here
// by hand as well.
constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("TENT"),
    {0x020, 1, K::Flag, "root image flag"},
    {0x024, 1, K::Word, "root image ID"},
    {0x028, 1, K::Slot, "root image"},
    {0x02C, 1, K::Flag, "segment image flag"},
    {0x030, 1, K::Word, "segment image ID"},
    {0x034, 1, K::Slot, "segment image"},
    {0x038, 1, K::Flag, "tip image flag"},
    {0x03C, 1, K::Word, "tip image ID"},
    {0x040, 1, K::Slot, "tip image"},
    {0x044, 1, K::Flag, "turret flag"},
    {0x048, 1, K::Word, "turret ID"},
    {0x04C, 1, K::Index, "turret index"},
    {0x050, 1, K::Flag, "impact explosion flag"},
    {0x054, 1, K::Word, "impact explosion ID"},
    {0x058, 1, K::Index, "impact explosion index"},
    {0x05C, 1, K::Flag, "death explosion flag"},
    {0x060, 1, K::Word, "death explosion ID"},
    {0x064, 1, K::Index, "death explosion index"},
    {0x068, 1, K::Flag, "impact sound flag"},
    {0x06C, 1, K::Word, "impact sound ID"},
    {0x070, 1, K::Index, "impact sound index"},
    {0x074, 1, K::Flag, "death sound flag"},
    {0x078, 1, K::Word, "death sound ID"},
    {0x07C, 1, K::Index, "death sound index"},
    {0x080, 1, K::Flag, "smoke flag"},
    {0x084, 1, K::Word, "smoke particle ID"},
    {0x088, 1, K::Index, "smoke particle index"},
    {0x08C, 1, K::Float, "smoke rate"},
    {0x090, 1, K::Float, "root x"},
    {0x094, 1, K::Float, "root y"},
    {0x098, 1, K::Float, "turret x"},
    {0x09C, 1, K::Float, "turret y"},
    {0x0A0, 1, K::Word, "segment count", 57},
    {0x0A4, 1, K::Float, "start overlap"},
    {0x0A8, 1, K::Float, "end overlap"},
    {0x0AC, 1, K::Word, "slow zone", 4},
    {0x0B0, 1, K::Float, "root turning speed"},
    {0x0B4, 1, K::Float, "tip turning speed"},
    {0x0B8, 1, K::Float, "root turning acceleration"},
    {0x0BC, 1, K::Float, "tip turning acceleration"},
    {0x0C0, 1, K::Flag, "bend limit flag"},
    {0x0C4, 1, K::Float, "root bend limit"},
    {0x0C8, 1, K::Float, "tip bend limit"},
    {0x0CC, 1, K::Flag, "first segment aims"},
    {0x0D0, 1, K::Flag, "hit point flag"},
    {0x0D4, 1, K::Float, "hit points"},
    {0x0D8, 1, K::Flag, "ship collision flag"},
    {0x0DC, 1, K::Float, "reserved value"},
    {0x0E0, 1, K::Float, "collision radius"},
    {0x0E4, 255, K::Zeroed, "reserved"},
};

using TentacleByteOrderTest = tentacle_test::TentacleFixture;

// Takes the whole path of a load: the stored bytes go into a big-endian container, the manager
// reads them, and the record it then holds is compared with the layout field by field.
TEST_F(TentacleByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    const stored_record::StoredRecord stored(1248, kLayout);
    // A constructor returns no result, so a failure noted while the bytes were built shows only
    // here; going on would test a bad record.
    ASSERT_FALSE(HasFailure());
    LoadTentacles({stored.Bytes()}, ResourceLayout::kBigEndian);
    // The result of the load is not looked at; this count stands in for it and makes sure that
    // record 0 exists before it is fetched.
    ASSERT_EQ(tentacles->ResourceCount(), 1u);
    stored.ExpectRead(tentacles->GetTentacleRecord(0));
}

// Runs the conversion step alone, on a record that the load has already brought into memory, so a
// field missed or wrongly swapped shows apart from the rest of the reading.
TEST_F(TentacleByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    const stored_record::StoredRecord stored(1248, kLayout);
    ASSERT_FALSE(HasFailure());
    LoadTentacles({stored.Bytes()}, ResourceLayout::kBigEndian);
    ASSERT_EQ(tentacles->ResourceCount(), 1u);
    // The callback converts record 0 where it lies in the manager, the same record the first
    // argument points to.
    stored.ExpectConvertedBy(tentacles->GetTentacleRecord(0), [&] { return tentacles->FlipNecessaryBytes(0); });
}

} // namespace
