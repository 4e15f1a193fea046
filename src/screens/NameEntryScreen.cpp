/*
 * Puts a name to a finished game's score and hands it to the score table with the level, the
 * playing time and, if there is one, a picture. The start function fills the dialog from the game
 * control data and asks the table which rank the score would get; the frame function then runs
 * until a control or the quit check leaves the screen. Accepting stores the score before the
 * change to the scores screen. A picture request passes through takePictureNow and
 * pictureTakenAlready, so a press seen in one frame is acted on in the next.
 */
#include "NameEntryScreen.h"

#include <GL/gl.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "BackgroundDisplay.h"
#include "CoreImageEffects.h"
#include "DialogControls.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "Music.h"
#include "ScoreTableManager.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "TextRenderer.h"
#include "Thumbnail.h"
#include "World.h"

bool namePreviouslyEntered = false;
char lastNameUsed[256] = {};
// Counted from 0. It holds the expected rank from the start of the screen on, and the table's own
// answer once the score is added.
uint32_t pilotRank = 20;
bool pilotPictureAllowed = false;
bool pilotThumbnailAvailable = false;
bool takePictureNow = false, pictureTakenAlready = false;
double pictureBrightness = 0.0, pictureFlashTime = 0.0;
bool brightnessIsFading = false, pictureFlashFaded = false;
// PilotsScreen.cpp has its own object of this name in an unnamed namespace; the two share nothing.
Thumbnail pilotThumbnail;

namespace {

constexpr int16_t kDialogID = 25000;
constexpr int16_t kAccept = 0;
constexpr int16_t kCancel = 1;
constexpr int16_t kNameField = 6;
constexpr int16_t kScoreText = 8;
constexpr int16_t kLevelText = 10;
constexpr int16_t kTimeText = 12;
constexpr int16_t kTakePicture = 14;
constexpr int16_t kNextFilter = 15;
constexpr int16_t kPreviousFilter = 16;
constexpr int16_t kFirstIntensity = 17;
constexpr int16_t kStartingIntensity = 19;
constexpr double kIntensities[4] = {0.0, 0.33, 0.67, 1.0};
constexpr uint32_t kPicturePlaces = 5;
constexpr double kFlashBrightness = 0.8;
// Brightness lost per second: starting from 0.8, the flash is gone after about 0.27 seconds.
constexpr double kFlashFadeRate = 3.0;

// An empty name is blank too, as the loop then finds nothing to reject. The cast matters because
// isspace is undefined for negative values, which a plain char can hold for bytes above 127.
bool NameIsBlank(const char* name)
{
    for (const char* c = name; *c != '\0'; ++c)
        if (std::isspace(static_cast<unsigned char>(*c)) == 0)
            return false;
    return true;
}

// Step 1 of a frame: the picture asked for on the last frame is taken, and
// the flash of a picture taken fades.
void AdvancePictureFlash()
{
    // This frame only prepares the flash. brightnessIsFading stays false, so DrawFlash draws
    // nothing until the next call starts the fade.
    if (takePictureNow && !pictureTakenAlready)
    {
        pictureBrightness = kFlashBrightness;
        pilotThumbnailAvailable = true;
        pictureFlashFaded = false;
        pictureFlashTime = ScreenNow();
        brightnessIsFading = false;
        SetDialogControlActive(kTakePicture, false);
        SetDialogControlActive(kNextFilter, false);
        SetDialogControlActive(kPreviousFilter, false);
        takePictureNow = false;
        pictureTakenAlready = true;
        return;
    }
    if (!pictureTakenAlready)
        return;
    // Entered once per picture: pictureTakenAlready stays set until the screen starts again, and
    // without pictureFlashFaded the flash would begin anew after each fade.
    if (!brightnessIsFading && !pictureFlashFaded)
    {
        brightnessIsFading = true;
        pictureFlashTime = ScreenNow();
        pictureBrightness = kFlashBrightness;
    }
    if (brightnessIsFading)
    {
        // Scaled by the frame time so that the fade lasts equally long at any frame rate: a frame
        // of 0.05 seconds takes 0.8 down to 0.65.
        pictureBrightness -= kFlashFadeRate * ScreenFrameTime();
        if (pictureBrightness < 0.0)
        {
            pictureBrightness = 0.0;
            brightnessIsFading = false;
            pictureFlashFaded = true;
        }
    }
}

void DrawPlace()
{
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr || !ScreenDrawingEnabled())
        return;
    char place[16];
    // The rank counts from 0 and the place from 1, so rank 0 is shown as 1.
    std::snprintf(place, sizeof place, "%u", pilotRank + 1);
    text->DrawTextString(place, kMegaFont, gameAreaWidth / 2.0, gameAreaHeight / 2.0, kScreenCoordinates,
                         kJustifyCenter, 1.0, 1.0, 1.0, 0.9, 10.0);
}

void DrawFlash()
{
    if (!brightnessIsFading || !ScreenDrawingEnabled())
        return;
    // Without texturing the quad is filled with the plain colour; GL_ONE with GL_ONE adds that
    // colour to the picture below instead of covering it.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Half the brightness is added to each channel: 0.4 for a brightness of 0.8.
    const double b = pictureBrightness * 0.5;
    glColor4d(b, b, b, b);
    glBegin(GL_QUADS);
    glVertex2d(0.0, 0.0);
    glVertex2d(gameAreaWidth, 0.0);
    glVertex2d(gameAreaWidth, gameAreaHeight);
    glVertex2d(0.0, gameAreaHeight);
    glEnd();
    // Puts back ordinary alpha blending and texturing, so that what is drawn after the flash does
    // not inherit the additive state.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
}

