#include "ResourceListRouting.h"

#include "AirBarrierManager.h"
#include "EmitterManager.h"
#include "ExplosionManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "ProjectileManager.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "WeaponManager.h"
#include "WorldTables.h"

namespace {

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
        if (ResourceListManager::resourceListManager != nullptr)
            ResourceListManager::resourceListManager->AddResource(level, type, id, label != nullptr ? label : "",
                                                                  owner);
        return;
    case FourCharCode("SCAT"):
        return Through(SoundCategoryManager::soundCategoryManager, level, id);
    case FourCharCode("PART"):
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
    default:
        return;
    }
}

void ListReferencedResource(uint32_t level, uint32_t type, uint32_t id, const char* label, uint32_t owner)
{
    ListReferencedResource(nullptr, level, type, id, label, owner);
}
