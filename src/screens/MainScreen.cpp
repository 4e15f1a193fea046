/*
 * Runs the main menu: it places the artwork, shows the buttons of the current panel and turns an
 * activated control into a panel change or a move to another mode. MainScreenStart prepares the
 * pictures and then the buttons; ActOn changes controlVisibilityPhase and has
 * MainScreenSetControls rebuild the buttons from it. MainScreen draws the frame, reads keys and
 * controls, and once a fade is under way ignores the controls until the fade is done and the
 * coming mode can be requested. Game starts and continues pass through PilotCheckAndLeave, which
 * may put the pilots screen in between.
 */
#include "MainScreen.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "AlertOverlay.h"
#include "AudioManager.h"
#include "BackgroundDisplay.h"
#include "DamagedFiles.h"
#include "DataFileTrouble.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "GLMovie.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "Music.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "SavedGame.h"
#include "SavedGameScreens.h"
#include "ShadowMask.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VideoTimer.h"
#include "World.h"

// Not reset by MainScreenStart, so a player who comes back from a settings screen finds the same
// panel open.
int16_t controlVisibilityPhase = 0;
// The latest typed characters, kept terminated by a zero so that the string searches in
// MainScreenTypedKey can run on them.
char inputString[256] = {};
// Carries the choice made in StartGame across the load screen, which clears it when the load
// finishes or the scenario cannot be opened.
int32_t forceLevelSelection = 0;

