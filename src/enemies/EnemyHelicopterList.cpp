#include "EnemyHelicopterList.h"

#include "EffectPools.h"
#include "EnemyHelicopterManager.h"
#include "Logger.h"
#include "WorldTables.h"

namespace {

constexpr EnemyPoolWords kWords{"enemy helicopters", "enemy helicopter", "helicopter", "EnemyHelicopterManager"};

} // namespace

bool EnemyHelicopterList::Initialize()
{
    TRACE_FUNCTION();
    if (!Prepare(enemyHelicopterManager, WorldTables::Records(tables, &WorldRecords::enemyHelicopters), kPoolSize,
                 kWords, [](EnemyHelicopter&) {}))
        return false;
    activeLimit = kPoolSize;
    initialized = 1;
    LOG_MESSAGE("EnemyHelicopter list allocation and initialization was successful.");
    return true;
}

bool EnemyHelicopterList::StartEnemyHelicopter(uint32_t resourceIndex, double x, double y, double bearing,
                                           double altitude, bool* carrierPresent, double* carrierX, double* carrierY,
                                           double* carrierBearing, double carrierValue, double aimXMin,
                                           double aimXMax, double aimYMin, double aimYMax,
                                           EnemyHelicopter** started)
{
    TRACE_FUNCTION();
    if (!Startable(activeLimit, kWords))
        return false;
    EnemyHelicopterManager* manager = enemyHelicopterManager;
    return StartInFreeSlot(
               manager, resourceIndex, [&](EnemyHelicopterManager& m) { return m.GetHelicopterRecord(resourceIndex); },
               started, kWords, nullptr, [&](EnemyHelicopter& h, const EnemyHelicopterPropertiesResource& r) {
                   return h.StartEnemyHelicopter(&r, manager->GetHelicopterImages(resourceIndex), resourceIndex, x,
                                                 y, bearing, altitude, carrierPresent, carrierX, carrierY,
                                                 carrierBearing, carrierValue, aimXMin, aimXMax, aimYMin, aimYMax);
               }) != nullptr;
}

bool EnemyHelicopterList::StartEnemyHelicopterWithResourceID(uint32_t resourceID, double x, double y, double bearing,
                                                         double altitude, bool* carrierPresent, double* carrierX,
                                                         double* carrierY, double* carrierBearing,
                                                         double carrierValue, double aimXMin, double aimXMax,
                                                         double aimYMin, double aimYMax,
                                                         EnemyHelicopter** started)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    if (!Startable(activeLimit, kWords) || !IndexOf(enemyHelicopterManager, resourceID, &index, kWords))
        return false;
    return StartEnemyHelicopter(index, x, y, bearing, altitude, carrierPresent, carrierX, carrierY, carrierBearing,
                              carrierValue, aimXMin, aimXMax, aimYMin, aimYMax, started);
}

void EnemyHelicopterList::Update()
{
    UpdateAndCountHunters(EnemyHelicopter::canHuntPlayer);
}

void EnemyHelicopterList::RaiseActiveLimit(uint32_t levelMaximum)
{
    if (levelMaximum > 1)
        activeLimit = levelMaximum;
}

void EnemyHelicopterList::DrawShadows(const ViewTransform& view)
{
    DrawObjectShadows(view);
}
