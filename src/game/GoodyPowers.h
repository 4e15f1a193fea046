// The specials a collected goody can unleash: the time stop (every enemy
// family freezes), the mega weapon (an extra weapon rides on the ship and
// fires on its own), the mega escort (two wingmen fly beside the ship), the
// mega bomb and the mega ball (MegaBomb.h, MegaBall.h).
//
// Each special has one set of state (the globals below), so it runs at most
// once at a time; collecting its goody again restarts or extends it. All of
// them can run together. Starts come from ApplyGoody, steps from the world
// step (never while the world is frozen), drawing from the draw pass; all on
// the main thread. Times are seconds of game time. Nothing here allocates.
#pragma once

#include <cstdint>

#include "DamageRules.h"

struct GoodyPropertiesResource;
class SpriteImage;
struct World;

// An end sound index that plays nothing.
constexpr uint32_t kNoSpecialSound = 99999999;

void StartSpecialTimeStop(World& w, const GoodyPropertiesResource* goody);
void StartSpecialMegaWeapon(World& w, const GoodyPropertiesResource* goody);
void StartSpecialMegaEscort(World& w, const GoodyPropertiesResource* goody);

// The player's aircraft hands out no goodies of its own: empty, and
// nothing calls it.
void EmitPlayerAircraftGoodies();

void UpdateSpecialTimeStop(World& w);
void UpdateSpecialMegaWeapon(World& w);
void UpdateSpecialMegaEscort(World& w);
// The world step's share: every running special's step in the fixed order
// (time stop, mega weapon, mega bomb, mega ball, mega escort).
void UpdateSpecials(World& w);

// The remaining time of each timed special over its pie chart, in display
// coordinates; called near the end of the frame while the special runs.
void DrawSpecialTimeStop(const World& w);
void DrawSpecialMegaWeapon(const World& w);
void DrawSpecialMegaEscort(const World& w);
// The remaining seconds, faint yellow, centred at that share of the game area's height.
void DrawSpecialRemainingNumber(double remaining, double heightShare);
// A green pie at the bottom centre that shrinks as the time runs out.
void DrawSpecialRemainderChart(double remaining, double total);
// The number of rim vertices of the chart for that share of the time left
// (0 when nothing is drawn).
int32_t SpecialRemainderChartVertices(double remaining, double total);
// The height, as a share of the game area, at which a special's remaining
// time is written: `low` for one that stands below the chart.
constexpr double kSpecialNumberLow = 0.08, kSpecialNumberHigh = 0.22;
// Where the number of each timed special stands now, from which others run.
double TimeStopNumberHeight(const World& w);
double MegaTimedNumberHeight(int32_t othersActive);

// The world's enemies (every enemy family, and the turrets and tentacles
// they carry) frozen or thawed together.
void SetEnemyFamiliesFrozen(World& w, uint32_t frozen);
// Stops the time stop and thaws the enemies (a new level or game).
void ClearSpecialTimeStop(World& w);
// Every special off: the world build of a level.
void ClearSpecials(World& w);

// The end sound a special takes from its record: none unless the record's
// switch is on and its sound is set.
void TakeSpecialEndSound(const GoodyPropertiesResource* goody, int32_t* hasEndSound, uint32_t* endSoundIndex);
// The bookkeeping of a kill by the mega bomb or the mega ball: the kind's
// kill score (for every family, no floating number) and the statistics.
// The survival replacement is the caller's, by family.
void CountSpecialKill(World& w, uint32_t baseScore, uint32_t scorePerLevel, CombatEvent event);

// The images a goody record names for the mega bomb and the mega ball, as
// loaded beside the record; none when the record is not the manager's or
// the image did not resolve.
enum GoodySpecialImage
{
    kMegaBombImage,
    kMegaBallImage,
};
SpriteImage* GoodySpecialImageOf(const GoodyPropertiesResource* goody, GoodySpecialImage which);

// Plays a special's end sound when it has one, for the world `w`.
void PlaySpecialSound(const World& w, int32_t has, uint32_t index);
