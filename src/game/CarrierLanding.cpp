#include "CarrierLanding.h"
#include "World.h"

#include "Carrier.h"
#include "PlayerAircraft.h"
#include "WorldView.h"

bool CarrierLanded()
{
    const Carrier* deck = Carrier::carrier;
    return deck != nullptr && deck->active != 0 && deck->runPhase == Carrier::kLanded;
}

void TakeOffAfterLanding()
{
    Carrier* deck = Carrier::carrier;
    if (deck == nullptr || deck->active == 0 ||
        (deck->runPhase != Carrier::kLanded && deck->runPhase != Carrier::kParked))
        return;
    deck->ReleaseAircraft();
    deck->runPhase = Carrier::kNoRun;
    deck->BeginTakeoffRun();
}

void LaunchFromCarrier()
{
    Carrier* deck = Carrier::carrier;
    if (deck != nullptr && deck->active != 0 && deck->runPhase == Carrier::kNoRun)
        deck->BeginTakeoffRun();
}

void AllowCarrierLandings(bool allowed)
{
    Carrier* deck = Carrier::carrier;
    if (deck == nullptr || deck->active == 0)
        return;
    deck->landingEnabled = allowed ? 1 : 0;
    if (!allowed && deck->runPhase == Carrier::kLanded)
        TakeOffAfterLanding();
}

void PilotSteersOnCarrier(const PlayerAircraft& aircraft, bool steering)
{
    if (steering && aircraft.carrierControlled != 0 && Carrier::carrier != nullptr)
        Carrier::carrier->PlayerAttemptingManeuver();
}

bool CarrierRunUnderway()
{
    const Carrier* deck = Carrier::carrier;
    return deck != nullptr && deck->active != 0 && deck->RunUnderway();
}

void FollowCarrierRunWithView(World& w)
{
    const Carrier* deck = Carrier::carrier;
    if (deck == nullptr || deck->active == 0)
        return;
    if (deck->runPhase == Carrier::kTouchdownAlong || deck->runPhase == Carrier::kTouchdownAgainst)
        w.view.key7Down = 1;
    else if (deck->runPhase == Carrier::kTakeoffRoll)
        w.view.key7Down = 0;
}
