/*
 * Shows one line of text over the win dialog and passes the finished game on to the scores screen.
 * WinScreenStart prepares the text and its position once, and WinScreen draws them from those
 * globals every frame, so the start must run first. On OK the frame records whether the score may
 * be submitted, fades the music and then asks for the change of screen.
 */
#include "WinScreen.h"

#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "GameLoop.h"
#include "Logger.h"
#include "Music.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "TextRenderer.h"

char winInfoString[256] = {};
int32_t winInfoTextX = 0, winInfoTextY = 0;

namespace {

constexpr int16_t kOkay = 0;
constexpr int16_t kInfoArea = 4;

} // namespace

void WinScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    ControlRectangle area;
    GetDialogControlRectangle(kInfoArea, &area);
    // The cast drops the fraction: edges at 101 and 200 give 150.5, stored as 150.
    winInfoTextX = static_cast<int32_t>((area.left + area.right) / 2.0);
    winInfoTextY = static_cast<int32_t>((area.bottom + area.top) / 2.0);
    LocalizeScreenText(" ", winInfoString, sizeof winInfoString);
    SetDefaultOkayButton(kOkay);
}

void WinScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    TextRenderer* text = TextRenderer::textRenderer;
    if (text != nullptr && ScreenDrawingEnabled())
        text->DrawTextString(winInfoString, kMegaFont, winInfoTextX, winInfoTextY, kScreenCoordinates,
                             kJustifyCenter, 1.0, 1.0, 0.0, 0.0, 1.0);
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    // The quit and fade check comes first in the condition so that it runs every frame, not just
    // when OK is pressed; an OK in a frame where it returns true is ignored.
    if (!ScreenQuitAndFadeCheck(loop, w) && activated == kOkay)
    {
        // With no anyCheatUsed service installed the game counts as played without cheats, and the
        // score is marked for submission.
        const bool cheated = shellServices.anyCheatUsed != nullptr && shellServices.anyCheatUsed();
        loop.submitGameScore = cheated ? 0 : 1;
        if (Music::music != nullptr)
            Music::music->FadeOutAndRestart(musicSongWin);
        LeaveScreen(loop, w, ScoresScreenMode);
    }
    ScreenFrameClosing(loop, w);
}

void WinScreenEnd()
{
}
