/*
 * Routes one reference of a record into a level's resource list, choosing the taker by the
 * resource type. Sprites and sound effects become entries directly, with their label and owner;
 * the other handled types go to the manager of that type, which gets only the level and the ID.
 * The list and the sound category manager are reached through static pointers, the rest through
 * the world's table. The assertions below fix the managers' type codes at compile time.
 */
#include "ResourceListRouting.h"

#include "AirBarrierManager.h"
#include "BossManager.h"
#include "DebrisManager.h"
#include "EmitterManager.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GoodyManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "ProjectileManager.h"
#include "ResourceListManager.h"
#include "SnakeBossManager.h"
#include "SoundCategoryManager.h"
#include "TentacleManager.h"
#include "TurretManager.h"
#include "WeaponManager.h"
#include "WorldTables.h"

// A reference to a record of one of these tables is renumbered, when a
// record is merged into another file, as its manager's type (ReferenceWalk.h
// takes it from the manager); each is the type such references have always
// been renumbered as, so a manager given another table's type fails here.
static_assert(BossManager::kType == FourCharCode("BOSS"));
static_assert(DebrisManager::kType == FourCharCode("DEBR"));
static_assert(EmitterManager::kType == FourCharCode("EMIT"));
static_assert(EnemyAircraftManager::kType == FourCharCode("EAIR"));
static_assert(ExplosionManager::kType == FourCharCode("EXPL"));
static_assert(GoodyManager::kType == FourCharCode("GOOD"));
static_assert(ParticleManager::kType == FourCharCode("PART"));
static_assert(PlayerAircraftManager::kType == FourCharCode("SHIP"));
static_assert(ProjectileManager::kType == FourCharCode("PROJ"));
static_assert(SnakeBossManager::kType == FourCharCode("ESBS"));
static_assert(SoundCategoryManager::kType == FourCharCode("SCAT"));
static_assert(TentacleManager::kType == FourCharCode("TENT"));
static_assert(TurretManager::kType == FourCharCode("TURR"));
static_assert(WeaponManager::kType == FourCharCode("WEAP"));

namespace {

// Serves each manager type that has AddResourceListInfo. A null manager is skipped silently, so
// the callers below need no check of their own.
template <typename Manager>
void Through(Manager* manager, uint32_t level, uint32_t id)
{
    if (manager != nullptr)
        manager->AddResourceListInfo(level, id);
}

} // namespace

void ListReferencedResource(const WorldTables* tables, uint32_t level, uint32_t type, uint32_t id, const char* label,
                            uint32_t owner)
{
    switch (type)
    {
    case FourCharCode("SPRT"):
    case FourCharCode("SEFF"):
        // A null label is turned into an empty text, so the list is handed a real string either
        // way.
        if (ResourceListManager::resourceListManager != nullptr)
            ResourceListManager::resourceListManager->AddResource(level, type, id, label != nullptr ? label : "",
                                                                  owner);
        return;
    case FourCharCode("SCAT"):
        // This manager has its own static pointer, so sound categories are listed even when the
        // table is null.
        return Through(SoundCategoryManager::soundCategoryManager, level, id);
    case FourCharCode("PART"):
        // The member pointer names the table's entry to use. The table may be null here, since the
        // short form below passes none.
        return Through(WorldTables::Records(tables, &WorldRecords::particles), level, id);
    case FourCharCode("PROJ"):
        return Through(WorldTables::Records(tables, &WorldRecords::projectiles), level, id);
    case FourCharCode("EMIT"):
        return Through(WorldTables::Records(tables, &WorldRecords::emitters), level, id);
    case FourCharCode("WEAP"):
        return Through(WorldTables::Records(tables, &WorldRecords::weapons), level, id);
    case FourCharCode("EXPL"):
        return Through(WorldTables::Records(tables, &WorldRecords::explosions), level, id);
    case FourCharCode("SHIP"):
        return Through(WorldTables::Records(tables, &WorldRecords::playerAircraft), level, id);
    case FourCharCode("EGND"):
        return Through(WorldTables::Records(tables, &WorldRecords::groundUnits), level, id);
    case FourCharCode("EBAR"):
        return Through(WorldTables::Records(tables, &WorldRecords::airBarriers), level, id);
    case FourCharCode("MBAR"):
        return Through(WorldTables::Records(tables, &WorldRecords::mapBarriers), level, id);
    // A type without a case is ignored without a log message, so a new record kind needs its own
    // case above.
    default:
        return;
    }
}

void ListReferencedResource(uint32_t level, uint32_t type, uint32_t id, const char* label, uint32_t owner)
{
    // With a null table only sprites, sound effects and sound categories can be listed.
    ListReferencedResource(nullptr, level, type, id, label, owner);
}
