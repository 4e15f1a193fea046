/*
 * Starts a game with the scenario's first aircraft and turns down every purchase. The one global
 * object registers itself in the static pointer on construction, and starting and counting
 * aircraft are passed on to PlayerAircraftList, which has to exist before a game can start.
 */
#include "AircraftProgressionManager.h"

#include "Logger.h"
#include "PlayerAircraftList.h"
#include "PlayerAircraftManager.h"

AircraftProgressionManager* AircraftProgressionManager::aircraftProgressionManager = nullptr;
// Inside the class the name aircraftProgressionManager means the static pointer, which hides this
// object, so the constructor's assignment sets the pointer.
AircraftProgressionManager aircraftProgressionManager;

AircraftProgressionManager::AircraftProgressionManager()
{
    aircraftProgressionManager = this;
}

AircraftProgressionManager::~AircraftProgressionManager()
{
    // Clears the pointer only when it still names this object, so destroying one instance does not
    // unregister another.
    if (aircraftProgressionManager == this)
        aircraftProgressionManager = nullptr;
}

bool AircraftProgressionManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The aircraft progression manager is not built yet.");
    initialized = 1;
    return true;
}

bool AircraftProgressionManager::ReadAircraftProgressionPropertiesResources(MResourceFile*)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The aircraft progression manager is not built yet; its records are not read.");
    return false;
}

bool AircraftProgressionManager::InitializeStartingAircraft()
{
    TRACE_FUNCTION();
    PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    const PlayerAircraftManager* manager = PlayerAircraftManager::playerAircraftManager;
    if (pool == nullptr || manager == nullptr || manager->ResourceCount() == 0)
    {
        LOG_MESSAGE("The scenario has no player aircraft to start a game with.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The aircraft progression is not built yet; the game starts with the scenario's first aircraft.");
    return pool->StartPlayerAircraft(0, 0, 0.0, 0.0, 0.0, 0.0, nullptr);
}

void AircraftProgressionManager::UpdateCurrentAircraft()
{
    if (PlayerAircraftList::playerAircraftList != nullptr)
        PlayerAircraftList::playerAircraftList->CountAircraft();
}

bool AircraftProgressionManager::CanBuyAuthorizedPlane()
{
    // The flag lives for the whole run, so the message is logged once however often this is asked.
    static bool logged = false;
    if (!logged)
    {
        logged = true;
        LOG_MESSAGE("The aircraft progression manager is not built yet; no aircraft can be bought.");
    }
    return false;
}

bool AircraftProgressionManager::AutomaticallyBuyBestPlane()
{
    LOG_MESSAGE("The aircraft progression manager is not built yet; no aircraft was bought.");
    return false;
}
