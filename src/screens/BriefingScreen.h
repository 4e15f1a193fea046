// The level briefing (BriefingScreenMode, dialog 12000), between the start of
// a level and the game.
//
// Before the briefing proper it reads, one per frame, the sprites and sounds
// that the scenario's per-level resource lists name for the levels reached so
// far and not loaded yet, with a progress bar. The briefing proper shows the
// level's map turning in three dimensions, the guide's picture, the map's
// location and the mission line, the spotted enemies with their scores and the
// pilot's statistics flying in over a pulsing grid. Continue (0, Return)
// enters the game, end game (1, Escape) goes to the scores, save game (2,
// shown only when a campaign level after the first may be saved) to the save
// game screen.
#pragma once

#include <cstdint>

#include "TextRendererFontType.h"

struct World;
struct ModeLoop;

class SpriteImage;
struct GameLevelPropertiesResource;
struct WorldTables;

void BriefingScreenStart(ModeLoop& loop, World& w);
// Prepares the briefing proper (from the start, or once loading finished).
void BriefingScreenSetUp(ModeLoop& loop, World& w);
void BriefingScreen(ModeLoop& loop, World& w);
void BriefingScreenEnd(World& w);

// One of red, green and blue, each with the same chance.
void BriefingScreenNewColor(double* red, double* green, double* blue);
// The point `distance` beyond (x2, y2, z2) on the line from (x1, y1, z1) through it.
void BriefingScreenExtrapolate(double x1, double y1, double z1, double x2, double y2, double z2, double distance,
                               double* x, double* y, double* z);

// The step-wise loading decision: given the per-level loaded flags (50
// levels; levels from 50 on have no flag and always count), the current
// level and the number of listed resources of each level, whether loading is
// needed, the first level to load and the number of resources to read.
struct BriefingLoadPlan
{
    bool required = false;
    uint32_t firstLevel = 0;
    uint32_t resources = 0;
};
BriefingLoadPlan BriefingScreenPlanLoading(const uint32_t* loadedFlags, uint32_t flagCount, uint32_t currentLevel,
                                           uint32_t (*resourcesOfLevel)(uint32_t level));

// The step-wise loading state, for the progress display and tests.
extern int32_t incrementalLoadingRequired;
extern int32_t incrementalNumberResources;
extern int32_t incrementalNumberLoaded;
// The percentage the loading display shows: trunc((loaded + 1) x 100 / (total + 1)), at most 100.
int32_t BriefingScreenLoadingPercent(int32_t loaded, int32_t total);

// The texts of the briefing proper.
extern char titleTextString[256];
extern char missionTextString[256];

// What the briefing tells of the level, from its briefing and objective
// texts: the story is the briefing text, or the objective when that is
// empty, or the localized "Objectives seem to be unclear."; the objective
// stands below it only when the story did not already take it (null then).
struct BriefingLevelTexts
{
    const char* story = nullptr;
    const char* objective = nullptr;
};
BriefingLevelTexts BriefingScreenLevelTexts(const char* briefingText, const char* objectiveText,
                                            const char* unclearText);
// The block slots of the text renderer that hold the story and the objective.
constexpr uint32_t kBriefingStoryBlock = 1;
constexpr uint32_t kBriefingObjectiveBlock = 2;
extern int32_t briefingStoryLines, briefingObjectiveLines;

