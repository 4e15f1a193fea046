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

int32_t& billboardTutorialShipsShown = world.tutorial.billboardTutorialShipsShown;
int32_t& billboardTutorialWeaponsShown = world.tutorial.billboardTutorialWeaponsShown;
int32_t& billboardTutorialGoodiesShown = world.tutorial.billboardTutorialGoodiesShown;
int32_t& billboardTutorialAirBossesShown = world.tutorial.billboardTutorialAirBossesShown;
int32_t& billboardTutorialSnakeBossesShown = world.tutorial.billboardTutorialSnakeBossesShown;
int32_t& billboardTutorialGroundBossesShown = world.tutorial.billboardTutorialGroundBossesShown;
int32_t& billboardTutorialWarpOutShown = world.tutorial.billboardTutorialWarpOutShown;
int32_t& billboardTutorialBarriersShown = world.tutorial.billboardTutorialBarriersShown;
int32_t& billboardTutorialTeleportersShown = world.tutorial.billboardTutorialTeleportersShown;
double& billboardTutorialNextShowTime = world.tutorial.billboardTutorialNextShowTime;
double& billboardTutorialMinimumWaitTime = world.switches.billboardTutorialMinimumWaitTime;
int32_t& billboardTutorialBarriersShowNow = world.tutorial.billboardTutorialBarriersShowNow;
double& billboardTutorialBarriersDisplayX = world.tutorial.billboardTutorialBarriersDisplayX;
double& billboardTutorialBarriersDisplayY = world.tutorial.billboardTutorialBarriersDisplayY;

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
    if (billboardTutorialModeActive != 1 || billboardTutorialActive[type] != 1 || billboardTutorialShipsShown != 1 ||
        shown != 0 || !(Now() > billboardTutorialNextShowTime))
        return false;
    return type == kTutorialWeapons || billboardTutorialWeaponsShown == 1;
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
    billboardTutorialNextShowTime = endTime + billboardTutorialMinimumWaitTime;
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
        billboardTutorialActive[i] =
            billboardTutorialModeActive == 1 && campaign && level.billboards.tutorials[i].present != 0 ? 1 : 0;
    billboardTutorialBarriersShowNow = 0;
    billboardTutorialBarriersShown = 0;
    billboardTutorialShipsShown = 0;
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    if (billboardTutorialActive[kTutorialShips] != 0 && world.effects.billboard != nullptr)
    {
        double endTime = 0.0;
        if (world.effects.billboard->StartBillboardTutorialEntry(kTutorialShips, 4.5, &endTime, true,
                                                              aircraft != nullptr ? aircraft->x : 0.0,
                                                              aircraft != nullptr ? aircraft->y : 0.0))
            billboardTutorialNextShowTime = endTime + billboardTutorialMinimumWaitTime;
    }
    billboardTutorialShipsShown = 1;
    billboardTutorialAirBossesShown = 0;
    const auto unused = [](TutorialPromptType type) { return billboardTutorialActive[type] != 0 ? 0 : 1; };
    billboardTutorialWeaponsShown = unused(kTutorialWeapons);
    billboardTutorialGoodiesShown = unused(kTutorialGoodies);
    billboardTutorialSnakeBossesShown = unused(kTutorialSnakeBosses);
    billboardTutorialGroundBossesShown = unused(kTutorialGroundBosses);
    billboardTutorialWarpOutShown = unused(kTutorialWarpOut);
    billboardTutorialBarriersShown = unused(kTutorialBarriers);
    billboardTutorialTeleportersShown = unused(kTutorialTeleporters);
}

void RunWeaponsPrompt(const WorldControls& keyboard, const WorldControls& device, double x, double y)
{
    if (!PromptDue(kTutorialWeapons, billboardTutorialWeaponsShown) || !(AnyFire(keyboard) || AnyFire(device)))
        return;
    // Used up by the first shot whether the billboard takes it or not.
    billboardTutorialWeaponsShown = 1;
    int32_t shown = 0;
    RequestPrompt(kTutorialWeapons, &shown, x, y);
}

void RunTutorialPrompts()
{
    if (billboardTutorialModeActive != 1)
        return;
    FamilyPrompt(kTutorialGoodies, &billboardTutorialGoodiesShown, kTutorialTargetGoodies, -1.0);
    FamilyPrompt(kTutorialTeleporters, &billboardTutorialTeleportersShown, kTutorialTargetTeleporters, -1.0);
    FamilyPrompt(kTutorialAirBosses, &billboardTutorialAirBossesShown, kTutorialTargetAirBosses, kBossMargin);
    FamilyPrompt(kTutorialSnakeBosses, &billboardTutorialSnakeBossesShown, kTutorialTargetSnakeBosses, kBossMargin);
    FamilyPrompt(kTutorialGroundBosses, &billboardTutorialGroundBossesShown, kTutorialTargetGroundBosses,
                 kBossMargin);
    if (gameLevelMode == LevelWarpPointOpen && PromptDue(kTutorialWarpOut, billboardTutorialWarpOutShown))
        RequestPrompt(kTutorialWarpOut, &billboardTutorialWarpOutShown, warpPointX, warpPointY);
    if (billboardTutorialActive[kTutorialBarriers] != 1)
        return;
    if (billboardTutorialBarriersShowNow == 1 && PromptDue(kTutorialBarriers, billboardTutorialBarriersShown))
    {
        // A refused request leaves the approach standing for the next step.
        if (RequestPrompt(kTutorialBarriers, &billboardTutorialBarriersShown, billboardTutorialBarriersDisplayX,
                          billboardTutorialBarriersDisplayY))
            billboardTutorialBarriersShowNow = 0;
    }
    else
        billboardTutorialBarriersShowNow = 0;
}
