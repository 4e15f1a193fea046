/*
 * Runs the specials a goody can start. A Start function fills its part of w.specials from the
 * goody record, and UpdateSpecials then steps each special whose active flag is 1. The time stop,
 * mega weapon and mega escort share CountDown, which takes the frame time off and clears that flag
 * at zero. The drawing functions only read this state, showing the time left as a number and its
 * share of the total as a pie. ClearSpecials switches everything off without playing an end sound.
 */
#include "GoodyPowers.h"
#include "World.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "AirBarrier.h"
#include "Boss.h"
#include "EnemyAircraft.h"
#include "EnemyHelicopter.h"
#include "EnemyRogue.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GoodyPropertiesResource.h"
#include "GroundBoss.h"
#include "GroundUnit.h"
#include "Logger.h"
#include "MegaBall.h"
#include "MegaBomb.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SnakeBoss.h"
#include "SoundEffects.h"
#include "SpriteManager.h"
#include "Tentacle.h"
#include "TextRenderer.h"
#include "Turret.h"
#include "VideoTimer.h"
#include "Weapon.h"
#include "WorldTables.h"




namespace {

constexpr double kTwoPi = 6.283185307179586;

// The time on the clock of the world it happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

// The step the world's clock moves by.
double FrameTime(const World& w)
{
    return w.timer.FrameDuration();
}

PlayerAircraft* Ship(World& w)
{
    return w.playerAircraftList.controlledAircraft;
}

// The countdown every timed special shares: true while it still runs; at
// its end the special is switched off and its end sound plays.
bool CountDown(const World& w, int32_t* active, double* remaining, int32_t hasEndSound, uint32_t endSoundIndex)
{
    *remaining -= FrameTime(w);
    // The special ends on the step that reaches or passes zero: 0.01 s left and a step of 0.02 s
    // give -0.01, which is then set to 0. Since UpdateSpecials steps active specials only, false
    // comes back once per run.
    if (*remaining > 0.0)
        return true;
    *remaining = 0.0;
    *active = 0;
    PlaySpecialSound(w, hasEndSound, endSoundIndex);
    return false;
}

} // namespace

