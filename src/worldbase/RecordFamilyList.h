// The scenario's record families the game has, by name, in the order the
// scenario load reads them and the unload deletes them. Each name is a row
// `record_families::<Name>` written in src/shell/families/<Name>Family.cpp
// with everything the start-up, the load, the load screen, the table and the
// unload do of the family; adding a family is writing that file and adding
// its name here. A family that is not the game's own (a tool's, a test's) is
// added at run time by AddRecordFamily (RecordFamilies.h) instead.
#pragma once

#define ORVEX_RECORD_FAMILIES(FAMILY)                                                                                  \
    FAMILY(Particles)                                                                                                  \
    FAMILY(Projectiles)                                                                                                \
    FAMILY(Debris)                                                                                                     \
    FAMILY(Explosions)                                                                                                 \
    FAMILY(Emitters)                                                                                                   \
    FAMILY(Weapons)                                                                                                    \
    FAMILY(PlayerAircraft)                                                                                             \
    FAMILY(EnemyAircraft)                                                                                              \
    FAMILY(EnemyHelicopters)                                                                                           \
    FAMILY(Goodies)                                                                                                    \
    FAMILY(Clouds)                                                                                                     \
    FAMILY(Teleporters)                                                                                                \
    FAMILY(Turrets)                                                                                                    \
    FAMILY(Tentacles)                                                                                                  \
    FAMILY(GroundUnits)                                                                                                \
    FAMILY(AirBarriers)                                                                                                \
    FAMILY(MapBarriers)                                                                                                \
    FAMILY(Carriers)                                                                                                   \
    FAMILY(EnemyRogues)                                                                                                \
    FAMILY(Bosses)                                                                                                     \
    FAMILY(GroundBosses)                                                                                               \
    FAMILY(SnakeBosses)                                                                                                \
    FAMILY(BackgroundMaps)                                                                                             \
    FAMILY(GameLevels)                                                                                                 \
    FAMILY(AircraftProgression)

struct RecordFamily;

namespace record_families {
#define ORVEX_DECLARE_RECORD_FAMILY(Name) extern const RecordFamily Name;
ORVEX_RECORD_FAMILIES(ORVEX_DECLARE_RECORD_FAMILY)
#undef ORVEX_DECLARE_RECORD_FAMILY
} // namespace record_families
