// The tutorial prompts: billboard entries of a level that explain the game
// the first time the player meets each thing, each with a highlight from the
// controlled aircraft to the thing explained. The level start shows the
// ships prompt and decides which prompts the level uses; the world step tries
// the weapons prompt with its controls and the others once per step. After a
// prompt, the next may not start until its entry has ended and 2 more seconds
// have passed. Each prompt shows at most once per level.
//
// The objects the prompts look for come through the world's
// `sources.tutorialTargets`: each kind's row names the prompt that points at
// its objects; the kind visits, in its pool's order, its objects that are
// active and have arrived (teleporters only in their states 1 and 2, bosses
// not destroyed); the prompts decide what is on screen. A kind that is not
// part of the game visits nothing.
#pragma once

#include <cstdint>

class GameLevel;
struct ViewTransform;
struct World;
struct WorldControls;

// The tutorial entries, by the billboard's tutorial event type.
enum TutorialPromptType : int32_t
{
    kTutorialShips = 0,
    kTutorialWeapons = 1,
    kTutorialGoodies = 2,
    kTutorialAirBosses = 3,
    kTutorialSnakeBosses = 4,
    kTutorialGroundBosses = 5,
    kTutorialWarpOut = 6,
    kTutorialBarriers = 7,
    kTutorialTeleporters = 9
};

// An object a prompt may point at: its position and radius for the on-screen
// test, and where the highlight goes.
struct TutorialTarget
{
    double x = 0.0, y = 0.0;
    double radius = 0.0;
    double highlightX = 0.0, highlightY = 0.0;
};
// Returns true to end the visit.
using TutorialTargetVisitor = bool (*)(void* context, const TutorialTarget& target);

// The margin the bosses' prompts test their objects with rather than their
// own size, and the margin that means an object's own radius.
constexpr double kTutorialBossMargin = 64.0;
constexpr double kTutorialOwnRadius = -1.0;

// A kind's part in the prompts: the prompt that points at its objects (its
// billboard tutorial entry), the kind's rank among the prompts tried in a
// step (0: no prompt points at it) and the margin of the on-screen test
// (below 0: the object's own radius).
struct KindPrompt
{
    uint8_t rank = 0;
    TutorialPromptType type = kTutorialShips;
    double margin = kTutorialOwnRadius;
};

// The world's objects a prompt may point at: `visit` offers the objects of
// every kind the prompt `type` points at, in the table's order, until the
// visitor has found its own.
struct TutorialTargetSources
{
    void (*visit)(const World& w, TutorialPromptType type, TutorialTargetVisitor visitor,
                  void* visitorContext) = nullptr;
};
// The world's pools as the prompts see them; the world build installs them.
extern const TutorialTargetSources worldTutorialTargetSources;

// Whether an object at world (x, y) of radius r lies wholly on the display,
// seen through the view.
bool TutorialTargetOnScreen(const ViewTransform& view, double x, double y, double r);

// The level start's part: which prompts the level uses (campaign games only,
// with the tutorial mode on), the shown flags, the ships prompt.
void SetUpTutorialPrompts(World& w, const GameLevel& level);
// The weapons prompt, with the controls of a step of an unfrozen world with
// a controlled aircraft at (x, y).
void RunWeaponsPrompt(World& w, const WorldControls& keyboard, const WorldControls& device, double x, double y);
// The other prompts, once per world step, frozen or not.
void RunTutorialPrompts(World& w);