namespace {

// The controls of dialog 10000.
enum MainControl : int16_t
{
    kNewGamePanel = 0,
    kOptions = 1,
    kHighScores = 2,
    kQuit = 3,
    kMoreOptions = 4,
    kPilots = 5,
    kLoadGame = 6,
    kScenarios = 7,
    kHelp = 8,
    kHighScoresToo = 9,
    kCredits = 10,
    kPreferences = 11,
    kAudio = 12,
    kKeyboard = 13,
    kDevices = 14,
    kNewGameHeading = 20,
    kCampaign = 28,
    kSurvival = 29,
    kTimedScore = 30,
    kTimedLevel = 31,
    kBack = 32,
    kContinue = 33,
    kQuickStart = 34,
};

enum Phase : int16_t
{
    kMainPanel = 0,
    kOptionsPanel = 1,
    kMoreOptionsPanel = 2,
    kNewGamePanelPhase = 4,
};

constexpr uint32_t kKessaTopID = 52000;
constexpr uint32_t kKessaBottomID = 52001;
constexpr uint32_t kLargeLogoID = 52003;
constexpr uint32_t kFirstWingNutID = 52007;
constexpr int kWingNutFrames = 6;
constexpr uint32_t kCheatSound = 3;
constexpr size_t kShortenAbove = 16;
constexpr size_t kShortenBy = 8;

int32_t isFirstTime = 1;
SpriteImage* logoLargeImage = nullptr;
// Set once the picture has been found and placed; MainScreen relies on it instead of testing the
// pointer.
int32_t haveLogo = 0;
double logoX = 0.0, logoY = 0.0;
SpriteImage* kessaTopImage = nullptr;
SpriteImage* kessaBotImage = nullptr;
int32_t haveKessa = 0;
double kessaHeight = 0.0;
double kessaScale = 1.0;
double kessaX = 0.0, kessaTopY = 0.0, kessaBotY = 0.0;
SpriteImage* wingNutImages[kWingNutFrames] = {};
int32_t wingNutFramesActive = 0;
double wingNutFrame = 0.0;
// Full turns per second, unlike the load screen's rate, which counts pictures: 2 turns of six
// pictures show 12 pictures a second.
double wingNutFrameRate = 2.0;
double wingNutX = 0.0, wingNutY = 0.0;

// A picture already found is kept, so later visits search again for the missing ones alone.
void LookUp(SpriteImage*& image, uint32_t id)
{
    if (image == nullptr && SpriteManager::spriteManager != nullptr)
        image = SpriteManager::spriteManager->GetSpriteFromResourceID(id);
}

// Keeps the two states of a control in step. MainScreenSetControls sets one of them by itself
// where a button should be seen but not usable.
void Show(int16_t index, bool shown)
{
    SetDialogControlActive(index, shown);
    SetDialogControlVisible(index, shown);
}

void ShowRange(int16_t first, int16_t last, bool shown)
{
    for (int16_t i = first; i <= last; ++i)
        Show(i, shown);
}

void PlaceLogoAndWingNut()
{
    const double width = static_cast<double>(displayAreaWidth);
    const double height = static_cast<double>(displayAreaHeight);
    if (logoLargeImage == nullptr)
        return;
    haveLogo = 1;
    // Coordinates grow upwards and the dialog is centred, so its top edge is at (height +
    // dialogHeight) / 2. With 1080 and 480 that is 780, and a logo of half height 60 gets its
    // centre at 720, flush with that edge.
    logoY = (height + dialogHeight) / 2.0 - logoLargeImage->halfScaledFrameHeight;
    logoX = (width - dialogWidth) / 2.0 + logoLargeImage->halfScaledFrameWidth;
    const double frameHalfHeight = wingNutImages[0] != nullptr ? wingNutImages[0]->halfScaledFrameHeight : 0.0;
    wingNutX = logoX;
    // The wing nut hangs 16 units below the logo, centred under it.
    wingNutY = logoY - logoLargeImage->halfScaledFrameHeight - frameHalfHeight - 16.0;
}

void PlaceKessa()
{
    if (kessaTopImage == nullptr || kessaBotImage == nullptr)
        return;
    const double width = static_cast<double>(displayAreaWidth);
    const double height = static_cast<double>(displayAreaHeight);
    const SpriteImage& top = *kessaTopImage;
    const SpriteImage& bottom = *kessaBotImage;
    haveKessa = 1;
    kessaHeight = top.scaledFrameHeight + bottom.scaledFrameHeight;
    // The figure grows in steps of an eighth until it reaches the dialog's top edge. With that
    // edge at 780 and a height of 400, a scale of 1.875 gives 750 and 2.0 gives 800, so it stops
    // at 2.0. The test for a height above 0 keeps pictures without a height from looping forever.
    while (kessaHeight > 0.0 && kessaHeight * kessaScale < (height + dialogHeight) * 0.5)
        kessaScale += 0.125;
    // The figure stands by the dialog's right edge, but moves left where needed to keep 16 units
    // from the display's edge.
    const double byDialog = (width + dialogWidth) * 0.5 - 0.75 * top.halfScaledFrameWidth;
    const double byEdge = width - top.halfScaledFrameWidth * kessaScale - 16.0;
    kessaX = byDialog < byEdge ? byDialog : byEdge;
    // The lower edge of the bottom half lies 16 units below the display's own lower edge.
    kessaBotY = kessaScale * bottom.halfScaledFrameHeight - 16.0;
    // The centres are one scaled height of the top half apart, so two halves of equal height meet
    // without a gap.
    kessaTopY = kessaBotY + 2.0 * top.halfScaledFrameHeight * kessaScale;
    const double excess = kessaTopY - (height - top.halfScaledFrameHeight);
    if (excess > 0.0)
    {
        // Both halves move down by the same amount, or they would come apart.
        kessaTopY -= excess;
        kessaBotY -= excess;
    }
    // Fractions are dropped so that the figure stands on whole coordinates.
    kessaX = static_cast<double>(static_cast<long>(kessaX));
    kessaTopY = static_cast<double>(static_cast<long>(kessaTopY));
    kessaBotY = static_cast<double>(static_cast<long>(kessaBotY));
}

void DrawWingNut()
{
    if (wingNutFramesActive != 1)
        return;
    const double frame = VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->FrameDuration() : 0.0;
    wingNutFrame += frame * wingNutFrameRate;
    // A finished turn starts again from 0 and the small remainder is dropped.
    if (wingNutFrame >= 1.0)
        wingNutFrame = 0.0;
    // wingNutFrame is a fraction of a turn: 0.5 gives picture 3 and 0.99 gives picture 5. The
    // clamp on the next line keeps the index inside the array whatever the fraction is.
    int index = static_cast<int>(wingNutFrame * kWingNutFrames);
    index = index < 0 ? 0 : (index >= kWingNutFrames ? kWingNutFrames - 1 : index);
    wingNutImages[index]->Draw(wingNutX, wingNutY, 0.0);
}

// The guide's shadows: each half, and a fainter copy of each further off.
struct KessaDraw
{
    SpriteImage* image;
    double x, y, intensity;
};
// Gives the four draws from the back to the front, using the positions and scale set by
// PlaceKessa. The mask's corners and the drawing both take them from here, so the area the mask is
// told of matches what is drawn into it.
void KessaDraws(KessaDraw (&draws)[4])
{
    draws[0] = {kessaBotImage, kessaX + 40.0, kessaBotY - 96.0, 0.125};
    draws[1] = {kessaTopImage, kessaX + 48.0, kessaTopY - 96.0, 0.125};
    draws[2] = {kessaBotImage, kessaX - 8.0, kessaBotY, 0.5};
    draws[3] = {kessaTopImage, kessaX, kessaTopY, 0.5};
}

// Has two uses: it paints the mask when PrepareKessaShadow builds it, and it draws the shadows
// directly on frames where no mask is ready.
void DrawKessaOneByOne()
{
    KessaDraw draws[4];
    KessaDraws(draws);
    for (const KessaDraw& draw : draws)
        draw.image->Draw(draw.x, draw.y, 0.0, kessaScale, PlayFieldShadow, draw.intensity);
}

// The shadows stand still over the moving background: they are drawn once
// into a mask at the screen's start (its first frame that draws) and laid
// over each frame as one pass.
ShadowMask kessaShadow;
bool kessaShadowTried = false;

void DrawKessa()
{
    if (haveKessa != 1)
        return;
    if (kessaShadow.Ready())
        kessaShadow.Apply();
    else
        DrawKessaOneByOne();
}

// Before the frame's clear, which covers what the mask's making leaves.
void PrepareKessaShadow()
{
    // While drawing is disabled the attempt is not marked as made, so a later frame can still
    // build the mask.
    if (haveKessa != 1 || kessaShadowTried || !ScreenDrawingEnabled())
        return;
    // Marked before the build, so a build that fails is not repeated on each frame; DrawKessa then
    // keeps to the single draws for this visit.
    kessaShadowTried = true;
    KessaDraw draws[4];
    KessaDraws(draws);
    for (const KessaDraw& draw : draws)
    {
        float positions[8], textureCoordinates[8];
        draw.image->QuadCorners(draw.x, draw.y, 0, 0.0, kessaScale, kessaScale, positions, textureCoordinates);
        // The corners tell the mask which area the draws cover. The texture coordinates are filled
        // in by the same call but not used here.
        kessaShadow.AddCorners(positions);
    }
    // This runs before ScreenFrameOpening, so the texturing that the sprite draws need is switched
    // on here.
    glEnable(GL_TEXTURE_2D);
    kessaShadow.Build(&DrawKessaOneByOne);
}

void FadeOutSong()
{
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
}

// Every start and continue goes through the pilots screen when there is no pilot.
void PilotCheckAndLeave(ModeLoop& loop, World& w)
{
    // A missing service counts as having no pilots.
    const uint32_t pilots = shellServices.numberPilots != nullptr ? shellServices.numberPilots() : 0;
    if (pilots == 0)
    {
        // The real destination is put aside in savedMode while the pilots screen takes its place
        // as the coming mode.
        loop.savedMode = loop.comingMode;
        loop.comingMode = PilotsScreenMode;
    }
    LeaveScreen(loop, w, loop.comingMode);
}

void StartGame(ModeLoop& loop, World& w, int16_t control)
{
    TRACE_FUNCTION();
    // The four game type buttons must keep consecutive numbers in this order: control 28 gives
    // type 0 and control 31 gives type 3. Quick start lies outside that run and shares type 0 with
    // the campaign.
    const uint32_t gameType = control == kQuickStart ? 0u : static_cast<uint32_t>(control - kCampaign);
    if (shellServices.setGameType != nullptr)
        shellServices.setGameType(gameType);
    if (scenarioLoaded != 0)
    {
        if (control == kQuickStart)
        {
            SetUpNextGameStage(loop, w, 0);
            FadeOutSong();
        }
        else
        {
            // The song plays on here, since LevelSelectScreenStartLevel fades it out when a level
            // is chosen.
            loop.comingMode = LevelSelectScreenMode;
        }
    }
    else
    {
        // The level list needs a loaded scenario, so the wish for it is stored for the load screen
        // to act on.
        forceLevelSelection = control == kQuickStart ? 0 : 1;
        loop.comingMode = LoadScreenMode;
        FadeOutSong();
    }
    PilotCheckAndLeave(loop, w);
}

void ContinueGame(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    const int32_t saved = savedGameAccess.count != nullptr ? savedGameAccess.count() : 0;
    if (saved <= 0)
        return;
    // The game saved between levels, else the newest named one.
    const bool read = (savedGameAccess.getAutoSaved != nullptr && savedGameAccess.getAutoSaved(&startingSavedGame)) ||
                      (savedGameAccess.get != nullptr && savedGameAccess.get(saved - 1, &startingSavedGame));
    if (!read)
    {
        LOG_MESSAGE("Neither the auto-saved game nor the last saved game could be read; nothing to continue.");
        return;
    }
    // On failure the menu stays as it is, without a pilot check or a mode change.
    if (!PrepareSavedGameStart(loop, w, startingSavedGame.name.Data()))
        return;
    PilotCheckAndLeave(loop, w);
}

void ActOn(ModeLoop& loop, World& w, int32_t activated)
{
    switch (activated)
    {
    case kNewGamePanel:
        controlVisibilityPhase = kNewGamePanelPhase;
        MainScreenSetControls();
        break;
    case kBack:
        controlVisibilityPhase = kMainPanel;
        MainScreenSetControls();
        break;
    case kOptions:
        // The button opens the options from the main panel and closes them from either options
        // panel. In the new game panel it changes nothing.
        if (controlVisibilityPhase == kMainPanel)
            controlVisibilityPhase = kOptionsPanel;
        else if (controlVisibilityPhase == kOptionsPanel || controlVisibilityPhase == kMoreOptionsPanel)
            controlVisibilityPhase = kMainPanel;
        else
            break;
        MainScreenSetControls();
        break;
    case kMoreOptions:
        if (controlVisibilityPhase == kOptionsPanel)
            controlVisibilityPhase = kMoreOptionsPanel;
        else if (controlVisibilityPhase == kMoreOptionsPanel)
            controlVisibilityPhase = kOptionsPanel;
        MainScreenSetControls();
        break;
    case kQuit:
        loop.comingMode = ExitRequestMode;
        FadeOutSong();
        LeaveScreen(loop, w, ExitRequestMode);
        programQuitting = 1;
        break;
    case kHighScores:
    case kHighScoresToo:
        // Opened from the menu, the scores are only to be looked at, so a submission still pending
        // from a game is dropped.
        loop.submitGameScore = 0;
        LeaveScreen(loop, w, ScoresScreenMode);
        break;
    case kPilots: LeaveScreen(loop, w, PilotsScreenMode); break;
    case kLoadGame: LeaveScreen(loop, w, LoadGameScreenMode); break;
    case kScenarios: LeaveScreen(loop, w, ScenarioSelectScreenMode); break;
    case kHelp: LeaveScreen(loop, w, HelpScreenMode); break;
    case kCredits: LeaveScreen(loop, w, CreditsScreenMode); break;
    case kPreferences: LeaveScreen(loop, w, PreferencesScreenMode); break;
    case kAudio: LeaveScreen(loop, w, AudioScreenMode); break;
    case kKeyboard: LeaveScreen(loop, w, KeyboardEditSetScreenMode); break;
    case kDevices: LeaveScreen(loop, w, DeviceEditSetScreenMode); break;
    case kCampaign:
    case kSurvival:
    case kTimedScore:
    case kTimedLevel:
    case kQuickStart: StartGame(loop, w, static_cast<int16_t>(activated)); break;
    case kContinue: ContinueGame(loop, w); break;
    default: break;
    }
}

void WatchTypedKeys(ModeLoop& loop, World& w)
{
    MEventQueue* queue = MEventQueue::eventQueue;
    if (queue == nullptr || !queue->EventPending())
        return;
    // The event is looked at but not taken, so UpdateDialogControls, which runs after this, still
    // finds it in the queue. One event at most is examined per frame.
    const MEventStructure event = queue->PeekNextEvent();
    if (event.eventType == eventKeyDown || event.eventType == eventKeyRepeat)
        MainScreenTypedKey(loop, w, event.keyCharacter);
}

} // namespace