// The spotted enemies strip: the kinds of enemy aircraft and helicopters the
// level sends, with the score each is worth on it.
constexpr int32_t kMaxSpottedEnemies = 64;
// A unit's shadow falls this far right of and below it; its score is written in this font.
constexpr double kSpottedEnemyShadowOffset = 16.0;
constexpr TextRendererFontType kSpottedEnemyScoreFont = kOrvxBlueFont;
struct SpottedEnemy
{
    uint32_t isAircraft = 0;
    SpriteImage* image = nullptr;
    SpriteImage* rotorImage1 = nullptr;
    SpriteImage* rotorImage2 = nullptr;
    double x = 0.0, y = 0.0, verticalSpeed = 0.0;
    double rotorX1 = 0.0, rotorY1 = 0.0, rotorX2 = 0.0, rotorY2 = 0.0;
    double rotorOffsetX1 = 0.0, rotorOffsetY1 = 0.0, rotorOffsetX2 = 0.0, rotorOffsetY2 = 0.0;
    double minimumY = 0.0, maximumY = 0.0;
    double width = 0.0;
    double fade = 0.0;
    double angle = 0.0, spinRate = 0.0;
    double rotorAngle1 = 0.0, rotorSpinRate1 = 0.0, rotorAngle2 = 0.0, rotorSpinRate2 = 0.0;
    char scoreText[256] = {};
};
extern SpottedEnemy spottedEnemies[kMaxSpottedEnemies];
extern int32_t numberSpottedEnemies;
// The strip scrolls when its units are wider than its area; the offset of the current move.
extern int32_t spottedEnemiesScroll;
extern double spottedEnemiesCurrentDistance;

// What the strip needs of an enemy kind's properties record.
struct SpottedUnitRecord
{
    SpriteImage* image = nullptr;
    // The drawn width and height of the image.
    double imageWidth = 0.0, imageHeight = 0.0;
    uint32_t hasRotors = 0;
    SpriteImage* rotorImage1 = nullptr;
    SpriteImage* rotorImage2 = nullptr;
    double rotorX1 = 0.0, rotorY1 = 0.0, rotorX2 = 0.0, rotorY2 = 0.0;
    double rotorSpinRate1 = 0.0, rotorSpinRate2 = 0.0;
    int32_t baseScore = 0, scorePerLevel = 0;
};
// Looks up the properties record at `resourceIndex` of the enemy aircraft
// (isAircraft) or helicopter manager; false when there is none. Until those
// managers hold records nothing is found.
using SpottedUnitLookup = bool (*)(bool isAircraft, uint32_t resourceIndex, SpottedUnitRecord* record);
extern SpottedUnitLookup spottedUnitLookup;

// The enemy managers' records of the world's table `tables` (what the
// start-up installs as the lookup, on its table): the aircraft's or
// helicopter's normal image with its drawn size, a helicopter's rotors and
// the kind's scores. Without a table or its manager nothing is found.
bool LookUpSpottedUnit(const WorldTables* tables, bool isAircraft, uint32_t resourceIndex, SpottedUnitRecord* record);

// Empties the strip over an area of `width` x `height`.
void BriefingScreenClearUnits(double width, double height);
// Appends the unit of that record (see SpottedUnitRecord); nothing past 64 units.
void BriefingScreenAddUnit(World& w, bool isAircraft, unsigned long resourceIndex);
// Sets the scroll flag (the units' widths add up to more than the strip's)
// and the scroll times once the units are added.
void BriefingScreenFinishUnits();
// One frame of the strip at time t (frame time dt): scrolling, fading, turning and bobbing.
void BriefingScreenMoveUnits(double t, double dt);

// The live background behind the dimming, over a game area of width x height.
// Set-up: the flying objects cleared, the view and the collision field made
// the game area around the origin enlarged by 512 on every side, the target
// point at the origin and the level's enemy aircraft and helicopters started
// at random places in the middle of the area, each on its own (no formation).
void BriefingLiveBackgroundSetUp(World& w, const GameLevelPropertiesResource* level, double width, double height, double now);
// One frame at time `now`: projectiles, helicopters, aircraft and particles
// updated (and drawn when `draw`); every 2 s the target point jumps to a new
// random place in the middle of the area.
void BriefingLiveBackgroundStep(World& w, double now, double width, double height, bool draw);
// How many craft of each kind a level with `kinds` kinds starts: 10 / kinds, at most 3.
uint32_t BriefingLiveCraftPerKind(uint32_t kinds);
// When the target point next jumps.
extern double playerAircraftPositionChangeTime;
