#include "TutorialPrompts.h"
#include "World.h"

#include "Billboard.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameLevel.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "ShellServices.h"
#include "Transformation.h"
#include "VideoTimer.h"


TutorialTargetSources tutorialTargetSources;

namespace {

// The bosses are tested with this margin rather than their own size.
constexpr double kBossMargin = 64.0;
constexpr uint32_t kTutorialTypes = 10;

double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

// The gate every prompt passes before it is tried.
bool PromptDue(TutorialPromptType type, int32_t shown)
{
    if (world.switches.billboardTutorialModeActive != 1 || world.tutorial.billboardTutorialActive[type] != 1 || world.tutorial.billboardTutorialShipsShown != 1 ||
        shown != 0 || !(Now() > world.tutorial.billboardTutorialNextShowTime))
        return false;
    return type == kTutorialWeapons || world.tutorial.billboardTutorialWeaponsShown == 1;
}

// Asks the billboard for the prompt; on success the prompt is shown and the
// next one waits for its end and the gap.
bool RequestPrompt(TutorialPromptType type, int32_t* shown, double x, double y)
{
    Billboard* board = world.effects.billboard;
    double endTime = 0.0;
    if (board == nullptr || !board->StartBillboardTutorialEntry(type, 0.0, &endTime, true, x, y))
        return false;
    *shown = 1;
    world.tutorial.billboardTutorialNextShowTime = endTime + world.switches.billboardTutorialMinimumWaitTime;
    return true;
}

struct FirstOnScreen
{
    double margin; // below 0: the target's own radius
    bool found;
    TutorialTarget target;
};

bool TakeIfOnScreen(void* context, const TutorialTarget& target)
{
    FirstOnScreen& search = *static_cast<FirstOnScreen*>(context);
    const double r = search.margin >= 0.0 ? search.margin : target.radius;
    if (!TutorialTargetOnScreen(target.x, target.y, r))
        return false;
    search.found = true;
    search.target = target;
    return true;
}

// The prompt of a family: the first of its objects on screen is pointed at,
// whether the billboard takes the request or not.
void FamilyPrompt(TutorialPromptType type, int32_t* shown, TutorialTargetFamily family, double margin)
{
    if (!PromptDue(type, *shown) || tutorialTargetSources.visit == nullptr)
        return;
    FirstOnScreen search{margin, false, {}};
    tutorialTargetSources.visit(family, &TakeIfOnScreen, &search);
    if (search.found)
        RequestPrompt(type, shown, search.target.highlightX, search.target.highlightY);
}

bool AnyFire(const WorldControls& c)
{
    return c.firePrimary != 0 || c.fireSecondary != 0 || c.fireTertiary != 0;
}

} // namespace

bool TutorialTargetOnScreen(double x, double y, double r)
{
    const double displayX = x + Transformation::shipTargetDisplayX - Transformation::shipTargetX;
    const double displayY = y + Transformation::shipTargetDisplayY - Transformation::shipTargetY;
    return displayX - r > 0.0 && displayX + r < static_cast<double>(displayAreaWidth) && displayY - r > 0.0 &&
           displayY + r < static_cast<double>(displayAreaHeight);
}

