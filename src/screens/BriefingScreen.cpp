/*
 * Runs the briefing before a level, with all its state in file-level variables.
 * BriefingScreenStart decides whether resources are still to be read: if not, it calls
 * BriefingScreenSetUp at once; if so, BriefingScreen spends its frames reading one resource each
 * behind a progress bar, and FinishLoading does the set-up at the end. After that each frame draws
 * from back to front, reads the dialog's controls and passes the result to Leaving, which fades
 * the screen and asks for the next mode. BriefingScreenEnd drops a sound that was read for this
 * screen alone.
 */
#include "BriefingScreen.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "AlertOverlay.h"
#include "BackgroundDisplay.h"
#include "BriefingMapDisplay.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "FlyingTextList.h"
#include "GLBuffer.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLevelRecords.h"
#include "GameLoop.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "ProgramRandom.h"
#include "ResourceListManager.h"
#include "SavedGameManager.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "World.h"

// Counts of laid-out lines; 0 means that DrawLevelTexts leaves the block out.
int32_t briefingStoryLines = 0, briefingObjectiveLines = 0;
int32_t incrementalLoadingRequired = 0;
int32_t incrementalNumberResources = 0;
// Counts steps taken, not successful reads, and it can pass incrementalNumberResources, because a
// level with an empty list takes a step too.
int32_t incrementalNumberLoaded = 0;
char titleTextString[256] = {};
char missionTextString[256] = {};

namespace {

// Dialog 12000.
constexpr int16_t kContinue = 0;
constexpr int16_t kEndGame = 1;
constexpr int16_t kSaveGame = 2;
constexpr int16_t kTitlePosition = 3;
constexpr int16_t kMissionPosition = 4;
constexpr int16_t kEnemiesArea = 8;
constexpr int16_t kLevelTextArea = 9;

// Marks an empty entry wherever a resource index or a music track is stored.
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kGuidePictureID = 52029;
constexpr uint32_t kLevelFlagCount = ResourceListManager::kLevelCount;
constexpr uint32_t kTypeSpriteSheet = 0x53505254; // 'SPRT'
constexpr uint32_t kTypeSoundEffect = 0x53454646; // 'SEFF'
constexpr uint32_t kScenarioSoundsFirst = 20000, kScenarioSoundsLast = 21000;

char missionTitleString[256] = {};
char missionLowerTitleString[256] = {};
char levelNameString[256] = {};
int32_t titleTextX = 0, titleTextY = 0, missionTextX = 0, missionTextY = 0;
double enemiesAreaX = 0.0, enemiesAreaY = 0.0, enemiesAreaWidth = 0.0, enemiesAreaHeight = 0.0;

// The level's story and objective, in the left column under the mission line.
constexpr TextRendererFontType kLevelTextFont = kBoldFont;
constexpr double kLevelTextLineHeight = 24.0;
constexpr double kLevelTextGap = 16.0;
constexpr double kLevelTextScrollSpeed = 20.0; // units a second
double levelTextStartTime = 0.0;
ControlRectangle levelTextArea;
char unclearObjectiveString[256] = {};
char objectiveHeadingString[256] = {};

int32_t incrementalScenarioFileOpen = 0;
uint32_t incrementalCurrentLevelIndex = 0;
uint32_t incrementalCurrentResourceIndex = 0;
int32_t incrementalLoadX1 = 0, incrementalLoadX2 = 0, incrementalLoadY1 = 0, incrementalLoadYM = 0,
        incrementalLoadY2 = 0, incrementalLoadLength = 0;

uint32_t briefingAudioResourceIndex = kNone;
// Stays -1 until the sound effects program reports a channel; Leaving fades the sound only when it
// has one.
int16_t briefingAudioChannel = -1;
int32_t briefingAudioPlaying = 0;
int32_t briefingAudioFading = 0;
double briefingAudioFadeStart = 0.0;
constexpr double kBriefingAudioFadeTime = 1.0;
// The briefing sound was read from the scenario file for this screen (not with the level).
bool briefingAudioReadHere = false;

SpriteImage* kessaBriefingNormalImage = nullptr;
int32_t haveKessaBriefingImages = 0;
int32_t kessaMainX = 0, kessaMainY = 0;

// The statistics grid.
constexpr int kVerticalLines = 24;
constexpr int kHorizontalLines = 20;
constexpr double kLineSpacing = 20.0;
constexpr double kGridMinIntensity = 0.2, kGridMaxIntensity = 0.6;
constexpr double kGridMinIntensityTime = 0.2, kGridMaxIntensityTime = 1.0;
// One line's brightness: current moves by rate a second until targetTime, when StepGridLine draws
// a new target.
struct GridLine
{
    double current = 0.0, target = 0.0, targetTime = 0.0, rate = 0.0;
};
GridLine gridVertical[kVerticalLines];
GridLine gridHorizontal[kHorizontalLines];
double gridX1 = 0.0, gridX2 = 0.0, gridY1 = 0.0, gridY2 = 0.0;
double headingX = 0.0, itemX = 0.0, lineY = 0.0;

double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

double FrameTime()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->FrameDuration() : 0.0;
}

double GameAreaWidth()
{
    return static_cast<double>(gameAreaWidth);
}

double GameAreaHeight()
{
    return static_cast<double>(gameAreaHeight);
}

// Falls back to the key itself, so a text without a translation appears as written in the code,
// cut to the buffer if it is too long.
void Localize(const char* key, char* destination, size_t size)
{
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, destination, static_cast<long>(size)))
        std::snprintf(destination, size, "%s", key);
}

void StartMenuBackground()
{
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
}

const GameLevelPropertiesResource* Level(World& w)
{
    const GameControl* control = &w.control;
    return control->CurrentLevelRecord();
}

// Clamps before the conversion to unsigned: an index of -1 would otherwise become 4294967295 and
// count as a very late level.
uint32_t CurrentLevelIndex(World& w)
{
    const GameControl* control = &w.control;
    return control->levelIndex > 0 ? static_cast<uint32_t>(control->levelIndex) : 0;
}

