/*
 * Steers the carrier's takeoff and landing runs from outside by testing and changing its run
 * phase. Calls that come in an unsuitable phase do nothing, so callers need not check first.
 */
#include "CarrierLanding.h"
#include "World.h"

#include "Carrier.h"
#include "PlayerAircraft.h"
#include "WorldView.h"

bool CarrierLanded(const Carrier& deck)
{
    return deck.active != 0 && deck.runPhase == Carrier::kLanded;
}

void TakeOffAfterLanding(Carrier& deck)
{
    if (deck.active == 0 || (deck.runPhase != Carrier::kLanded && deck.runPhase != Carrier::kParked))
        return;
    // The aircraft is let go and the phase cleared first, so the run begins from kNoRun, as in
    // LaunchFromCarrier.
    deck.ReleaseAircraft();
    deck.runPhase = Carrier::kNoRun;
    deck.BeginTakeoffRun();
}

void LaunchFromCarrier(Carrier& deck)
{
    if (deck.active != 0 && deck.runPhase == Carrier::kNoRun)
        deck.BeginTakeoffRun();
}

void AllowCarrierLandings(Carrier& deck, bool allowed)
{
    if (deck.active == 0)
        return;
    deck.landingEnabled = allowed ? 1 : 0;
    // Only a landed aircraft is sent off; one in kParked or still touching down is left as it is.
    if (!allowed && deck.runPhase == Carrier::kLanded)
        TakeOffAfterLanding(deck);
}

void PilotSteersOnCarrier(Carrier& deck, const PlayerAircraft& aircraft, bool steering)
{
    if (steering && aircraft.carrierControlled != 0)
        deck.PlayerAttemptingManeuver();
}

bool CarrierRunUnderway(const Carrier& deck)
{
    return deck.active != 0 && deck.RunUnderway();
}

void FollowCarrierRunWithView(World& w, const Carrier& deck)
{
    if (deck.active == 0)
        return;
    // Other phases leave the flag alone, so the value set at touchdown lasts through kLanded until
    // the takeoff roll clears it.
    if (deck.runPhase == Carrier::kTouchdownAlong || deck.runPhase == Carrier::kTouchdownAgainst)
        w.view.key7Down = 1;
    else if (deck.runPhase == Carrier::kTakeoffRoll)
        w.view.key7Down = 0;
}
