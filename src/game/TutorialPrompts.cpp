/*
 * Decides when a tutorial prompt may appear and asks the billboard for it. SetUpTutorialPrompts
 * must run first in a level: it fills the active flags and the shown flags that PromptDue tests
 * later. Each granted request moves the shared next show time, which spaces the prompts out.
 * Prompts that point at objects search the world's targets for the first one on screen, while the
 * weapons, warp-out and barriers prompts take their position from the caller or the world.
 */
#include "TutorialPrompts.h"
#include "World.h"

#include "Billboard.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameLevel.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "ShellServices.h"
#include "VideoTimer.h"
#include "WorldKinds.h"



namespace {

// One more than the highest prompt type, 9, so that a type can index the active flags directly; 8
// has no name in the enum.
constexpr uint32_t kTutorialTypes = 10;

// The time on the clock of the world it happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

// The gate every prompt passes before it is tried.
bool PromptDue(World& w, TutorialPromptType type, int32_t shown)
{
    // The clock must be strictly past the next show time, so a prompt is still held back at that
    // very moment.
    if (w.switches.billboardTutorialModeActive != 1 || w.tutorial.billboardTutorialActive[type] != 1 || w.tutorial.billboardTutorialShipsShown != 1 ||
        shown != 0 || !(Now(w) > w.tutorial.billboardTutorialNextShowTime))
        return false;
    // The weapons prompt goes first: the others wait until its flag is 1, which setup also sets
    // when the level has no weapons entry.
    return type == kTutorialWeapons || w.tutorial.billboardTutorialWeaponsShown == 1;
}

// Asks the billboard for the prompt; on success the prompt is shown and the
// next one waits for its end and the gap.
bool RequestPrompt(World& w, TutorialPromptType type, int32_t* shown, double x, double y)
{
    Billboard* board = w.effects.billboard;
    double endTime = 0.0;
    // A refusal changes neither the flag nor the time, so the caller can try again in a later
    // step.
    if (!board->StartBillboardTutorialEntry(type, 0.0, &endTime, true, x, y))
        return false;
    *shown = 1;
    // With an entry ending at 12.0 and a wait of 2.0, the next prompt needs a clock above 14.0.
    w.tutorial.billboardTutorialNextShowTime = endTime + w.switches.billboardTutorialMinimumWaitTime;
    return true;
}

// The search state handed through the visitor's context pointer; it lives on FamilyPrompt's stack
// for one visit.
struct FirstOnScreen
{
    const ViewTransform* view;
    double margin; // below 0: the target's own radius
    bool found;
    TutorialTarget target;
};

bool TakeIfOnScreen(void* context, const TutorialTarget& target)
{
    FirstOnScreen& search = *static_cast<FirstOnScreen*>(context);
    const double r = search.margin >= 0.0 ? search.margin : target.radius;
    if (!TutorialTargetOnScreen(*search.view, target.x, target.y, r))
        return false;
    search.found = true;
    search.target = target;
    return true;
}

// The prompt of a kind: the first of the objects it points at on screen is
// pointed at, whether the billboard takes the request or not.
void FamilyPrompt(World& w, TutorialPromptType type, int32_t* shown, double margin)
{
    // Tested before the visit, so the objects are not walked while no prompt can start.
    if (!PromptDue(w, type, *shown))
        return;
    FirstOnScreen search{&w.viewTransform, margin, false, {}};
    w.sources.tutorialTargets.visit(w, type, &TakeIfOnScreen, &search);
    if (search.found)
        RequestPrompt(w, type, shown, search.target.highlightX, search.target.highlightY);
}

// The flag that a prompt pointing at objects has shown (or is not used);
// none for a prompt that points at no objects.
int32_t* ShownFlag(World& w, TutorialPromptType type)
{
    // A null result makes RunTutorialPrompts pass over the kind, which also covers a row left at
    // the default type, ships.
    switch (type)
    {
    case kTutorialGoodies:
        return &w.tutorial.billboardTutorialGoodiesShown;
    case kTutorialTeleporters:
        return &w.tutorial.billboardTutorialTeleportersShown;
    case kTutorialAirBosses:
        return &w.tutorial.billboardTutorialAirBossesShown;
    case kTutorialSnakeBosses:
        return &w.tutorial.billboardTutorialSnakeBossesShown;
    case kTutorialGroundBosses:
        return &w.tutorial.billboardTutorialGroundBossesShown;
    case kTutorialShips:
    case kTutorialWeapons:
    case kTutorialWarpOut:
    case kTutorialBarriers:
        break;
    }
    return nullptr;
}

bool AnyFire(const WorldControls& c)
{
    return c.firePrimary != 0 || c.fireSecondary != 0 || c.fireTertiary != 0;
}

} // namespace