// The picture handed to the table with the score: only one that was taken
// and holds pixels (a flash without a camera frame stores nothing).
const Thumbnail* PictureToStore()
{
    return pilotThumbnailAvailable && pilotThumbnail.hasImage != 0 ? &pilotThumbnail : nullptr;
}

} // namespace

void NameEntryScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    InitializeDialogControls(kDialogID);
    SetDialogControlActive(kTakePicture, false);
    SetDialogControlVisible(kTakePicture, false);
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);

    const char* pilotName = shellServices.currentPilotName != nullptr ? shellServices.currentPilotName() : "";
    // An edit text keeps at most its own length; a longer name is cut there.
    char name[kMaxEditTextLength + 1];
    // The name accepted earlier in this run goes before the current pilot's name; a missing pilot
    // name becomes an empty field.
    std::snprintf(name, sizeof name, "%s", namePreviouslyEntered ? lastNameUsed : (pilotName != nullptr ? pilotName : ""));
    SetEditItemText(kNameField, name);
    SetEditItemSelection(kNameField);

    const GameControl* control = &w.control;
    const uint32_t score = control->score;
    const int32_t level = control->levelIndex;
    const double time = control->totalGameTime;
    char text[64];
    std::snprintf(text, sizeof text, "%u", score);
    SetEditItemText(kScoreText, text);
    std::snprintf(text, sizeof text, "%d", level + 1);
    SetEditItemText(kLevelText, text);
    std::snprintf(text, sizeof text, "%0.1f", time);
    SetEditItemText(kTimeText, text);

    SetDefaultOkayButton(kAccept);
    SetDefaultCancelButton(kCancel);
    ScoreTableManager* table = ScoreTableManager::scoreTableManager;
    // The table takes an unsigned level, so a negative index is raised to 0 first; a cast alone
    // would turn it into a huge number. NameEntryScreenEnd converts the values the same way, which
    // keeps the place shown and the place given comparable.
    pilotRank = table != nullptr ? table->GetScoreRank(score, static_cast<uint32_t>(level > 0 ? level : 0),
                                                       static_cast<float>(time))
                                 : ScoreTableLayout::kNoRank;
    // Ranks 0 to 4, the first five places, may have a picture.
    pilotPictureAllowed = pilotRank < kPicturePlaces;
    SetDialogControlActive(kTakePicture, pilotPictureAllowed);
    pilotThumbnail.Initialize();
    pilotThumbnailAvailable = false;
    DialogControlOn(kStartingIntensity);
    CoreImageEffectsSetFilterIntensity(kIntensities[kStartingIntensity - kFirstIntensity]);
    pictureTakenAlready = false;
    takePictureNow = false;
}

void NameEntryScreen(ModeLoop& loop, World& w)
{
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->Update();
    // Comes before UpdateDialogControls, so a press of the picture control takes effect at the
    // start of the next frame.
    AdvancePictureFlash();
    ScreenFrameOpening(false);
    // Checked again on each frame, as the name can change with any key typed.
    SetDialogControlActive(kAccept, !NameIsBlank(GetEditItemText(kNameField)));
    DrawPlace();
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        switch (activated)
        {
        case kAccept:
            // The score must be stored first, because the name is read from this dialog's field.
            NameEntryScreenEnd(w);
            LeaveScreen(loop, w, ScoresScreenMode);
            break;
        case kCancel:
            if (Music::music != nullptr)
                Music::music->FadeOutAndRestart(musicSongInterface);
            LeaveScreen(loop, w, MainScreenMode);
            break;
        case kTakePicture:
            if (pilotPictureAllowed && !takePictureNow && !pictureTakenAlready)
                takePictureNow = true;
            break;
        case kNextFilter: CoreImageEffectsSwitchToNextFilter(); break;
        case kPreviousFilter: CoreImageEffectsSwitchToPrevFilter(); break;
        default:
            // Control 18, for example, picks index 1, an intensity of 0.33.
            if (activated >= kFirstIntensity && activated < kFirstIntensity + 4)
                CoreImageEffectsSetFilterIntensity(kIntensities[activated - kFirstIntensity]);
            break;
        }
    }
    DrawFlash();
    ScreenFrameClosing(loop, w);
}

void NameEntryScreenEnd(World& w)
{
    TRACE_FUNCTION();
    const char* name = GetEditItemText(kNameField);
    const GameControl* control = &w.control;
    ScoreTableManager* table = ScoreTableManager::scoreTableManager;
    // Without a table the score is dropped, but the name is still remembered below for the next
    // visit.
    if (table != nullptr)
        pilotRank = table->AddScoreToTable(name, control->score,
                                           static_cast<uint32_t>(control->levelIndex > 0 ? control->levelIndex : 0),
                                           static_cast<float>(control->totalGameTime),
                                           PictureToStore());
    namePreviouslyEntered = true;
    std::snprintf(lastNameUsed, sizeof lastNameUsed, "%s", name);
}

void NameEntryScreenTakePicture()
{
    pictureFlashFaded = false;
    pilotThumbnailAvailable = true;
    pictureBrightness = kFlashBrightness;
    brightnessIsFading = false;
    pictureFlashTime = ScreenNow();
    SetDialogControlActive(kTakePicture, false);
}
