// The turret record ('TURR') read from a big-endian container gives back
// every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "TurretFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("TURR"),
    {0x020, 1, K::Flag, "base image flag"},
    {0x024, 1, K::Word, "base image ID"},
    {0x028, 1, K::Slot, "base image"},
    {0x02C, 1, K::Flag, "gun image flag"},
    {0x030, 1, K::Word, "gun image ID"},
    {0x034, 1, K::Slot, "gun image"},
    {0x038, 1, K::Flag, "barrel image flag"},
    {0x03C, 1, K::Word, "barrel image ID"},
    {0x040, 1, K::Slot, "barrel image"},
    {0x044, 1, K::Flag, "wreck image flag"},
    {0x048, 1, K::Word, "wreck image ID"},
    {0x04C, 1, K::Slot, "wreck image"},
    {0x050, 1, K::Flag, "weapon flag"},
    {0x054, 1, K::Word, "weapon ID"},
    {0x058, 1, K::Index, "weapon index"},
    {0x05C, 1, K::Flag, "death explosion flag"},
    {0x060, 1, K::Word, "death explosion ID"},
    {0x064, 1, K::Index, "death explosion index"},
    {0x068, 1, K::Flag, "death sound flag"},
    {0x06C, 1, K::Word, "death sound ID"},
    {0x070, 1, K::Index, "death sound index"},
    {0x074, 1, K::Flag, "smoke flag"},
    {0x078, 1, K::Word, "smoke particle ID"},
    {0x07C, 1, K::Index, "smoke particle index"},
    {0x080, 1, K::Float, "smoke rate"},
    {0x084, 1, K::Float, "gun pivot x"},
    {0x088, 1, K::Float, "gun pivot y"},
    {0x08C, 1, K::Float, "muzzle x"},
    {0x090, 1, K::Float, "muzzle y"},
    {0x094, 1, K::Word, "aim mode", 5},
    {0x098, 1, K::Float, "turning speed"},
    {0x09C, 1, K::Float, "turning acceleration"},
    {0x0A0, 1, K::Flag, "recoil flag"},
    {0x0A4, 1, K::Float, "recoil distance"},
    {0x0A8, 1, K::Float, "recoil speed"},
    {0x0AC, 1, K::Float, "return speed"},
    {0x0B0, 1, K::Float, "base x"},
    {0x0B4, 1, K::Float, "base y"},
    {0x0B8, 1, K::Float, "gun image x"},
    {0x0BC, 1, K::Float, "gun image y"},
    {0x0C0, 252, K::Zeroed, "reserved"},
};

using TurretByteOrderTest = stored_record::ReadThroughManager<turret_test::TurretFixture>;

STORED_RECORD_FAMILY_TESTS(TurretByteOrderTest, 1200, kLayout, GetTurretRecord)

} // namespace
