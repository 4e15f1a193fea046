// The information panel: the heads-up display drawn over the finished play
// field near the end of each frame, in display pixels with the identity
// transform. It shows the game-over notice, the HUD placard, the goody
// inventory, the score, the shield gauge, the player's remaining aircraft,
// the nearest boss's health gauge and name, the radar and the red damage
// flash. Apart from the flash phase and the end of the damage flash it
// changes nothing.
#pragma once

#include <cstdint>

// The layout, set when a new game begins (SetUpInformationPanel) from the
// game area's size; it does not follow a change of the display within a game.
extern double& hudScoreTextX;
extern double& hudScoreTextY;
extern double& hudScoreNumberX;
extern double& hudScoreNumberY;
extern double& hudShieldTextX;
extern double& hudShieldTextY;
extern double& hudShieldBarX;
extern double& hudShieldBarY;
extern uint32_t& hudShieldBarNumber;
extern double& hudShieldBarSpacing;
extern double& hudShieldBarFraction;
extern double& hudPlanesTextX;
extern double& hudPlanesTextY;
extern double& hudPlanesIconX;
extern double& hudPlanesIconY;
extern double& hudPlanesIconSpacing;
extern double& bossNameX;
extern double& bossNameY;
extern double& bossBarX;
extern double& bossBarY;
extern uint32_t& bossHealthBarNumber;
extern double& bossHealthBarSpacing;
extern double& bossHealthBarFraction;

class SpriteImage;
// The ship icon of the aircraft row; none when its sheet is not loaded.
extern SpriteImage*& playerShipSpriteImage;
// The phase of the low-shield flash, 0 to below 1.
extern double& hudFlashFrame;

// The red flash after the player's ship is hurt: raised with the game time of
// the hit and its severity by the damage feedback; faded out here over 2 s.
extern int32_t& damageDisplayActive;
extern double& damageDisplayStartTime;
extern double& damageDisplaySeverity;
extern double& damageDisplayRemaining;

// The layout from the game area's size, the ship icon, the boss gauge's label
// for a boss without a name (copied), the flash phase.
void SetUpInformationPanel(const char* bossShieldsText);
// One frame of the panel.
void DrawInformationPanel();

// The criticality colour of a value from 0 (critical, red) through 0.5
// (yellow) to 1 (safe, green).
void CreateCriticalityColor(double* red, double* green, double* blue, double value);

// How one gauge bar looks: its font and grey level (1 white).
struct GaugeBar
{
    int32_t font = 0;
    double grey = 1.0;
};
// Bar `index` of the shield gauge at shield fraction `fraction` and flash phase `flash`.
GaugeBar ShieldBar(uint32_t index, double fraction, double flash);
// Bar `index` of the boss gauge at health fraction `fraction`.
GaugeBar BossBar(uint32_t index, double fraction);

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
double UpdateDamageFlash(double now);