bool TutorialTargetOnScreen(const ViewTransform& view, double x, double y, double r)
{
    const double displayX = view.ScreenX(x);
    const double displayY = view.ScreenY(y);
    // The comparisons are strict: with r = 64, a display x of 64 gives 0 and fails, while 65
    // passes the left edge. r is taken in display pixels, unscaled by the view.
    return displayX - r > 0.0 && displayX + r < static_cast<double>(displayAreaWidth) && displayY - r > 0.0 &&
           displayY + r < static_cast<double>(displayAreaHeight);
}

void SetUpTutorialPrompts(World& w, const GameLevel& level)
{
    // Without the game type service the game counts as a campaign.
    const bool campaign = shellServices.gameType == nullptr || shellServices.gameType() == 0;
    for (uint32_t i = 0; i < kTutorialTypes; ++i)
        w.tutorial.billboardTutorialActive[i] =
            w.switches.billboardTutorialModeActive == 1 && campaign && level.billboards.tutorials[i].present != 0 ? 1 : 0;
    w.tutorial.billboardTutorialBarriersShowNow = 0;
    w.tutorial.billboardTutorialBarriersShown = 0;
    w.tutorial.billboardTutorialShipsShown = 0;
    const PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    if (w.tutorial.billboardTutorialActive[kTutorialShips] != 0)
    {
        double endTime = 0.0;
        if (w.effects.billboard->StartBillboardTutorialEntry(kTutorialShips, 4.5, &endTime, true,
                                                              aircraft != nullptr ? aircraft->x : 0.0,
                                                              aircraft != nullptr ? aircraft->y : 0.0))
            w.tutorial.billboardTutorialNextShowTime = endTime + w.switches.billboardTutorialMinimumWaitTime;
    }
    // Set whether or not the ships prompt was used or taken, because PromptDue holds back every
    // prompt until this is 1.
    w.tutorial.billboardTutorialShipsShown = 1;
    w.tutorial.billboardTutorialAirBossesShown = 0;
    // An unused prompt counts as already shown. For weapons this matters beyond its own prompt,
    // since a 0 there would block the others for good.
    const auto unused = [&w](TutorialPromptType type) { return w.tutorial.billboardTutorialActive[type] != 0 ? 0 : 1; };
    w.tutorial.billboardTutorialWeaponsShown = unused(kTutorialWeapons);
    w.tutorial.billboardTutorialGoodiesShown = unused(kTutorialGoodies);
    w.tutorial.billboardTutorialSnakeBossesShown = unused(kTutorialSnakeBosses);
    w.tutorial.billboardTutorialGroundBossesShown = unused(kTutorialGroundBosses);
    w.tutorial.billboardTutorialWarpOutShown = unused(kTutorialWarpOut);
    w.tutorial.billboardTutorialBarriersShown = unused(kTutorialBarriers);
    w.tutorial.billboardTutorialTeleportersShown = unused(kTutorialTeleporters);
}

void RunWeaponsPrompt(World& w, const WorldControls& keyboard, const WorldControls& device, double x, double y)
{
    if (!PromptDue(w, kTutorialWeapons, w.tutorial.billboardTutorialWeaponsShown) || !(AnyFire(keyboard) || AnyFire(device)))
        return;
    // Used up by the first shot whether the billboard takes it or not.
    w.tutorial.billboardTutorialWeaponsShown = 1;
    // A throwaway flag, as the real one is already set; a refusal therefore cannot bring the
    // prompt back.
    int32_t shown = 0;
    RequestPrompt(w, kTutorialWeapons, &shown, x, y);
}

void RunTutorialPrompts(World& w)
{
    if (w.switches.billboardTutorialModeActive != 1)
        return;
    // Rank decides which kind wins when several are due, since a granted prompt moves the show
    // time that the later ones test in the same step.
    for (const WorldKind* kind : WorldKindsByPromptRank())
        if (int32_t* shown = ShownFlag(w, kind->prompt.type); shown != nullptr)
            FamilyPrompt(w, kind->prompt.type, shown, kind->prompt.margin);
    if (w.step.gameLevelMode == LevelWarpPointOpen && PromptDue(w, kTutorialWarpOut, w.tutorial.billboardTutorialWarpOutShown))
        RequestPrompt(w, kTutorialWarpOut, &w.tutorial.billboardTutorialWarpOutShown, w.script.warpPointX, w.script.warpPointY);
    if (w.tutorial.billboardTutorialActive[kTutorialBarriers] != 1)
        return;
    // An approach that comes while the prompt is not due is dropped by the else branch, not saved
    // up, so the prompt cannot appear long after the barrier was met.
    if (w.tutorial.billboardTutorialBarriersShowNow == 1 && PromptDue(w, kTutorialBarriers, w.tutorial.billboardTutorialBarriersShown))
    {
        // A refused request leaves the approach standing for the next step.
        if (RequestPrompt(w, kTutorialBarriers, &w.tutorial.billboardTutorialBarriersShown, w.tutorial.billboardTutorialBarriersDisplayX,
                          w.tutorial.billboardTutorialBarriersDisplayY))
            w.tutorial.billboardTutorialBarriersShowNow = 0;
    }
    else
        w.tutorial.billboardTutorialBarriersShowNow = 0;
}