// A plain function, so that BriefingScreenPlanLoading can take it as a pointer and needs no
// resource manager of its own.
uint32_t ResourcesOfLevel(uint32_t level)
{
    const ResourceListManager* lists = ResourceListManager::resourceListManager;
    return lists != nullptr ? lists->GetNumberResourcesForLevel(level) : 0;
}

// Turns the plan into loading state and opens the scenario file, which stays open over many frames
// until FinishLoading closes it. The early return leaves the old state as it is, so
// BriefingScreenStart clears incrementalLoadingRequired before the call.
void DecideLoading(World& w)
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    if (lists == nullptr || !lists->IsListAvailable())
        return;
    incrementalLoadingRequired = 0;
    incrementalScenarioFileOpen = 0;
    incrementalCurrentLevelIndex = 0;
    incrementalCurrentResourceIndex = 0;
    incrementalNumberResources = 0;
    incrementalNumberLoaded = 0;
    const BriefingLoadPlan plan = BriefingScreenPlanLoading(lists->levelResourcesLoaded.data(), kLevelFlagCount,
                                                            CurrentLevelIndex(w), &ResourcesOfLevel);
    if (!plan.required)
        return;
    incrementalLoadingRequired = 1;
    incrementalCurrentLevelIndex = plan.firstLevel;
    incrementalNumberResources = static_cast<int32_t>(plan.resources);
    if (shellServices.openScenarioForLevelResources != nullptr && shellServices.openScenarioForLevelResources())
    {
        incrementalScenarioFileOpen = 1;
    }
    else
    {
        LOG_MESSAGE("The scenario file did not open; the briefing goes on without loading the level's resources.");
        // Withdrawing the request makes BriefingScreenStart set the screen up at once instead of
        // waiting for reads that cannot happen.
        incrementalLoadingRequired = 0;
    }
}

// Plays the level's spoken briefing, if it has one. All state is reset before the first return, so
// a level without sound does not inherit the channel or the read-here flag of the previous
// briefing.
void StartBriefingAudio(const GameLevelPropertiesResource* level)
{
    briefingAudioResourceIndex = kNone;
    briefingAudioReadHere = false;
    briefingAudioChannel = -1;
    briefingAudioPlaying = 0;
    briefingAudioFading = 0;
    if (level == nullptr || level->briefingAudioActive == 0)
        return;
    SoundEffectManager* sounds = SoundEffectManager::soundEffectManager;
    // A known index is used directly. Otherwise the sound is read by its ID from the scenario
    // file, which is opened and closed just for this, and its index is looked up afterwards.
    if (level->briefingAudioIndex != kNone)
    {
        briefingAudioResourceIndex = level->briefingAudioIndex;
    }
    else if (sounds != nullptr && shellServices.openScenarioForLevelResources != nullptr &&
             shellServices.readLevelResource != nullptr && shellServices.openScenarioForLevelResources())
    {
        uint32_t index = kNone;
        if (shellServices.readLevelResource(kTypeSoundEffect, level->briefingAudioID) &&
            sounds->GetResourceIndex(level->briefingAudioID, &index))
        {
            // Both the read and the lookup succeeded, so this screen now owns the sound and has to
            // delete it again.
            briefingAudioResourceIndex = index;
            briefingAudioReadHere = true;
        }
        if (shellServices.closeScenarioForLevelResources != nullptr)
            shellServices.closeScenarioForLevelResources();
    }
    if (briefingAudioResourceIndex == kNone)
        return;
    briefingAudioPlaying = 1;
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->program.PlaySoundEffectResource(briefingAudioResourceIndex,
                                                                    soundEffectsPriorityHigh, nullptr, 2.0, true,
                                                                    &briefingAudioChannel);
}

// May be called repeatedly: the first call clears the flag and the index, and later ones do
// nothing. It takes the ID from the current level's record, so it has to run while the level of
// this briefing is still the current one.
void DeleteBriefingAudioReadHere(World& w)
{
    const GameLevelPropertiesResource* level = Level(w);
    SoundEffectManager* sounds = SoundEffectManager::soundEffectManager;
    if (briefingAudioReadHere && level != nullptr && sounds != nullptr && briefingAudioResourceIndex != kNone)
        sounds->DeleteResource(level->briefingAudioID, true);
    briefingAudioReadHere = false;
    briefingAudioResourceIndex = kNone;
}

// Saving needs game type 0, a level after the first and cached save information. A true result
// also implies that the saved game manager exists, which BriefingScreenSetUp relies on when it
// calls it without a check.
bool MaySave(World& w)
{
    const uint32_t type = shellServices.gameType != nullptr ? shellServices.gameType() : 0;
    const SavedGameManager* saved = SavedGameManager::savedGameManager;
    return type == 0 && CurrentLevelIndex(w) > 0 && saved != nullptr && saved->informationCached != 0;
}

// Fills the enemies strip in a fixed order: clear with the area's size, add, finish. The area must
// therefore have been read from the dialog before.
void AddSpottedEnemies(World& w, const GameLevelPropertiesResource* level)
{
    BriefingScreenClearUnits(enemiesAreaWidth, enemiesAreaHeight);
    if (level != nullptr)
    {
        // The loop is bounded three ways: by the count in the record, by the array's real length
        // in case the count is larger, and by the room for spotted enemies. Empty entries are
        // skipped without using up a place.
        auto add = [&w](bool aircraft, const uint32_t* indexes, uint32_t count, uint32_t slots) {
            for (uint32_t i = 0; i < count && i < slots && numberSpottedEnemies < kMaxSpottedEnemies; ++i)
                if (indexes[i] != kNone)
                    BriefingScreenAddUnit(w, aircraft, indexes[i]);
        };
        add(true, level->enemyAircraftIndex, level->enemyAircraftCount, std::size(level->enemyAircraftIndex));
        add(false, level->enemyHelicopterIndex, level->enemyHelicopterCount,
            std::size(level->enemyHelicopterIndex));
        // Only when the level names no kinds of its own: the first of its other lists that has some.
        if (numberSpottedEnemies == 0)
            add(true, level->secondaryAircraftIndex, level->secondaryAircraftCount,
                std::size(level->secondaryAircraftIndex));
        if (numberSpottedEnemies == 0)
            add(true, level->reinforcementAircraftIndex, level->reinforcementAircraftCount,
                std::size(level->reinforcementAircraftIndex));
        if (numberSpottedEnemies == 0)
            add(true, level->waveAircraftIndex, level->waveAircraftCount, std::size(level->waveAircraftIndex));
    }
    BriefingScreenFinishUnits();
}

