// The cloud record ('MOLN') read from a big-endian container gives back
// every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "StoredRecordCheck.h"

namespace {

using K = stored_record::Kind;

constexpr stored_record::Field kLayout[] = {
    STORED_RECORD_HEADER("MOLN"),
    // The index word after the image's ID is set to none when the ID names no
    // loaded sprite and kept as stored otherwise: this one names a loaded one.
    {0x020, 1, K::Word, "image ID", cloud_test::kStillSheet},
    {0x024, 1, K::Word, "image index"},
    {0x028, 1, K::Slot, "image"},
    {0x02C, 1, K::Float, "speed minimum"},
    {0x030, 1, K::Float, "speed maximum"},
    {0x034, 1, K::Flag, "wanders"},
    {0x038, 1, K::Flag, "turns at once"},
    {0x03C, 1, K::Float, "turn rate minimum"},
    {0x040, 1, K::Float, "turn rate maximum"},
    {0x044, 1, K::Float, "heading change minimum"},
    {0x048, 1, K::Float, "heading change maximum"},
    {0x04C, 1, K::Float, "heading change interval minimum"},
    {0x050, 1, K::Float, "heading change interval maximum"},
    {0x054, 1, K::Flag, "spins"},
    {0x058, 1, K::Float, "spin rate minimum"},
    {0x05C, 1, K::Float, "spin rate maximum"},
    {0x060, 1, K::Flag, "random spin direction"},
    {0x064, 1, K::Float, "draw scale"},
    {0x068, 1, K::Float, "red"},
    {0x06C, 1, K::Float, "green"},
    {0x070, 1, K::Float, "blue"},
    {0x074, 1, K::Float, "unread percent"},
    {0x078, 1, K::Flag, "casts a shadow"},
    {0x07C, 1, K::Float, "height above the ground"},
    {0x080, 1, K::Float, "shadow intensity"},
    {0x084, 256, K::Zeroed, "reserved"},
};

using CloudByteOrderTest = stored_record::ReadThroughManager<cloud_test::CloudFixture>;

STORED_RECORD_FAMILY_TESTS(CloudByteOrderTest, 1156, kLayout, GetCloudRecord)

} // namespace