void MainScreenTypedKey(ModeLoop& loop, World& w, uint32_t character)
{
    size_t length = strnlen(inputString, sizeof inputString);
    // Once the buffer no longer shortens it holds 255 characters; further keys are dropped.
    if (length >= sizeof inputString - 1)
        return;
    // The length is at most 254 here, so the new terminator lands no further than the last byte.
    inputString[length + 1] = '\0';
    inputString[length] = static_cast<char>(character & 0xFF);
    ++length;
    if (std::strstr(inputString, "vormid") != nullptr)
    {
        LeaveScreen(loop, w, CheatScreenMode);
        // Emptied so that the word has to be typed afresh the next time.
        std::memset(inputString, 0, sizeof inputString);
        if (AudioManager::audioManager != nullptr)
            AudioManager::audioManager->PlaySound(kCheatSound, nullptr);
        return;
    }
    // At 17 characters the oldest 8 go and the latest 9 stay, moved together with their
    // terminator. That is enough to hold the beginning of a word still being typed, as both words
    // searched for are shorter. Once the second word is in the buffer the shortening stops and the
    // buffer fills up.
    if (std::strstr(inputString, "plunk") == nullptr && length > kShortenAbove)
        std::memmove(inputString, inputString + kShortenBy, length - kShortenBy + 1);
}

void MainScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    // The interface song is started on the first visit alone; later visits leave the music as they
    // find it.
    if (isFirstTime == 1)
    {
        if (Music::music != nullptr)
        {
            Music::music->StartPlayingSong(musicSongInterface);
            Music::music->Update();
        }
        isFirstTime = 0;
    }
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    std::memset(inputString, 0, sizeof inputString);
    LookUp(kessaTopImage, kKessaTopID);
    LookUp(kessaBotImage, kKessaBottomID);
    LookUp(logoLargeImage, kLargeLogoID);
    wingNutFramesActive = 1;
    for (int i = 0; i < kWingNutFrames; ++i)
    {
        LookUp(wingNutImages[i], kFirstWingNutID + static_cast<uint32_t>(i));
        if (wingNutImages[i] == nullptr)
            wingNutFramesActive = 0;
    }
    // Placing needs the sizes of the pictures, so it comes after the lookups, and the shadow mask
    // is made later from the positions found here.
    PlaceLogoAndWingNut();
    PlaceKessa();
    // Made again for this visit: the display may have changed since the last.
    kessaShadow.Reset();
    kessaShadowTried = false;
    MainScreenSetControls();
    // The movie player is made ready on the first visit; later calls are refused and logged.
    if (GLMovie::glMovie != nullptr)
        GLMovie::glMovie->Initialize();
    SetDefaultOkayButton(kNewGamePanel);
    loop.playerJustWonGame = 0;
    // Back from a game or a settings screen: what changed reaches the disk now.
    if (shellServices.savePilots != nullptr)
        shellServices.savePilots();
}

