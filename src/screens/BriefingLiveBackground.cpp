// The briefing's live background: the level's enemy aircraft and helicopters
// fly over the map display, dimmed, chasing a target point that jumps to a
// new place every 2 s. They fly in a field centred on the origin that covers
// the game area; the player's aircraft, never drawn here, stands at the
// target point. No collision pass runs on this screen.
#include "BriefingScreen.h"

#include <GL/gl.h>

#include <algorithm>
#include <iterator>

#include "Carrier.h"
#include "Collisions.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "Game.h"
#include "GameLevelRecords.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "ProgramRandom.h"
#include "World.h"

double playerAircraftPositionChangeTime = 0.0;

namespace {

constexpr uint32_t kNone = 99999999;
constexpr double kFieldMargin = 512.0;
constexpr double kEnemyAltitude = 32.0;
constexpr double kTargetJumpInterval = 2.0;

// A point of the middle of the game area: x in [-0.3 W, 0.3 W), y in
// [-0.3 H, 0.3 H), x drawn first.
void RandomPoint(double width, double height, double* x, double* y)
{
    *x = -0.3 * width + programRandom.Range(0.6 * width);
    *y = -0.3 * height + programRandom.Range(0.6 * height);
}

// The enemies (and the view) follow the player's aircraft at (x, y).
void MoveTarget(World& w, double x, double y, double width, double height)
{
    w.viewTransform.shipTargetX = x;
    w.viewTransform.shipTargetY = y;
    w.viewTransform.shipTargetDisplayX = x + width / 2.0;
    w.viewTransform.shipTargetDisplayY = y + height / 2.0;
    PlayerAircraftList* pool = &w.playerAircraftList;
    if (pool->controlledAircraft != nullptr)
    {
        pool->controlledAircraft->x = x;
        pool->controlledAircraft->y = y;
    }
}

// A newcomer fades and shakes into place, as the level's arrivals do.
template <class Craft>
void BeginArrival(Craft* craft, double now)
{
    craft->arrived = 0;
    craft->arrivalTime = now;
    craft->arrivalFade = 1.0;
    craft->arrivalJitterX = craft->arrivalJitterY = 0.0;
}

template <class Start>
void StartKinds(const uint32_t* kinds, uint32_t count, uint32_t slots, double width, double height, Start start)
{
    count = std::min(count, slots);
    const uint32_t each = BriefingLiveCraftPerKind(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (kinds[i] == kNone)
            continue;
        for (uint32_t n = 0; n < each; ++n)
        {
            double x = 0.0, y = 0.0;
            RandomPoint(width, height, &x, &y);
            start(kinds[i], x, y);
        }
    }
}

} // namespace

uint32_t BriefingLiveCraftPerKind(uint32_t kinds)
{
    return kinds == 0 ? 0 : std::min<uint32_t>(3, 10 / kinds);
}

void BriefingLiveBackgroundSetUp(World& w, const GameLevelPropertiesResource* level, double width, double height, double now)
{
    EmptyFlyingObjects(w);

    const double halfWidth = width / 2.0 + kFieldMargin, halfHeight = height / 2.0 + kFieldMargin;
    w.viewTransform.visibleAreaLeft = -halfWidth;
    w.viewTransform.visibleAreaRight = halfWidth;
    w.viewTransform.visibleAreaBottom = -halfHeight;
    w.viewTransform.visibleAreaTop = halfHeight;
    w.viewTransform.visibleAreaHalfWidth = halfWidth;
    w.viewTransform.visibleAreaHalfHeight = halfHeight;
    SetWorldField(w, -halfWidth, halfWidth, -halfHeight, halfHeight);

    MoveTarget(w, 0.0, 0.0, width, height);
    playerAircraftPositionChangeTime = 0.0;

    if (level == nullptr)
        return;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    EnemyAircraftList* aircraft = &w.enemyAircraftList;
    StartKinds(level->enemyAircraftIndex, level->enemyAircraftCount, std::size(level->enemyAircraftIndex), width,
               height, [&](uint32_t kind, double x, double y) {
                   EnemyAircraft* started = nullptr;
                   // Each flies on its own: no formation is formed on this screen.
                   if (aircraft->StartEnemyAircraft(kind, x, y, 0.0, kEnemyAltitude, launch.present, launch.x,
                                                    launch.y, launch.heading, 0.0, 0.0, 0.0, 0.0, 0.0, true,
                                                    &started) &&
                       started != nullptr)
                       BeginArrival(started, now);
               });
    EnemyHelicopterList* helicopters = &w.enemyHelicopterList;
    StartKinds(level->enemyHelicopterIndex, level->enemyHelicopterCount, std::size(level->enemyHelicopterIndex),
               width, height, [&](uint32_t kind, double x, double y) {
                   EnemyHelicopter* started = nullptr;
                   if (helicopters->StartEnemyHelicopter(kind, x, y, 0.0, kEnemyAltitude, launch.present,
                                                         launch.x, launch.y, launch.heading, 0.0, 0.0, 0.0, 0.0,
                                                         0.0, &started) &&
                       started != nullptr)
                       BeginArrival(started, now);
               });
}

void BriefingLiveBackgroundStep(World& w, double now, double width, double height, bool draw)
{
    // Nothing tests the entries; the grid is emptied so that they do not pile up.
    w.field.ClearSectors();
    if (draw)
    {
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
    }
    if (ProjectileList* projectiles = w.effects.projectiles; projectiles->initialized != 0)
    {
        projectiles->Update();
        if (draw)
            projectiles->Draw(w.viewTransform);
    }
    w.enemyHelicopterList.Update();
    if (draw)
        w.enemyHelicopterList.Draw(w.viewTransform);
    w.enemyAircraftList.Update();
    if (draw)
        w.enemyAircraftList.Draw(w.viewTransform);
    w.effects.particles->Update();
    if (draw)
        w.effects.particles->DrawParticles(w.viewTransform);
    if (now >= playerAircraftPositionChangeTime)
    {
        playerAircraftPositionChangeTime = now + kTargetJumpInterval;
        double x = 0.0, y = 0.0;
        RandomPoint(width, height, &x, &y);
        MoveTarget(w, x, y, width, height);
    }
}