void SetUpTutorialPrompts(const GameLevel& level)
{
    const bool campaign = shellServices.gameType == nullptr || shellServices.gameType() == 0;
    for (uint32_t i = 0; i < kTutorialTypes; ++i)
        world.tutorial.billboardTutorialActive[i] =
            world.switches.billboardTutorialModeActive == 1 && campaign && level.billboards.tutorials[i].present != 0 ? 1 : 0;
    world.tutorial.billboardTutorialBarriersShowNow = 0;
    world.tutorial.billboardTutorialBarriersShown = 0;
    world.tutorial.billboardTutorialShipsShown = 0;
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    if (world.tutorial.billboardTutorialActive[kTutorialShips] != 0 && world.effects.billboard != nullptr)    {
        double endTime = 0.0;
        if (world.effects.billboard->StartBillboardTutorialEntry(kTutorialShips, 4.5, &endTime, true,
                                                              aircraft != nullptr ? aircraft->x : 0.0,
                                                              aircraft != nullptr ? aircraft->y : 0.0))
            world.tutorial.billboardTutorialNextShowTime = endTime + world.switches.billboardTutorialMinimumWaitTime;
    }
    world.tutorial.billboardTutorialShipsShown = 1;
    world.tutorial.billboardTutorialAirBossesShown = 0;
    const auto unused = [](TutorialPromptType type) { return world.tutorial.billboardTutorialActive[type] != 0 ? 0 : 1; };
    world.tutorial.billboardTutorialWeaponsShown = unused(kTutorialWeapons);
    world.tutorial.billboardTutorialGoodiesShown = unused(kTutorialGoodies);
    world.tutorial.billboardTutorialSnakeBossesShown = unused(kTutorialSnakeBosses);
    world.tutorial.billboardTutorialGroundBossesShown = unused(kTutorialGroundBosses);
    world.tutorial.billboardTutorialWarpOutShown = unused(kTutorialWarpOut);
    world.tutorial.billboardTutorialBarriersShown = unused(kTutorialBarriers);
    world.tutorial.billboardTutorialTeleportersShown = unused(kTutorialTeleporters);
}

void RunWeaponsPrompt(const WorldControls& keyboard, const WorldControls& device, double x, double y)
{
    if (!PromptDue(kTutorialWeapons, world.tutorial.billboardTutorialWeaponsShown) || !(AnyFire(keyboard) || AnyFire(device)))
        return;
    // Used up by the first shot whether the billboard takes it or not.
    world.tutorial.billboardTutorialWeaponsShown = 1;
    int32_t shown = 0;
    RequestPrompt(kTutorialWeapons, &shown, x, y);
}

void RunTutorialPrompts()
{
    if (world.switches.billboardTutorialModeActive != 1)
        return;
    FamilyPrompt(kTutorialGoodies, &world.tutorial.billboardTutorialGoodiesShown, kTutorialTargetGoodies, -1.0);
    FamilyPrompt(kTutorialTeleporters, &world.tutorial.billboardTutorialTeleportersShown, kTutorialTargetTeleporters, -1.0);
    FamilyPrompt(kTutorialAirBosses, &world.tutorial.billboardTutorialAirBossesShown, kTutorialTargetAirBosses, kBossMargin);
    FamilyPrompt(kTutorialSnakeBosses, &world.tutorial.billboardTutorialSnakeBossesShown, kTutorialTargetSnakeBosses, kBossMargin);
    FamilyPrompt(kTutorialGroundBosses, &world.tutorial.billboardTutorialGroundBossesShown, kTutorialTargetGroundBosses,
                 kBossMargin);
    if (world.step.gameLevelMode == LevelWarpPointOpen && PromptDue(kTutorialWarpOut, world.tutorial.billboardTutorialWarpOutShown))
        RequestPrompt(kTutorialWarpOut, &world.tutorial.billboardTutorialWarpOutShown, world.script.warpPointX, world.script.warpPointY);
    if (world.tutorial.billboardTutorialActive[kTutorialBarriers] != 1)
        return;
    if (world.tutorial.billboardTutorialBarriersShowNow == 1 && PromptDue(kTutorialBarriers, world.tutorial.billboardTutorialBarriersShown))
    {
        // A refused request leaves the approach standing for the next step.
        if (RequestPrompt(kTutorialBarriers, &world.tutorial.billboardTutorialBarriersShown, world.tutorial.billboardTutorialBarriersDisplayX,
                          world.tutorial.billboardTutorialBarriersDisplayY))
            world.tutorial.billboardTutorialBarriersShowNow = 0;
    }
    else
        world.tutorial.billboardTutorialBarriersShowNow = 0;
}
