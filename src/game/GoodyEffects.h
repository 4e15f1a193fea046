// What a collected goody does: the pick-up rule the collision passes call
// when the player's aircraft touches a goody (byShip true, at the goody's
// position) or a pushed goody reaches the carrier (byShip false, at the
// carrier's position). A carrier goody touched by the ship is pushed, not
// taken; an inventory goody goes into the goody inventory; any other has its
// record's effect fields applied; then the goody's collection runs. False
// when the goody was refused or only pushed.
#pragma once

class Goody;

bool PickUpGoody(bool byShip, Goody* goody, double x, double y);
