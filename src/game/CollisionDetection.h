// The narrow phase of collision detection: once a world step, after every
// family has updated and entered itself into the collision field, a fixed
// sequence of passes tests the objects of one side against the entries of the
// sectors they occupy and answers each hit with a damage rule, a push or an
// end of the projectile. What meets an entry of each family (a shot of the
// player's side, a bomb of the player's, the controlled aircraft) is named
// by the row of the kind that enters it (WorldKinds.h), as is what the
// enemies' shots meet outside the field; the passes look the family up.
//
// Entries name pool slots: the pool is looked up only when initialized, a
// slot past its capacity names its last slot, and the object must pass its
// family's live test. An object entered in several sectors of a tested
// craft's range is met once by that craft in a pass, not once per sector.
#pragma once

#include <cstdint>

class Goody;
struct World;
class PlayerAircraft;

// Contacts of one kind with the controlled aircraft take effect at most once
// per half second of game time; the timers are never reset.
constexpr double kShipContactInterval = 0.5;

// Every pass of the step, in order.
void CollisionDetection(World& w);
// 1. The player's side's projectiles against every target family, its bombs
// against what lies under them, the enemies' shots against the carrier.
void CollisionDetectionShipProjectiles(World& w);
// 2. The controlled aircraft against goodies, teleporters, air barriers,
// enemy projectiles, flak, enemy bodies and tentacles.
void CollisionDetectionShip(World& w);
// 3 and 4. The controlled aircraft against what blocks it, the map barriers
// (run twice).
void CollisionDetectionBarriers(World& w);
// 5. The enemy aircraft, then the helicopters, against what blocks craft, the
// map barriers.
void CollisionDetectionEnemies(World& w);
// 6. Goodies pushed to the carrier are picked up.
void PickupDetectionGoodies(World& w);

// The rule a goody contact calls (the world's `sources.goodyPickUp`):
// PickUpGoody (GoodyEffects.h) in the game; a test may put its own to hear
// the contacts.
using GoodyPickUpRule = bool (*)(World& w, bool byShip, Goody* goody, double x, double y);

// Whether the aircraft can be hurt: not invincible, not in a warp, in no
// maneuver or strafing, active and flying under control.
bool PlayerAircraftVulnerable(const PlayerAircraft& aircraft);

// The collision field's registration as the families' services call it:
// `field` is the Collisions object.
void AddUnitToCollisionField(void* field, double x, double y, double radius, uint16_t index, uint32_t family);
