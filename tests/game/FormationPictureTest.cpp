// A formation of the demo's fighters drawn in a real GL context: level 1 is
// built and flown for a few seconds, one of the formations its opening
// fighters came in as is brought beside the ship (moved as a whole), and the
// frame is saved in the build tree as "level1-formation.png". Every aircraft
// of the formation shows, each at its slot. Then the leader is shot down:
// "level1-formation-hit.png" shows the rest a second later, led by the first
// of them or (one time in ten) scattered, none following the dead leader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Billboard.h"
#include "DamageRules.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldFrame.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

void NoControls(WorldControls*, WorldControls*) {}

// Steps of the enemy aircraft alone on the game clock: the ship, left to
// itself, would fly on into goodies whose powers (a time stop, escorts)
// outlive the test.
void AircraftSteps(int n)
{
    for (int i = 0; i < n; i++)
    {
        world.timer.clock += world.timer.FrameDuration();
        world.enemyAircraftList.Update();
    }
}

int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half)
{
    return world_frame::Changed(a, b, kWidth, kHeight, cx, cy, half);
}

TEST(FormationPicture, TheFirstLevelsFightersFlyInFormation)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    const WorldControlsSource savedSource = world.sources.controls;
    const LevelScriptWorld savedWorld = world.sources.levelScript;
    InstallLevelScriptWorld(world);
    world.sources.controls = &NoControls;
    // No tutorial placards: one would outlive the scenario's sheets.
    const int32_t savedTutorial = world.switches.billboardTutorialModeActive;
    world.switches.billboardTutorialModeActive = 0;
    world.start.worldStartClock = 1000.0;
    world.start.worldRandomSeed = 2;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 0) && InitializeGameMode(world));
    // A placard an earlier game left showing holds a sheet of the scenario
    // it was loaded with.
    world.effects.billboard->state = Billboard::kIdle;
    // Long enough for the arrivals to fade in and the members to close up.
    for (int i = 0; i < 600; i++)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;
    const PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);

    // How far a member is from its slot.
    auto offSlot = [](const EnemyAircraft& l, const EnemyAircraft& m) {
        const double b = l.bearing;
        const double slotX = l.x + m.slotOffsetX * std::cos(b) + m.slotOffsetY * std::sin(b);
        const double slotY = l.y - m.slotOffsetX * std::sin(b) + m.slotOffsetY * std::cos(b);
        return std::hypot(m.x - slotX, m.y - slotY) / m.collisionRadius;
    };
    // The formation of arrived aircraft whose members keep their slots best.
    EnemyAircraft* leader = nullptr;
    std::vector<EnemyAircraft*> members;
    double best = 1e9;
    for (auto* a = world.enemyAircraftList.firstObject; a != nullptr; a = a->nextInList)
    {
        if (!a->IsFormationLeader())
            continue;
        std::vector<EnemyAircraft*> chain;
        double worst = 0;
        for (EnemyAircraft* m = a->nextAircraft; m != nullptr && chain.size() < 9; m = m->nextAircraft)
        {
            chain.push_back(m);
            worst = std::max(worst, m->arrived != 0 ? offSlot(*a, *m) : 1e6);
        }
        if (!chain.empty() && worst < best)
            leader = a, members = chain, best = worst;
    }
    ASSERT_NE(leader, nullptr) << "the opening fighters came in as a formation";
    ASSERT_GE(members.size(), 1u);

    // Wherever the leader took it (hunting, wandering, looping at the field's
    // edge), the formation is brought, turned as a whole, a quarter of the
    // way up the field heading up the map, and the leader cruises straight
    // on for seven and a half seconds while the members close up (short of
    // the far edge at a fighter's top speed); then it is moved ahead of the
    // ship for the frame.
    auto move = [&](double toX, double toY, double toBearing) {
        const double turn = toBearing - leader->bearing;
        for (EnemyAircraft* m : members)
        {
            const double dx = m->x - leader->x, dy = m->y - leader->y;
            m->x = toX + dx * std::cos(turn) + dy * std::sin(turn);
            m->y = toY - dx * std::sin(turn) + dy * std::cos(turn);
            m->bearing = std::fmod(m->bearing + turn + 4 * M_PI, 2 * M_PI);
        }
        leader->x = toX, leader->y = toY;
        leader->bearing = std::fmod(toBearing + 2 * M_PI, 2 * M_PI);
    };
    const EnemyFlightField& field = world.enemyAircraftList.field;
    ASSERT_TRUE(field.set);
    move(field.centreX, field.steerBack.minY + 0.25 * (field.steerBack.maxY - field.steerBack.minY), 0.0);
    leader->maneuver = EnemyAircraft::kManeuverCruise;
    leader->turnRate = leader->roll = leader->loop = 0;
    leader->altitude = leader->startAltitude;
    leader->nextDecisionTime = 1e9;
    AircraftSteps(750);
    ASSERT_TRUE(leader->IsFormationLeader());
    ASSERT_EQ(leader->maneuver, uint32_t{EnemyAircraft::kManeuverCruise});
    move(ship->x + 60, ship->y + 200, leader->bearing);
    const std::vector<uint8_t> frame = world_frame::Draw(kWidth, kHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("level1-formation.png", frame, kWidth, kHeight));
    leader->objectActive = false;
    for (EnemyAircraft* m : members)
        m->objectActive = false;
    const std::vector<uint8_t> bare = world_frame::Draw(kWidth, kHeight);
    leader->objectActive = true;
    for (EnemyAircraft* m : members)
        m->objectActive = true;

    auto screen = [](const EnemyAircraft& a, int* sx, int* sy) {
        *sx = static_cast<int>(std::lround(world.viewTransform.ScreenX(a.x)));
        *sy = static_cast<int>(std::lround(world.viewTransform.ScreenY(a.y)));
    };
    int sx = 0, sy = 0;
    screen(*leader, &sx, &sy);
    EXPECT_GT(Changed(frame, bare, sx, sy, 12), 40) << "the leader shows";
    for (EnemyAircraft* m : members)
    {
        screen(*m, &sx, &sy);
        EXPECT_GT(Changed(frame, bare, sx, sy, 12), 40) << "a member shows";
        EXPECT_LT(offSlot(*leader, *m), 2.0) << "near its slot";
    }

    // The leader shot down: its explosion shows where it flew, and the rest
    // close up behind the first of them or scatter.
    ASSERT_TRUE(DamageEnemyAircraft(world, leader, 1e6, leader->x, leader->y, nullptr));
    EXPECT_FALSE(leader->IsFormationLeader());
    AircraftSteps(100);
    const EnemyAircraft* head = members.front();
    for (EnemyAircraft* m : members)
    {
        if (m->mode != EnemyAircraft::kAircraftFlying)
            continue;
        EXPECT_NE(m->formationLeader, leader) << "nobody follows the dead leader";
        if (m->inFormation != 0)
        {
            EXPECT_EQ(m->formationLeader, head) << "the first behind it leads the rest";
        }
    }
    const std::vector<uint8_t> hit = world_frame::Draw(kWidth, kHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("level1-formation-hit.png", hit, kWidth, kHeight));

    glBuffer.initialized = 0;
    world.effects.billboard->state = Billboard::kIdle;
    world.switches.billboardTutorialModeActive = savedTutorial;
    world.sources.controls = savedSource;
    world.sources.levelScript = savedWorld;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