void MainScreenSetControls()
{
    TRACE_FUNCTION();
    // The panels' buttons are first put back to the main panel's state and then switched on by
    // phase, so the result does not depend on which panel was open before.
    ShowRange(0, 3, true);
    ShowRange(4, 19, false);
    ShowRange(21, 27, false);
    Show(kQuickStart, false);
    ShowRange(kCampaign, kBack, false);
    Show(kNewGameHeading, false);
    SetDialogControlVisible(kScenarios, false);

    // Without a scenario the new game button stays visible but cannot be used.
    SetDialogControlActive(kNewGamePanel, scenarioAvailable != 0);
    const int32_t saved = shellServices.numberSavedGames != nullptr ? shellServices.numberSavedGames() : 0;
    // Lies outside the ranges reset above and follows the number of saved games in whichever panel
    // is open.
    Show(kContinue, saved > 0);

    if (controlVisibilityPhase == kOptionsPanel || controlVisibilityPhase == kMoreOptionsPanel)
    {
        for (int16_t i : {4, 5, 6, 8, 10, 15, 21, 22, 23})
            Show(i, true);
    }
    if (controlVisibilityPhase == kMoreOptionsPanel)
    {
        for (int16_t i : {11, 12, 13, 14, 24, 25, 26, 27})
            Show(i, true);
    }
    if (controlVisibilityPhase == kNewGamePanelPhase)
    {
        for (int16_t i : {34, 28, 29, 30, 31, 32, 20, 21, 22, 23})
            Show(i, true);
        // The main and options buttons switched on earlier in this call give way to the new game
        // panel. Its own controls 20 to 23 and 28 to 32 are left out of these ranges.
        ShowRange(0, 6, false);
        ShowRange(8, 19, false);
        ShowRange(24, 27, false);
    }
}

