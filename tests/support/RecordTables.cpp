#include "RecordTables.h"

#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"

namespace {

struct EmptyRecords
{
    EmptyRecords()
    {
        tables.records.enemyAircraft = &enemyAircraft;
        tables.records.enemyHelicopters = &enemyHelicopters;
        tables.records.enemyRogues = &enemyRogues;
    }

    EnemyAircraftManager enemyAircraft;
    EnemyHelicopterManager enemyHelicopters;
    EnemyRogueManager enemyRogues;
    WorldTables tables;
};

} // namespace

const WorldTables* EmptyRecordTables()
{
    // Nothing writes these managers, so every test sees them as made.
    static const EmptyRecords records;
    return &records.tables;
}
