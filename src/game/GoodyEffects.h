// What a collected goody does. A goody carries its effects in its record:
// weapon upgrades and trigger modes, fuel, shields and their capacities,
// score, money, components, level time, carrier shield, a lost aircraft
// restored or a new one given, invincibility, mecha mode and the specials.
//
// PickUpGoody runs when the ship touches a goody (the ship collision pass)
// and when a goody pushed to the carrier reaches it. An inventory goody is
// stored instead of applied; using it later calls ApplyGoody with its index.
// Both refuse a goody that would be wasted (a weapon already at its top, a
// trigger mode already on, full shields), with a message at most every 5 s
// of game time; a refused goody stays in play.
//
// Main thread only, inside the world step; nothing here allocates.
#pragma once

#include <cstdint>

#include "World.h"

class Goody;
struct GoodyPropertiesResource;

// The refusal texts, localized into the world's texts when a game begins.
void FillGoodyRefusalTexts(World::Texts& texts);

// `byShip`: the ship touched the goody (x, y its position); otherwise it was
// delivered to the carrier (x, y the carrier's). x, y place the messages.
// False when the goody was refused or only pushed (it stays in play).
// The refusal texts and the time of the next refusal message are the
// world's (`texts`, `hitTimers.nextUngrabbableGoodyTime`, kept over levels
// and games);
// an inventory goody goes into `w.inventory`.
bool PickUpGoody(World& w, bool byShip, Goody* goody, double x, double y);
// Applies the goody of that record index (one used from the inventory) at
// the controlled aircraft.
void ApplyGoody(World& w, uint32_t goodyIndex);
