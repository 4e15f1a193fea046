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

TEST_F(EnemyAircraftByteOrderTest, EveryFieldReadsBackInHostOrder)
{
    const stored_record::StoredRecord stored(kEnemyAircraftSize, kEnemyAircraft);
    ASSERT_TRUE(ReadStored(stored));
    stored.ExpectRead(manager->GetAircraftRecord(0));
}

TEST_F(EnemyAircraftByteOrderTest, TheByteOrderStepConvertsEveryNumberAndNothingElse)
{
    const stored_record::StoredRecord stored(kEnemyAircraftSize, kEnemyAircraft);
    ASSERT_TRUE(ReadStored(stored));
    ExpectStepConverts(stored, manager->GetAircraftRecord(0));
}

} // namespace
