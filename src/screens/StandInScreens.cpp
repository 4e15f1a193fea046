#include "StandInScreens.h"

#include "AlertOverlay.h"
#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "GameControl.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "ScreenProtocol.h"
#include "TextRenderer.h"
#include "Transformation.h"
#include "VideoTimer.h"

namespace {

const char* standInName = "";
double standInStart = 0.0;
GameMode standInMode = QuitMode;

double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

void StartStandIn(GameMode mode)
{
    standInMode = mode;
    const GameModeScreen* screen = FindGameModeScreen(mode);
    standInName = screen != nullptr ? screen->name : "";
    LOG_FORMAT("The screen of %s is not built yet; a stand-in shows the mode's name and returns to the main "
               "screen.",
               standInName);
    isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    // RunStandInFrame still calls UpdateDialogControls, so the controls are made inactive as well
    // as invisible.
    for (int16_t i = 0; i < numberControls; ++i)
    {
        SetDialogControlVisible(i, false);
        SetDialogControlActive(i, false);
    }
    standInStart = Now();
}

void DrawStandInTexts()
{
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr)
        return;
    // The texts sit 24 units above and below the centre: an area of 0 to 800 by 0 to 600 puts them
    // at x 400, y 324 and 276.
    const double x = (Transformation::visibleAreaLeft + Transformation::visibleAreaRight) / 2.0;
    const double y = (Transformation::visibleAreaBottom + Transformation::visibleAreaTop) / 2.0;
    text->DrawTextString(standInName, kLargeFont, x, y + 24.0, kScreenCoordinates, kJustifyCenter, 1.0, 1.0, 1.0,
                         0.0, 1.0);
    text->DrawTextString("This screen is not built yet.", kBoldFont, x, y - 24.0, kScreenCoordinates,
                         kJustifyCenter, 0.8, 0.9, 1.0, 0.0, 1.0);
}

void RunStandInFrame()
{
    ScreenFrameOpening();
    DrawStandInTexts();
    MEventStructure event{};
    UpdateDialogControls(nullptr, &event);
    // While this check returns true, neither input nor the time limit is looked at, so LeaveScreen
    // is not called from here.
    if (!ScreenQuitAndFadeCheck())
    {
        const bool pressed = event.eventType == eventMouseUp || event.eventType == eventKeyDown;
        if (pressed || Now() - standInStart >= kStandInScreenSeconds)
        {
            GameControl* control = GameControl::gameControl;
            if (standInMode == BriefingScreenMode && control != nullptr && control->gameActive != 0)
            {
                // Until the briefing is built its stand-in leads into the level.
                LeaveScreen(GameScreenMode);
            }
            else if (control != nullptr && control->gameActive != 0)
            {
                LOG_MESSAGE("The game begun for the stand-in screen ends on the way back to the main screen.");
                // The game is ended before LeaveScreen, so the transition is requested with that
                // step already done.
                control->EndCurrentGame();
                LeaveScreen(MainScreenMode);
            }
            else
            {
                LeaveScreen(MainScreenMode);
            }
        }
    }
    ScreenFrameClosing();
}

} // namespace

#define ORVEX_STAND_IN_SCREEN(Name, Mode) \
    void Name##Start()                    \
    {                                     \
        TRACE_FUNCTION();                 \
        StartStandIn(Mode);               \
    }                                     \
    void Name()                           \
    {                                     \
        RunStandInFrame();                \
    }

ORVEX_STAND_IN_SCREEN(ShipSelectScreen, ShipSelectScreenMode)
ORVEX_STAND_IN_SCREEN(WinScreen, WinScreenMode)
ORVEX_STAND_IN_SCREEN(ScoresScreen, ScoresScreenMode)
ORVEX_STAND_IN_SCREEN(NameEntryScreen, NameEntryScreenMode)
ORVEX_STAND_IN_SCREEN(CreditsScreen, CreditsScreenMode)
ORVEX_STAND_IN_SCREEN(CheatScreen, CheatScreenMode)

#undef ORVEX_STAND_IN_SCREEN

void ScoresScreenPollProgress()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The scores screen is not built yet; there is no operation to poll.");
    EndProgress();
}