// The left edge of the statistics texts and their grid, and the grid's right end.
double StatisticsLeft()
{
    return dialogXOffset + dialogWidth - 400.0;
}
// Twenty-four vertical lines have 23 gaps of 20 units, so the grid is 460 wide and its last line
// falls exactly on this edge.
double StatisticsGridRight()
{
    return StatisticsLeft() + 23.0 * kLineSpacing;
}

// Lays out the pilot's figures as flying texts and places the grid behind them. Labels start at
// headingX and values 200 units to the right; dy in the table is the distance below the first
// line.
void StartStatisticsTexts(World& w)
{
    const double L = dialogYOffset + dialogHeight - 124.0;
    const double X1 = StatisticsLeft();
    headingX = X1;
    itemX = X1 + 200.0;
    lineY = L;
    gridX1 = X1;
    gridX2 = StatisticsGridRight();
    // Twenty horizontal lines have 19 gaps, so the grid is 380 high. The 10 units put the grid
    // lines halfway between text lines, which are 20 apart or a multiple of that.
    gridY1 = L - 19.0 * kLineSpacing + 10.0;
    gridY2 = L + 10.0;
    // Brightness and target time go back to 0, so the lines start dark and draw their first target
    // on the next step.
    for (GridLine& line : gridVertical)
        line = GridLine();
    for (GridLine& line : gridHorizontal)
        line = GridLine();

    // Clears the earlier texts first, since the set-up can run more than once and the columns
    // would otherwise pile up.
    EmptyFlyingTexts(w);
    FlyingTextList* texts = w.effects.flyingTexts;

    PilotStatistics stats;
    // The pilot's record supplies name and lifetime totals; the counts of this game are copied
    // over it only when that record was obtained.
    if (shellServices.pilotStatistics != nullptr && shellServices.pilotStatistics(&stats))
    {
        // The game in progress: the world's counts.
        const uint32_t* game = w.statistics.game;
        stats.gameWeaponsFired = game[kGameWeaponsFired];
        stats.gameCraftLost = game[kGameCraftLost];
        stats.gameEnemiesDestroyed = game[kGameEnemiesDestroyed];
        stats.gameBossesDestroyed = game[kGameBossesDestroyed];
        stats.gameTeleportations = game[kGameTeleportations];
        stats.gameGoodiesCollected = game[kGameGoodiesCollected];
    }
    struct Line
    {
        double dy;
        const char* label;
        TextRendererFontType labelFont;
        bool hasValue;
        uint32_t value;
        const char* text;
    };
    const Line lines[] = {
        {0, "Pilot name ... ", kMiniGreenFont, true, 0, stats.name},
        {40, "Lifetime totals ... ", kMiniOrangeFont, false, 0, nullptr},
        {60, "Games played ... ", kMiniBlueFont, true, stats.gamesPlayed, nullptr},
        {80, "Levels played ... ", kMiniBlueFont, true, stats.levelsPlayed, nullptr},
        {100, "Weapons fired ... ", kMiniBlueFont, true, stats.weaponsFired, nullptr},
        {120, "Craft lost ... ", kMiniBlueFont, true, stats.craftLost, nullptr},
        {140, "Enemies destroyed ... ", kMiniBlueFont, true, stats.enemiesDestroyed, nullptr},
        {160, "Bosses destroyed ... ", kMiniBlueFont, true, stats.bossesDestroyed, nullptr},
        {180, "Goodies collected ... ", kMiniBlueFont, true, stats.goodiesCollected, nullptr},
        {200, "Teleportations ... ", kMiniBlueFont, true, stats.teleportations, nullptr},
        {240, "This game ... ", kMiniOrangeFont, false, 0, nullptr},
        {260, "Weapons fired ... ", kMiniGreenFont, true, stats.gameWeaponsFired, nullptr},
        {280, "Craft lost ... ", kMiniGreenFont, true, stats.gameCraftLost, nullptr},
        {300, "Enemies destroyed ... ", kMiniGreenFont, true, stats.gameEnemiesDestroyed, nullptr},
        {320, "Bosses destroyed ... ", kMiniGreenFont, true, stats.gameBossesDestroyed, nullptr},
        {340, "Goodies collected ... ", kMiniGreenFont, true, stats.gameGoodiesCollected, nullptr},
        {360, "Teleportations ... ", kMiniGreenFont, true, stats.gameTeleportations, nullptr},
    };
    double delay = 0.1;
    bool first = true;
    // The delay builds up from text to text. Each step is a random amount less 0.1, so a draw of
    // 0.3 starts a text 0.2 seconds after the one before, and a draw of 0.05 starts it slightly
    // earlier.
    auto start = [&](const char* text, double x, double y, TextRendererFontType font) {
        if (!first)
            delay += programRandom.Range(0.4) - 0.1;
        first = false;
        texts->StartFlyingText(kFlyingTextFromLeft, text, x, y, font, kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0, 2.0,
                               delay);
    };
    static char values[std::size(lines)][32];
    for (size_t i = 0; i < std::size(lines); ++i)
    {
        const Line& line = lines[i];
        char label[256];
        Localize(line.label, label, sizeof label);
        start(label, headingX, L - line.dy, line.labelFont);
        if (!line.hasValue)
            continue;
        if (line.text != nullptr)
            std::snprintf(values[i], sizeof values[i], "%.31s", line.text);
        else
            std::snprintf(values[i], sizeof values[i], "%u", line.value);
        start(line.text != nullptr ? line.text : values[i], itemX, L - line.dy, kMiniOrangeFont);
    }
}