void PlaySpecialSound(const World& w, int32_t has, uint32_t index)
{
    // ApplyEffects uses this for activation sounds too. Without the switch at 1, a set index and
    // the sound system, the call does nothing.
    if (has == 1 && index != kNoSpecialSound && SoundEffects::soundEffects != nullptr)
        w.soundsFor.PlaySound(index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

void CountSpecialKill(World& w, uint32_t baseScore, uint32_t scorePerLevel, CombatEvent event)
{
    w.control.score += KillScore(w, baseScore, scorePerLevel);
    w.statistics.Count(event);
}

SpriteImage* GoodySpecialImageOf(const GoodyPropertiesResource* goody, GoodySpecialImage which)
{
    // The same look-up the goody manager makes when it loads the record.
    const SpriteManager* sprites = SpriteManager::spriteManager;
    const uint32_t id = which == kMegaBombImage ? goody->megaBombImageID : goody->megaBallImageID;
    // kNoSpecialSound serves here as the mark of an image ID that is not set.
    if (sprites == nullptr || id == kNoSpecialSound)
        return nullptr;
    return sprites->GetSpriteFromResourceID(id);
}

void TakeSpecialEndSound(const GoodyPropertiesResource* goody, int32_t* hasEndSound, uint32_t* endSoundIndex)
{
    // Both outputs are written in either case, so an end sound left by an earlier goody cannot
    // play for this one.
    const bool has = goody->endingSoundFlag == 1 && goody->endingSoundIndex != kNoSpecialSound;
    *hasEndSound = has ? 1 : 0;
    *endSoundIndex = has ? goody->endingSoundIndex : kNoSpecialSound;
}

// Every enemy family, and the turrets and tentacles they carry, stands still
// while the flag is set.
void SetEnemyFamiliesFrozen(World& w, uint32_t frozen)
{
    w.enemyFlags.enemyUnitsFrozen = frozen;
}

void ClearSpecialTimeStop(World& w)
{
    w.specials.goodyTimeStopActive = 0;
    SetEnemyFamiliesFrozen(w, 0);
}

void ClearSpecials(World& w)
{
    // The time stop has its own call because the enemies must be thawed as well; the other
    // specials only lose their flag, and their remaining times stay as they are.
    ClearSpecialTimeStop(w);
    w.specials.goodyMegaWeaponActive = w.specials.goodyMegaBombActive = w.specials.goodyMegaBallActive = w.specials.goodyMegaEscortActive = 0;
}

void EmitPlayerAircraftGoodies() {}

void StartSpecialTimeStop(World& w, const GoodyPropertiesResource* goody)
{
    TRACE_FUNCTION();
    const double duration = goody->timeStopTime;
    // A second time stop adds to the first: with 3 s left, a goody of 10 s makes 13 s. The total
    // becomes 13 s as well, so the chart starts again from a full pie instead of going past a
    // whole turn.
    if (w.specials.goodyTimeStopActive == 1)
    {
        w.specials.goodyTimeStopTimeRemaining += duration;
        w.specials.goodyTimeStopActiveTime = w.specials.goodyTimeStopTimeRemaining;
    }
    else
        w.specials.goodyTimeStopTimeRemaining = w.specials.goodyTimeStopActiveTime = duration;
    w.specials.goodyTimeStopActive = 1;
    TakeSpecialEndSound(goody, &w.specials.goodyTimeStopHasEndSound, &w.specials.goodyTimeStopEndSoundIndex);
    SetEnemyFamiliesFrozen(w, 1);
}

void UpdateSpecialTimeStop(World& w)
{
    // A false result marks the end of the stop, and this is where the enemies are thawed; without
    // it they would stay frozen with no special running.
    if (!CountDown(w, &w.specials.goodyTimeStopActive, &w.specials.goodyTimeStopTimeRemaining, w.specials.goodyTimeStopHasEndSound,
                   w.specials.goodyTimeStopEndSoundIndex))
        SetEnemyFamiliesFrozen(w, 0);
}

void StartSpecialMegaWeapon(World& w, const GoodyPropertiesResource* goody)
{
    TRACE_FUNCTION();
    w.specials.goodyMegaWeaponActive = 1;
    w.specials.goodyMegaWeaponProperties = goody;
    // Counts as a shot fired now, so the first real one waits a full recharge time.
    w.specials.goodyMegaWeaponLastFireTime = Now(w);
    w.specials.goodyMegaWeaponActiveTime = w.specials.goodyMegaWeaponTimeRemaining = goody->megaWeaponTime;
    w.specials.goodyMegaWeaponRandomBearing = goody->megaWeaponRandomBearingFlag == 1 ? 1 : 0;
    w.specials.goodyMegaWeaponRechargeTime = goody->megaWeaponRechargeTime;
    TakeSpecialEndSound(goody, &w.specials.goodyMegaWeaponHasEndSound, &w.specials.goodyMegaWeaponEndSoundIndex);
    w.goodyMegaWeapon.Initialize(w.tables);
    const PlayerAircraft* ship = Ship(w);
    const double x = ship != nullptr ? ship->x : 0.0, y = ship != nullptr ? ship->y : 0.0;
    const double vx = ship != nullptr ? ship->GetVelocityX() : 0.0, vy = ship != nullptr ? ship->GetVelocityY() : 0.0;
    const double bearing = ship != nullptr ? ship->heading : 0.0;
    const double height = ship != nullptr ? ship->cruiseHeight : 0.0;
    // A weapon that does not resolve says so itself and stays silent; the
    // special still runs its time.
    w.goodyMegaWeapon.StartWeapon(goody->megaWeaponID, Projectile::kProjectileOwnerPlayer, Emitter::kEmitterAimStraight, x,
                                y, vx, vy, bearing, height, x, y, vx, vy);
    w.goodyMegaWeapon.Activate();
}

void UpdateSpecialMegaWeapon(World& w)
{
    if (!CountDown(w, &w.specials.goodyMegaWeaponActive, &w.specials.goodyMegaWeaponTimeRemaining, w.specials.goodyMegaWeaponHasEndSound,
                   w.specials.goodyMegaWeaponEndSoundIndex))
        return; // the weapon keeps its state and is simply no longer fired
    const PlayerAircraft* ship = Ship(w);
    // The countdown above has already run, so the special uses up its time even while there is no
    // ship to fire from.
    if (ship == nullptr)
        return;
    const double vx = ship->GetVelocityX(), vy = ship->GetVelocityY();
    w.goodyMegaWeapon.UpdateProperties(ship->x, ship->y, vx, vy, ship->heading, ship->cruiseHeight, ship->x, ship->y, vx,
                                     vy);
    w.goodyMegaWeapon.Update();
    const double now = Now(w);
    // With a recharge time of 0.5 s and the last shot at 10.0, a step at 10.53 fires and sets the
    // last shot to 10.5, so the next is due once the clock passes 11.0. A step fires at most one
    // shot; after a gap the overdue ones follow one per step.
    if (now > w.specials.goodyMegaWeaponLastFireTime + w.specials.goodyMegaWeaponRechargeTime)
    {
        // Whole recharge periods, not "now": a late shot does not push back the next.
        w.specials.goodyMegaWeaponLastFireTime += w.specials.goodyMegaWeaponRechargeTime;
        const double offset = w.specials.goodyMegaWeaponRandomBearing == 1 ? w.random.Unit() * kTwoPi : 0.0;
        w.goodyMegaWeapon.FireWeapon(ship->x, ship->y, vx, vy, ship->heading + offset, ship->cruiseHeight);
    }
}

void StartSpecialMegaEscort(World& w, const GoodyPropertiesResource* goody)
{
    TRACE_FUNCTION();
    w.specials.goodyMegaEscortActive = 1;
    // A running escort is not extended: its countdown starts again.
    w.specials.goodyMegaEscortTimeRemaining = w.specials.goodyMegaEscortActiveTime = goody->megaEscortTime;
    TakeSpecialEndSound(goody, &w.specials.goodyMegaEscortHasEndSound, &w.specials.goodyMegaEscortEndSoundIndex);
    if (PlayerAircraft* ship = Ship(w); ship != nullptr)
        ship->StartEscortMode(goody->megaEscortTime);
}

void UpdateSpecialMegaEscort(World& w)
{
    if (CountDown(w, &w.specials.goodyMegaEscortActive, &w.specials.goodyMegaEscortTimeRemaining, w.specials.goodyMegaEscortHasEndSound,
                  w.specials.goodyMegaEscortEndSoundIndex))
        return;
    // The wingmen leave by their own time; the aircraft's end of the mode changes nothing.
    if (PlayerAircraft* ship = Ship(w); ship != nullptr)
        ship->EndEscortMode();
}

void UpdateSpecials(World& w)
{
    if (w.specials.goodyTimeStopActive == 1)
        UpdateSpecialTimeStop(w);
    if (w.specials.goodyMegaWeaponActive == 1)
        UpdateSpecialMegaWeapon(w);
    if (w.specials.goodyMegaBombActive == 1)
        UpdateSpecialMegaBomb(w);
    if (w.specials.goodyMegaBallActive == 1)
        UpdateSpecialMegaBall(w);
    if (w.specials.goodyMegaEscortActive == 1)
        UpdateSpecialMegaEscort(w);
}

// The remaining seconds, faint yellow, centred at that share of the game area's height.
void DrawSpecialRemainingNumber(double remaining, double heightShare)
{
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr)
        return;
    char number[32];
    std::snprintf(number, sizeof number, "%0.1f", remaining);
    text->DrawTextString(number, static_cast<TextRendererFontType>(5), 0.5 * gameAreaWidth, heightShare * gameAreaHeight,
                         kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 0.0, 0.8, 1.0);
}

int32_t SpecialRemainderChartVertices(double remaining, double total)
{
    if (remaining < 0.0 || !(total > 0.0))
        return 0;
    // A full pie gets 32 rim vertices and half a pie 16. A tenth would give 3 and is raised to 4,
    // which also keeps the division by n - 1 in DrawSpecialRemainderChart away from zero.
    const int32_t n = static_cast<int32_t>(remaining / total * 32.0);
    return n < 4 ? 4 : n;
}

void DrawSpecialRemainderChart(double remaining, double total)
{
    // The validation keeps every total at 1 s or more; a zero total draws nothing.
    const int32_t n = SpecialRemainderChartVertices(remaining, total);
    if (n == 0)
        return;
    const double cx = 0.5 * gameAreaWidth, cy = 0.15 * gameAreaHeight, radius = 48.0;
    // The n rim vertices bound n - 1 slices, so the last one lands on the share that is left: half
    // the time gives 16 vertices, 15 slices of 12 degrees and an end at 180 degrees.
    const double step = remaining / total * kTwoPi / (n - 1);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_FAN);
    glColor4d(0.0, 0.25, 0.0, 0.25);
    glVertex2d(cx, cy);
    glColor4d(0.0, 0.15, 0.0, 0.15);
    for (int32_t i = 0; i < n; ++i)
    {
        // Sine for x and cosine for y start the pie at +y and sweep it towards +x.
        const double a = i * step;
        glVertex2d(cx + radius * std::sin(a), cy + radius * std::cos(a));
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

double TimeStopNumberHeight(const World& w)
{
    // The time stop alone writes its number low and moves it high in company;
    // MegaTimedNumberHeight does the reverse. With the time stop and the mega weapon both running,
    // the numbers stand at 0.22 and 0.08 and do not cover each other.
    const bool company = w.specials.goodyMegaWeaponActive == 1 || w.specials.goodyMegaBallActive == 1 || w.specials.goodyMegaEscortActive == 1;
    return company ? kSpecialNumberHigh : kSpecialNumberLow;
}

double MegaTimedNumberHeight(int32_t othersActive)
{
    return othersActive != 0 ? kSpecialNumberLow : kSpecialNumberHigh;
}

void DrawSpecialTimeStop(const World& w)
{
    DrawSpecialRemainingNumber(w.specials.goodyTimeStopTimeRemaining, TimeStopNumberHeight(w));
    // The active time was set equal to the remaining time at the start, so the pie begins full.
    DrawSpecialRemainderChart(w.specials.goodyTimeStopTimeRemaining, w.specials.goodyTimeStopActiveTime);
}

void DrawSpecialMegaWeapon(const World& w)
{
    // Tests the other three specials and leaves out its own flag, which is set while this is drawn
    // and would always count as company.
    const int32_t others = w.specials.goodyTimeStopActive == 1 || w.specials.goodyMegaBallActive == 1 || w.specials.goodyMegaEscortActive == 1;
    DrawSpecialRemainingNumber(w.specials.goodyMegaWeaponTimeRemaining, MegaTimedNumberHeight(others));
    DrawSpecialRemainderChart(w.specials.goodyMegaWeaponTimeRemaining, w.specials.goodyMegaWeaponActiveTime);
}

void DrawSpecialMegaEscort(const World& w)
{
    // The mega weapon takes the place of the mega escort in this test, for the same reason as in
    // DrawSpecialMegaWeapon.
    const int32_t others = w.specials.goodyTimeStopActive == 1 || w.specials.goodyMegaWeaponActive == 1 || w.specials.goodyMegaBallActive == 1;
    DrawSpecialRemainingNumber(w.specials.goodyMegaEscortTimeRemaining, MegaTimedNumberHeight(others));
    DrawSpecialRemainderChart(w.specials.goodyMegaEscortTimeRemaining, w.specials.goodyMegaEscortActiveTime);
}