namespace {

// A damaged file of the player's found at start-up, a save that did not land
// and a settings folder held by another running game are told to the
// player, each once, over the main screen when it has nothing else under way.
void ShowDamagedFileNotice(ModeLoop& loop)
{
    // A mode change has already been requested, so the notice waits for a later frame.
    if (loop.requestedMode != loop.currentMode)
        return;
    std::string notice;
    // The first source that has a notice ends the chain, so one alert is raised at a time and the
    // other sources are asked on later frames.
    if (damaged_files::TakeNotice(&notice) || data_file_trouble::TakeNotice(&notice) ||
        kept_files::TakeNotice(&notice))
        DisplayAlert(loop, notice.c_str());
}

} // namespace

void MainScreen(ModeLoop& loop, World& w)
{
    PrepareKessaShadow();
    ScreenFrameOpening();
    DrawWingNut();
    DrawKessa();
    if (haveLogo == 1)
        logoLargeImage->Draw(logoX, logoY, 0.0);
    WatchTypedKeys(loop, w);
    MEventStructure event{};
    event.eventType = 0;
    int32_t activated = UpdateDialogControls(nullptr, &event);
    // A quit asked for elsewhere is handled as if the quit button had been pressed. The fading
    // test keeps it from starting again while the screen is already leaving.
    if (programQuitting != 0 && loop.isFading == 0)
        activated = kQuit;
    if (loop.isFading != 0)
    {
        if (w.effects.faders->IsDoneFading())
            loop.requestedMode = loop.comingMode == QuitMode ? ExitRequestMode : loop.comingMode;
    }
    else
    {
        ActOn(loop, w, activated);
        ShowDamagedFileNotice(loop);
    }
    ScreenFrameClosing(loop, w);
}