// Moves a line's brightness in a straight ramp. When the time is up it draws a new level and
// duration: from 0.2 to a target of 0.5 in 0.6 seconds the rate is 0.5 a second.
void StepGridLine(GridLine& line, double now, double dt)
{
    if (now < line.targetTime)
    {
        line.current += dt * line.rate;
        return;
    }
    line.target = kGridMinIntensity + programRandom.Range(kGridMaxIntensity - kGridMinIntensity);
    line.targetTime = now + kGridMinIntensityTime + programRandom.Range(kGridMaxIntensityTime - kGridMinIntensityTime);
    // Starting from the brightness actually reached, not from the old target, avoids a jump when a
    // frame overshot. The duration is at least 0.2 seconds, so the divisor is not 0.
    line.rate = (line.target - line.current) / (line.targetTime - now);
}

// Only emits the corners; the caller has to be between glBegin(GL_QUADS) and glEnd.
void Quad(double left, double bottom, double right, double top)
{
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
}

// Steps every line and draws it if drawing is enabled, so the shimmer keeps time on frames that
// are not shown.
void DrawGrid()
{
    const double now = Now();
    const double dt = FrameTime();
    const bool draw = ScreenDrawingEnabled();
    if (draw)
    {
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
    }
    for (int i = 0; i < kVerticalLines; ++i)
    {
        GridLine& line = gridVertical[i];
        StepGridLine(line, now, dt);
        const double c = line.current;
        const double x = gridX1 + kLineSpacing * i;
        if (draw)
        {
            // Brightness is used as colour and as alpha, so the visible light goes with its
            // square: the green part adds 0.04 at 0.2 and 0.36 at 0.6.
            glColor4d(0.25 * c, c, 0.5 * c, c);
            Quad(x - 1.0, gridY1, x + 1.0, gridY2);
        }
    }
    for (int j = 0; j < kHorizontalLines; ++j)
    {
        GridLine& line = gridHorizontal[j];
        StepGridLine(line, now, dt);
        const double c = line.current;
        const double y = gridY1 + kLineSpacing * j;
        if (draw)
        {
            glColor4d(0.25 * c, 0.5 * c, c, c);
            Quad(gridX1, y - 1.0, gridX2, y + 1.0);
        }
    }
    if (draw)
    {
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
}

// The map display draws in a projection of its own; the screen's matrices
// are kept around it, whichever context the drawing buffer knows.
void DrawMapDisplay(const World& w)
{
    // One answer is kept for both halves, so each push is matched by a pop. The display itself is
    // called either way, because its phases have to advance without drawing too.
    const bool draw = ScreenDrawingEnabled();
    if (draw)
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    BriefingMapDisplayDraw(w.viewTransform, Now(), FrameTime());
    if (draw)
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

// Black at 0.8 leaves a fifth of what is already drawn. It must come after the map and the live
// background and before the picture, grid and texts, which keep their full brightness.
void DrawDimming()
{
    if (!ScreenDrawingEnabled())
        return;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(0.0, 0.0, 0.0, 0.8);
    glBegin(GL_QUADS);
    Quad(0.0, 0.0, GameAreaWidth(), GameAreaHeight());
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Moves the units, then draws each as shadow, body, rotors and score. Moving comes before the
// drawing check so that the strip goes on scrolling on frames that are not shown.
void DrawUnits()
{
    const double ox = enemiesAreaX;
    const double oy = enemiesAreaY;
    BriefingScreenMoveUnits(Now(), FrameTime());
    if (!ScreenDrawingEnabled())
        return;
    // Unit positions are relative to the strip; taking off the distance travelled so far scrolls
    // them all together.
    const double shift = ox - spottedEnemiesCurrentDistance;
    for (int32_t i = 0; i < numberSpottedEnemies; ++i)
    {
        SpottedEnemy& unit = spottedEnemies[i];
        if (unit.image == nullptr)
            continue;
        // The shadow weakens as the craft fades: 0.25 at fade 0, 0.125 at 0.5 and nothing at 1.
        const double shade = (1.0 - unit.fade) * 0.25;
        unit.image->Draw(unit.x + shift + kSpottedEnemyShadowOffset, unit.y + oy - kSpottedEnemyShadowOffset,
                         unit.angle, 1.0, PlayFieldShadow, shade);
        SpriteImage* rotors[2] = {unit.rotorImage1, unit.rotorImage2};
        const double rotorX[2] = {unit.rotorX1, unit.rotorX2};
        const double rotorY[2] = {unit.rotorY1, unit.rotorY2};
        const double rotorAngle[2] = {unit.rotorAngle1, unit.rotorAngle2};
        // Rotors belong to units that are not aircraft, and either image may be absent. Their
        // shadows are drawn before the body so that they fall beneath it.
        for (int r = 0; r < 2 && unit.isAircraft == 0; ++r)
            if (rotors[r] != nullptr)
                rotors[r]->Draw(rotorX[r] + shift + kSpottedEnemyShadowOffset,
                                rotorY[r] + oy - kSpottedEnemyShadowOffset, rotorAngle[r], 1.0, PlayFieldShadow, shade);
        unit.image->Draw(unit.x + shift, unit.y + oy, unit.angle, 1.0, PlayFieldFade, unit.fade);
        for (int r = 0; r < 2 && unit.isAircraft == 0; ++r)
            if (rotors[r] != nullptr)
                rotors[r]->Draw(rotorX[r] + shift, rotorY[r] + oy, rotorAngle[r], 1.0, PlayFieldFade, unit.fade);
        if (TextRenderer::textRenderer != nullptr)
            TextRenderer::textRenderer->DrawTextString(unit.scoreText, kSpottedEnemyScoreFont, unit.x + shift,
                                                       unit.y + oy - unit.width / 4.0, kScreenCoordinates,
                                                       kJustifyCenter, 1.0, 1.0, 1.0, unit.fade, 1.0);
    }
}

// Lays out story and objective for the width of the dialog's text area and restarts the scroll
// clock. The localized fallback must be ready before the texts are chosen, because it may become
// the story.
void ReadLevelTexts(World& w)
{
    GetDialogControlRectangle(kLevelTextArea, &levelTextArea);
    Localize("Objectives seem to be unclear.", unclearObjectiveString, sizeof unclearObjectiveString);
    Localize("Objective", objectiveHeadingString, sizeof objectiveHeadingString);
    const GameControl* control = &w.control;
    const BriefingLevelTexts texts =
        BriefingScreenLevelTexts(control->level.briefingText,
                                 control->level.shortBriefingText, unclearObjectiveString);
    // Zeroed before the return below, so without a renderer or a usable width DrawLevelTexts does
    // not draw the blocks of an earlier level.
    briefingStoryLines = briefingObjectiveLines = 0;
    levelTextStartTime = Now();
    TextRenderer* text = TextRenderer::textRenderer;
    const double width = levelTextArea.right - levelTextArea.left;
    if (text == nullptr || width <= 0.0)
        return;
    if (!text->ReadScrollingTextBlock(kBriefingStoryBlock, texts.story, width, kLevelTextFont, &briefingStoryLines))
        briefingStoryLines = 0;
    if (texts.objective != nullptr &&
        !text->ReadScrollingTextBlock(kBriefingObjectiveBlock, texts.objective, width, kLevelTextFont,
                                      &briefingObjectiveLines))
        briefingObjectiveLines = 0;
}

// The objective under its heading at the foot of the area, the story above
// it from the area's top; a story longer than its room scrolls up through it
// at a reading pace.
void DrawLevelTexts()
{
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr || !ScreenDrawingEnabled())
        return;
    const double h = kLevelTextLineHeight;
    const double left = levelTextArea.left, top = levelTextArea.top;
    double bottom = levelTextArea.bottom;
    if (briefingObjectiveLines > 0)
    {
        // One line is added for the heading. With 3 objective lines of 24 units the part is 96
        // high: the heading fills the top 24, the text the 72 below, and the story may come down
        // to 16 above it.
        const double objectiveTop = bottom + (briefingObjectiveLines + 1) * h;
        text->DrawTextStringWithShadow(objectiveHeadingString, kLevelTextFont, left, objectiveTop - h / 2.0, 2.0,
                                       kScreenCoordinates, kJustifyLeft, 1.0, 0.6, 0.15, 0.0, 1.0);
        text->RenderScrollingTextBlock(kBriefingObjectiveBlock, left, objectiveTop - h, bottom, h, 0.0, 2.0,
                                       kJustifyLeft, 1.0, 0.85, 0.4, 0.0, 1.0, true);
        bottom = objectiveTop + kLevelTextGap;
    }
    // With less than one line of room left the story is dropped and the objective stands alone.
    if (briefingStoryLines <= 0 || top - bottom < h)
        return;
    const double room = top - bottom;
    double position = 0.0;
    const bool scrolls = briefingStoryLines * h > room;
    if (scrolls)
    {
        // The story has to travel its own height plus the room to pass through completely. With 20
        // lines (480 units) in a room of 240 that is 720 units, or 36 seconds.
        const double period = (briefingStoryLines * h + room) / kLevelTextScrollSpeed;
        // The remainder makes the scroll start over, and the division turns it into a part of the
        // whole path: 9 seconds into a 36-second period gives 0.25. The maximum keeps the position
        // at 0 if the clock is behind the start time.
        position = std::fmod(std::max(0.0, Now() - levelTextStartTime), period) / period;
    }
    text->RenderScrollingTextBlock(kBriefingStoryBlock, left, top, bottom, h, position, 2.0, kJustifyLeft, 1.0, 1.0,
                                   1.0, 0.0, 1.0, !scrolls);
}

// Ends the loading stage. The set-up comes after the references are renewed, because it looks up
// pictures, enemies and the briefing sound that the load may only just have supplied.
void FinishLoading(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    if (shellServices.closeScenarioForLevelResources != nullptr)
        shellServices.closeScenarioForLevelResources();
    if (shellServices.updateReferencesAfterLevelResources != nullptr)
        shellServices.updateReferencesAfterLevelResources();
    // The level's billboards show sheets that may only now be loaded.
    w.control.level.ReloadBillboards(w.control.CurrentLevelRecord());
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->CategorizeSoundEffects(kScenarioSoundsFirst, kScenarioSoundsLast);
    incrementalScenarioFileOpen = 0;
    FaderList* faders = w.effects.faders;
    // Ends the faders still running before the new mass fade starts, so that old ones do not act
    // on the freshly shown briefing.
    for (Fader* fader = faders->GetFirstLinkedObject(); fader != nullptr; fader = faders->GetNextLinkedObject())
        fader->objectActive = false;
    faders->Update();
    faders->StartMassFadeOut();
    BriefingScreenSetUp(loop, w);
    // Cleared last; the current frame still shows the loading display, and the next call of
    // BriefingScreen draws the briefing.
    incrementalLoadingRequired = 0;
}

// One listed resource per frame; true when the last one was read.
void LoadOneResource(ModeLoop& loop, World& w)
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    if (lists == nullptr)
    {
        FinishLoading(loop, w);
        return;
    }
    // Passes over levels that are already loaded, since the unloaded ones need not be adjacent;
    // each new level starts at the head of its list.
    while (incrementalCurrentLevelIndex < kLevelFlagCount &&
           lists->levelResourcesLoaded[incrementalCurrentLevelIndex] != 0)
    {
        ++incrementalCurrentLevelIndex;
        incrementalCurrentResourceIndex = 0;
    }
    uint32_t type = 0, id = 0;
    // Only sprite sheets and sound effects are read here. An entry of another type, or a failed
    // read, still counts as a step below, so loading cannot get stuck on it.
    if (lists->GetResourceInformation(incrementalCurrentLevelIndex, incrementalCurrentResourceIndex, &type, &id) &&
        (type == kTypeSpriteSheet || type == kTypeSoundEffect) && shellServices.readLevelResource != nullptr)
        shellServices.readLevelResource(type, id);
    ++incrementalCurrentResourceIndex;
    ++incrementalNumberLoaded;
    if (incrementalCurrentResourceIndex < lists->GetNumberResourcesForLevel(incrementalCurrentLevelIndex))
        return;
    // The level is marked as loaded once its list has been walked through, whatever the single
    // reads returned, so a later briefing does not repeat it.
    if (incrementalCurrentLevelIndex < kLevelFlagCount)
        lists->levelResourcesLoaded[incrementalCurrentLevelIndex] = 1;
    incrementalCurrentResourceIndex = 0;
    // The loading covers levels up to and including the current one, not just the current one.
    if (incrementalCurrentLevelIndex < CurrentLevelIndex(w))
        ++incrementalCurrentLevelIndex;
    else
        FinishLoading(loop, w);
}

void DrawLoadingDisplay(World& w)
{
    if (!ScreenDrawingEnabled())
        return;
    TextRenderer* text = TextRenderer::textRenderer;
    const double W = GameAreaWidth(), H = GameAreaHeight();
    // Taken after LoadOneResource in the same frame, so the figure already includes the resource
    // just read.
    const int32_t percent = BriefingScreenLoadingPercent(incrementalNumberLoaded, incrementalNumberResources);
    if (text != nullptr)
    {
        char line[600];
        const GameControl* control = &w.control;
        std::snprintf(line, sizeof line, "%s %u - %s", missionLowerTitleString, CurrentLevelIndex(w) + 1,
                      control->GetGameLevelName());
        text->DrawTextString(line, kMegaFont, W / 2.0, H / 2.0 + 74.0, kScreenCoordinates, kJustifyCenter, 1.0, 1.0,
                             1.0, 0.0, 1.0);
        std::snprintf(line, sizeof line, "%d%%", static_cast<int>(percent));
        text->DrawTextString(line, kMegaFont, W / 2.0, H / 2.0 - 74.0, kScreenCoordinates, kJustifyCenter, 1.0, 1.0,
                             1.0, 0.0, 1.0);
    }
    const double x1 = incrementalLoadX1, x2 = incrementalLoadX2;
    const double y1 = incrementalLoadY1, ym = incrementalLoadYM, y2 = incrementalLoadY2;
    // The filled part never passes the bar's end, even when a level's empty list took a step.
    const double p = x1 + percent * incrementalLoadLength / 100.0;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // The lower and upper corners get different greys, and OpenGL blends between them to give a
    // vertical shading. It is called inside the open GL_QUADS block.
    auto band = [](double l, double b, double r, double t, double cb, double ct) {
        glColor4d(cb, cb, cb, 1.0);
        glVertex2d(l, b);
        glVertex2d(r, b);
        glColor4d(ct, ct, ct, 1.0);
        glVertex2d(r, t);
        glVertex2d(l, t);
    };
    // These two bands cover the whole bar plus a rim of 1 unit; the blue quads then cover the
    // inside, and the rim remains as a light frame.
    band(x1 - 1.0, y1 - 1.0, x2 + 1.0, ym, 0.8, 1.0);
    band(x1 - 1.0, ym, x2 + 1.0, y2 + 1.0, 1.0, 0.8);
    // The dark part runs from p to the right end and the bright part up to p. With the bar from
    // 100 to 900, 25 percent puts p at 100 + 25 * 800 / 100 = 300.
    glColor4d(0.0, 0.3, 0.6, 1.0);
    glVertex2d(p, y1);
    glVertex2d(x2, y1);
    glColor4d(0.0, 0.1, 0.2, 1.0);
    glVertex2d(x2, y2);
    glVertex2d(p, y2);
    glColor4d(0.0, 0.4, 0.8, 1.0);
    glVertex2d(x1, y1);
    glVertex2d(p, y1);
    glColor4d(0.0, 0.5, 1.0, 1.0);
    glVertex2d(p, y2);
    glVertex2d(x1, y2);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

bool LevelHasMusicTracks(World& w)
{
    const GameLevelPropertiesResource* level = Level(w);
    if (level == nullptr)
        return false;
    // Both 0 and the empty marker mean that a slot has no track, so a single other value settles
    // the answer.
    for (uint32_t track : level->musicTrackID)
        if (track != kNone && track != 0)
            return true;
    return false;
}

// Starts the fade that leads off the screen. The flag makes Leaving ignore further buttons and
// wait for the faders; comingMode has to be set by the time they are done.
void StartLeavingFade(ModeLoop& loop, World& w)
{
    w.effects.faders->StartMassFadeIn();
    loop.isFading = 1;
}

// Carries out the activated control. Each case stores the destination in comingMode and starts the
// fade; Leaving passes it on as the requested mode once the fade is done. A value that is none of
// the three buttons, such as a negative one for no activation, does nothing.
void ActOn(ModeLoop& loop, World& w, int32_t activated)
{
    switch (activated)
    {
    case kEndGame:
    {
        TRACE_FUNCTION();
        loop.comingMode = ScoresScreenMode;
        const bool cheat = shellServices.anyCheatUsed != nullptr && shellServices.anyCheatUsed();
        // A game in which a cheat was used does not submit its score.
        loop.submitGameScore = cheat ? 0 : 1;
        MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
        if (tracks != nullptr && tracks->Active())
            tracks->FadeOutTrack();
        if (Music::music != nullptr)
            Music::music->FadeOutAndRestart(musicSongInterface);
        GameControl* control = &w.control;
        // gameEnded is raised only for a game that was still active, so one that is already over
        // is left as it is.
        if (control->gameActive != 0)
        {
            control->gameActive = 0;
            control->gameEnded = 1;
        }
        StartLeavingFade(loop, w);
        break;
    }
    case kContinue:
    {
        TRACE_FUNCTION();
        loop.shipSelectIsBeforeGame = 0;
        const uint32_t type = shellServices.gameType != nullptr ? shellServices.gameType() : 0;
        loop.comingMode = GameScreenMode;
        // The game begins on the next fire, without waiting for the fade.
        if (type <= 3)
            loop.requestedMode = GameScreenMode;
        // The menu's music fades out only when the level brings tracks of its own; otherwise it
        // plays on into the game.
        if (LevelHasMusicTracks(w) && Music::music != nullptr)
            Music::music->FadeOutSong();
        StartLeavingFade(loop, w);
        break;
    }
    case kSaveGame:
    {
        TRACE_FUNCTION();
        loop.comingMode = SaveGameScreenMode;
        StartLeavingFade(loop, w);
        break;
    }
    default: break;
    }
}

// A save of the player's files that did not land (the auto-save, the
// pilots' statistics) is told over the briefing at once, each file once,
// while nothing else is under way.
void ShowFailedSaveNotice(ModeLoop& loop, int32_t activated)
{
    // This test comes before the notice is taken, so one that cannot be shown now waits for a
    // later frame instead of being lost.
    if (loop.isFading != 0 || activated >= 0 || loop.requestedMode != loop.currentMode)
        return;
    std::string notice;
    if (kept_files::TakeNotice(&notice))
        DisplayAlert(loop, notice.c_str());
}

// Handles every way off the screen. While a fade runs it only waits and quiets the briefing sound;
// otherwise it lets ActOn handle the control and notices afterwards whether that started a fade.
void Leaving(ModeLoop& loop, World& w, int32_t activated)
{
    // Quitting starts the exit fade once, as isFading is set from then on. It also leads into the
    // fading branch below, so a button pressed in the same frame is ignored.
    if (programQuitting != 0 && loop.isFading == 0)
    {
        StartLeavingFade(loop, w);
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
        if (MusicTrackPlayer::musicTrackPlayer != nullptr)
            MusicTrackPlayer::musicTrackPlayer->StopPlayingTrack();
        loop.comingMode = ExitRequestMode;
    }
    const double now = Now();
    if (loop.isFading != 0)
    {
        if (w.effects.faders->IsDoneFading())
        {
            // The sound is deleted only now, because it may be audible while the screen is fading.
            DeleteBriefingAudioReadHere(w);
            loop.requestedMode = loop.comingMode;
        }
        else if (briefingAudioFading != 0 && SoundEffects::soundEffects != nullptr)
        {
            // The volume falls in a straight line over one second: 0.25 seconds in it is 0.75. The
            // first frame after that silences the channel and ends the sound's fade.
            if (now <= briefingAudioFadeStart + kBriefingAudioFadeTime)
                SoundEffects::soundEffects->program.FadeChannel(
                    briefingAudioChannel, 1.0 - (now - briefingAudioFadeStart) / kBriefingAudioFadeTime);
            else
            {
                SoundEffects::soundEffects->program.SilenceChannel(briefingAudioChannel);
                briefingAudioFading = 0;
            }
        }
        return;
    }
    ActOn(loop, w, activated);
    // True only in the frame in which ActOn started a fade, since later frames return above.
    // Without a channel there is nothing to fade.
    if (loop.isFading != 0 && briefingAudioPlaying != 0 && briefingAudioFading == 0 && briefingAudioChannel != -1)
    {
        briefingAudioFading = 1;
        briefingAudioFadeStart = now;
    }
}

} // namespace

// Works out from the flags alone what must be read before the current level. With flags 1, 0, 1, 0
// and current level 3, reading starts at level 1 and the total adds levels 1 and 3. With 1, 1, 0
// and current level 1 nothing is required, as the first gap lies beyond it.
BriefingLoadPlan BriefingScreenPlanLoading(const uint32_t* loadedFlags, uint32_t flagCount, uint32_t currentLevel,
                                           uint32_t (*resourcesOfLevel)(uint32_t level))
{
    BriefingLoadPlan plan;
    for (uint32_t level = 0; level < flagCount; ++level)
    {
        if (loadedFlags[level] != 0)
            continue;
        if (level <= currentLevel)
        {
            plan.required = true;
            plan.firstLevel = level;
        }
        break;
    }
    if (!plan.required)
        return plan;
    // The range test stands first so that the flags are not read past their end; a level without a
    // flag counts as not loaded.
    for (uint32_t level = 0; level <= currentLevel; ++level)
        if (level >= flagCount || loadedFlags[level] == 0)
            plan.resources += resourcesOfLevel != nullptr ? resourcesOfLevel(level) : 0;
    return plan;
}

// Chooses what to show, treating null and pure white space alike as blank. Without a briefing text
// the objective moves up to be the story, and without either the unclear text does. The results
// point into the arguments, so those must outlive them.
BriefingLevelTexts BriefingScreenLevelTexts(const char* briefingText, const char* objectiveText,
                                            const char* unclearText)
{
    auto blank = [](const char* text) {
        if (text == nullptr)
            return true;
        for (; *text != '\0'; ++text)
            if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
                return false;
        return true;
    };
    BriefingLevelTexts texts;
    if (!blank(briefingText))
    {
        texts.story = briefingText;
        texts.objective = blank(objectiveText) ? nullptr : objectiveText;
    }
    else
        texts.story = !blank(objectiveText) ? objectiveText : unclearText;
    return texts;
}

// Adding 1 to both sides avoids a division by 0 and shows progress from the start: 0 of 9 gives
// 10, 4 of 9 gives 50, and 0 of 0 gives 100. Extra steps are capped, so 12 of 9 gives 100 and not
// 130.
int32_t BriefingScreenLoadingPercent(int32_t loaded, int32_t total)
{
    if (total < 0 || loaded < 0)
        return 0;
    // In 64 bits, because multiplying a large count by 100 could overflow 32.
    const int64_t percent = (static_cast<int64_t>(loaded) + 1) * 100 / (static_cast<int64_t>(total) + 1);
    return percent > 100 ? 100 : static_cast<int32_t>(percent);
}

// Prepares what both stages need, namely titles, default buttons and the bar's position, and then
// either sets the briefing up or leaves that to the loading frames.
void BriefingScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    GameControl* control = &w.control;
    const char* location = nullptr;
    if (control->GetLevelInformation(CurrentLevelIndex(w), nullptr, nullptr, nullptr, &location, nullptr) &&
        location != nullptr)
        std::snprintf(titleTextString, sizeof titleTextString, "%s", location);
    else
        std::snprintf(titleTextString, sizeof titleTextString, "%s", "Unknown Location");
    Localize("MISSION", missionTitleString, sizeof missionTitleString);
    Localize("Mission", missionLowerTitleString, sizeof missionLowerTitleString);
    Localize(control->GetGameLevelName(), levelNameString, sizeof levelNameString);
    // Parts that do not fit the line are cut at its end.
    std::snprintf(missionTextString, sizeof missionTextString, "%.100s %u: %.140s", missionTitleString,
                  CurrentLevelIndex(w) + 1, levelNameString);
    SetDefaultOkayButton(kContinue);
    SetDefaultCancelButton(kEndGame);
    StartMenuBackground();
    incrementalLoadingRequired = 0;
    DecideLoading(w);
    const double W = GameAreaWidth(), H = GameAreaHeight();
    // The bar spans the middle 80 percent of the width and 16 units of height: on an area 1000
    // wide it runs from 100 to 900.
    incrementalLoadX1 = static_cast<int32_t>(W * 0.1);
    incrementalLoadX2 = static_cast<int32_t>(W * 0.9);
    incrementalLoadYM = static_cast<int32_t>(H * 0.5);
    incrementalLoadY1 = incrementalLoadYM - 8;
    incrementalLoadY2 = incrementalLoadYM + 8;
    incrementalLoadLength = incrementalLoadX2 - incrementalLoadX1;
    // When resources are missing, the set-up has to wait, as it would look up pictures and sounds
    // that are not there yet; FinishLoading calls it then.
    if (incrementalLoadingRequired == 0)
        BriefingScreenSetUp(loop, w);
}

