// The enemy aircraft record ('EAIR') read from a big-endian container gives
// back every number at its place in host order and every text as stored (see
// StoredRecordCheck.h: the stored bytes are written field by field from the
// record's layout, never through the record's field table).
#include <gtest/gtest.h>

#include "EnemyAircraftFixture.h"
#include "EnemyAircraftStoredLayout.h"

namespace {

using enemy_stored_layout::kEnemyAircraft;
using enemy_stored_layout::kEnemyAircraftSize;

using EnemyAircraftByteOrderTest = stored_record::ReadThroughManager<enemy_test::EnemyAircraftFixture>;

STORED_RECORD_FAMILY_TESTS(EnemyAircraftByteOrderTest, kEnemyAircraftSize, kEnemyAircraft, GetAircraftRecord)

} // namespace
