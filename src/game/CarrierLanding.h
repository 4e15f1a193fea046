// What the game does around the carrier's takeoff and landing runs: the
// level script asks whether the aircraft has landed (then the ship
// selection opens), the game screen launches the aircraft again when it
// comes back from there, the pilot's steering gives up a landing approach,
// the view closes in while the aircraft touches down, and the barrier
// passes let an aircraft on a run through.
#pragma once

class Carrier;
class PlayerAircraft;

// Each takes the carrier it asks about or acts on (the world's, or a test's).
// The controlled aircraft stands landed on the carrier's deck.
bool CarrierLanded(const Carrier& deck);
// Back from the ship selection after a landing: the controlled aircraft
// (perhaps another one than landed) takes off from the deck; when it cannot,
// it is simply let go where it stands.
void TakeOffAfterLanding(Carrier& deck);
// The level starts with the controlled aircraft taking off from the deck.
void LaunchFromCarrier(Carrier& deck);
// The pilot steered or strafed this step while a run held the aircraft.
void PilotSteersOnCarrier(Carrier& deck, const PlayerAircraft& aircraft, bool steering);
// Landings are taken while the level still lets the pilot visit the ship
// selection (until its warp point is ready); from then on an aircraft that
// stands landed takes off again rather than wait on the deck for good.
void AllowCarrierLandings(Carrier& deck, bool allowed);
// A takeoff or landing run holds the aircraft.
bool CarrierRunUnderway(const Carrier& deck);
// The close view while touching down, the normal view from the takeoff roll on.
struct World;
void FollowCarrierRunWithView(World& w, const Carrier& deck);
