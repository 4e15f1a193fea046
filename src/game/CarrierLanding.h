// What the game does around the carrier's takeoff and landing runs: the
// level script asks whether the aircraft has landed (then the ship
// selection opens), the game screen launches the aircraft again when it
// comes back from there, the pilot's steering gives up a landing approach,
// the view closes in while the aircraft touches down, and the barrier
// passes let an aircraft on a run through.
#pragma once

class PlayerAircraft;

// The controlled aircraft stands landed on the carrier's deck.
bool CarrierLanded();
// Back from the ship selection after a landing: the controlled aircraft
// (perhaps another one than landed) takes off from the deck; when it cannot,
// it is simply let go where it stands.
void TakeOffAfterLanding();
// The level starts with the controlled aircraft taking off from the deck.
void LaunchFromCarrier();
// The pilot steered or strafed this step while a run held the aircraft.
void PilotSteersOnCarrier(const PlayerAircraft& aircraft, bool steering);
// Landings are taken while the level still lets the pilot visit the ship
// selection (until its warp point is ready); from then on an aircraft that
// stands landed takes off again rather than wait on the deck for good.
void AllowCarrierLandings(bool allowed);
// A takeoff or landing run holds the aircraft.
bool CarrierRunUnderway();
// The close view while touching down, the normal view from the takeoff roll on.
struct World;
void FollowCarrierRunWithView(World& w);
