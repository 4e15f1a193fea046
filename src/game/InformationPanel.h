// The information panel: the heads-up display drawn over the finished play
// field near the end of each frame, in display pixels with the identity
// transform. It shows the game-over notice, the HUD placard, the goody
// inventory, the score, the shield gauge, the player's remaining aircraft,
// the nearest boss's health gauge and name, the radar and the red damage
// flash. Drawing it changes nothing: the flash phase and the damage flash's
// fade move with the frame (AdvanceInformationPanel) before it is drawn.
#pragma once

#include <cstdint>

#include "World.h"

// The panel's layout, ship icon, flash phase and damage flash are the world's
// (World::Panel). The layout is set when a new game begins from the game
// area's size; it does not follow a change of the display within a game. The
// red flash after the player's ship is hurt is raised with the game time of
// the hit and its severity by the damage feedback and faded out over 2 s.

// The layout from the game area's size, the ship icon, the boss gauge's label
// for a boss without a name (copied), the flash phase.
void SetUpInformationPanel(World::Panel& panel, const char* bossShieldsText);
// What moves once per frame shown, drawn or not: the low-shield flash's phase
// by `frameTime` seconds, and the damage flash's strength at game time `now`
// (ending it once it has faded).
void AdvanceInformationPanel(World::Panel& panel, double now, double frameTime);
// One frame of the panel as the world stands (the HUD's placard, the goodies
// held and the radar with it).
void DrawInformationPanel(const World& w);

// The ships the panel's row shows: the aircraft the player can fly and the
// reserves a loss would still hand out, the losses the game takes before it
// is over.
uint32_t PanelShipCount(const World& w);

// The criticality colour of a value from 0 (critical, red) through 0.5
// (yellow) to 1 (safe, green).
void CreateCriticalityColor(double* red, double* green, double* blue, double value);

// How one gauge bar looks: its font and grey level (1 white).
struct GaugeBar
{
    int32_t font = 0;
    double grey = 1.0;
};
// Bar `index` of the panel's shield gauge at shield fraction `fraction` and flash phase `flash`.
GaugeBar ShieldBar(const World::Panel& panel, uint32_t index, double fraction, double flash);
// Bar `index` of the panel's boss gauge at health fraction `fraction`.
GaugeBar BossBar(const World::Panel& panel, uint32_t index, double fraction);

// A boss the gauge may show.
struct BossGaugeCandidate
{
    double x = 0, y = 0;
    double healthFraction = 0;
    const char* name = nullptr; // none: the gauge shows bossShieldsString
};
// The index of the candidate nearest to (x, y), -1 when none lies nearer than
// a squared distance of 1e9; of equally near ones the first wins.
int32_t NearestBossCandidate(const BossGaugeCandidate* candidates, uint32_t count, double x, double y);

// The flash strength at game time `now`: ends the flash 2 s after the hit
// (and gives 0), else half the severity falling linearly to 0.
double UpdateDamageFlash(World::Panel& panel, double now);