// Builds the briefing proper, called from BriefingScreenStart or at the end of the loading. The
// dialog's rectangles are read first, because the enemies strip is laid out from the stored area.
void BriefingScreenSetUp(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    StartMenuBackground();
    ControlRectangle rectangle;
    GetDialogControlRectangle(kTitlePosition, &rectangle);
    titleTextX = static_cast<int32_t>(rectangle.left);
    titleTextY = static_cast<int32_t>((rectangle.bottom + rectangle.top) / 2.0);
    GetDialogControlRectangle(kMissionPosition, &rectangle);
    missionTextX = static_cast<int32_t>(rectangle.left);
    missionTextY = static_cast<int32_t>((rectangle.bottom + rectangle.top) / 2.0);
    GetDialogControlRectangle(kEnemiesArea, &rectangle);
    enemiesAreaX = rectangle.left;
    enemiesAreaY = (rectangle.bottom + rectangle.top) / 2.0;
    enemiesAreaWidth = rectangle.right - rectangle.left;
    enemiesAreaHeight = rectangle.top - rectangle.bottom;
    if (Music::music != nullptr)
        Music::music->StartPlayingSong(musicSongGame);
    // The picture is looked up until it is found once and then kept for later briefings; a failed
    // lookup is tried again next time.
    if (haveKessaBriefingImages == 0 && SpriteManager::spriteManager != nullptr)
    {
        kessaBriefingNormalImage = SpriteManager::spriteManager->GetSpriteFromResourceID(kGuidePictureID);
        if (kessaBriefingNormalImage != nullptr)
        {
            haveKessaBriefingImages = 1;
            // At the right, its lower edge about a unit below the screen's bottom.
            kessaMainX = static_cast<int32_t>(0.85 * GameAreaWidth());
            kessaMainY = static_cast<int32_t>(kessaBriefingNormalImage->halfScaledFrameHeight - 1.0);
        }
    }
    const GameLevelPropertiesResource* level = Level(w);
    StartBriefingAudio(level);
    // One decision governs the button's activity, its visibility and the automatic save.
    const bool maySave = MaySave(w);
    SetDialogControlActive(kSaveGame, maySave);
    SetDialogControlVisible(kSaveGame, maySave);
    // A failed auto-save is told over this screen (ShowFailedSaveNotice) and
    // tried again at quit.
    if (maySave && !SavedGameManager::savedGameManager->SaveAutoSaveGameInformation())
        LOG_MESSAGE("The game could not be saved automatically at the briefing.");
    // The pilot's statistics of the level just flown reach the disk with it.
    if (shellServices.savePilots != nullptr)
        shellServices.savePilots();
    // Without a level record the map index is -1, for which the display holds no picture and draws
    // nothing.
    BriefingMapDisplaySetUp(*w.tables, level != nullptr ? static_cast<int32_t>(level->mapIndex) : -1, Now());
    AddSpottedEnemies(w, level);
    StartStatisticsTexts(w);
    ReadLevelTexts(w);
    // The live background's craft fly in the world: they arrive and move by its clock.
    BriefingLiveBackgroundSetUp(w, level, GameAreaWidth(), GameAreaHeight(), w.timer.clock);
}

void BriefingScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    // A loading frame reads, draws and swaps the buffers by itself, then returns. The dialog's
    // controls are not updated, so the screen cannot be left before the loading is finished.
    if (incrementalLoadingRequired != 0)
    {
        LoadOneResource(loop, w);
        DrawLoadingDisplay(w);
        if (ScreenDrawingEnabled())
        {
            const double swapStart = VideoTimer::GetCurrentTime();
            GLBuffer::glBuffer->SwapBuffers();
            ScreenFrameSwapped(loop, swapStart, VideoTimer::GetCurrentTime());
        }
        return;
    }
    // The order of calls is the order of depth: map, live background, dimming, and then everything
    // that has to stay bright.
    DrawMapDisplay(w);
    BriefingLiveBackgroundStep(w, w.timer.clock, GameAreaWidth(), GameAreaHeight(), ScreenDrawingEnabled());
    DrawDimming();
    if (haveKessaBriefingImages != 0 && ScreenDrawingEnabled())
        kessaBriefingNormalImage->Draw(kessaMainX, kessaMainY, 0.0);
    DrawGrid();
    UpdateAndDrawFlyingTexts(w);
    // Read once a frame and handed on to both Leaving and ShowFailedSaveNotice.
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    TextRenderer* text = TextRenderer::textRenderer;
    if (text != nullptr && ScreenDrawingEnabled())
    {
        text->DrawTextString(titleTextString, kOrvxOrangeFont, titleTextX, titleTextY, kScreenCoordinates,
                             kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
        text->DrawTextString(missionTextString, kOrvxOrangeFont, missionTextX, missionTextY, kScreenCoordinates,
                             kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
    }
    DrawLevelTexts();
    DrawUnits();
    // Runs before the notice check, so a fade or mode change that starts in this frame already
    // holds the alert back.
    Leaving(loop, w, activated);
    ShowFailedSaveNotice(loop, activated);
    ScreenFrameClosing(loop, w);
}

// Needed because continuing can request the game at once, before the fade is done and Leaving has
// deleted the sound. If Leaving did so already, the cleared flag makes this call do nothing.
void BriefingScreenEnd(World& w)
{
    DeleteBriefingAudioReadHere(w);
}
