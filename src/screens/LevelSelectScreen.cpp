/*
 * Offers the levels of the loaded scenario as buttons and turns a choice into a new game.
 * LevelSelectScreenStart fills the slot arrays and sets up the buttons; LevelSelectScreen reads
 * those arrays on its frames, so the start has to run before it, and again after another scenario
 * is loaded. A chosen slot goes to LevelSelectScreenStartLevel, which prepares the stage and
 * starts the fade.
 */
#include "LevelSelectScreen.h"

#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "ScreenProtocol.h"
#include "TextRenderer.h"
#include "World.h"

int32_t levelExists[kLevelSelectSlots] = {};
char levelNames[kLevelSelectSlots][256] = {};
double levelNamesX[kLevelSelectSlots] = {};
double levelNamesY[kLevelSelectSlots] = {};

namespace {

uint32_t LevelCount(World& w)
{
    const GameControl* control = &w.control;
    return control->NumberLevels();
}

} // namespace

void LevelSelectScreenStartLevel(ModeLoop& loop, World& w, int32_t level)
{
    TRACE_FUNCTION();
    // The stage is set up before the caching below, which takes the new game out of the world.
    SetUpNextGameStage(loop, w, level);
    // The new game is the one a restart, an auto-save or a saved game of its
    // level goes back to, cached as every level's game is.
    CacheChosenLevelGame(w);
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    w.effects.faders->StartMassFadeIn();
    loop.isFading = 1;
}

void LevelSelectScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    const uint32_t levels = LevelCount(w);
    GameControl* control = &w.control;
    for (int32_t i = 0; i < kLevelSelectSlots; ++i)
    {
        const auto index = static_cast<int16_t>(i + kFirstLevelButton);
        // Emptied before the lookup, so a slot whose name cannot be found or localized draws
        // nothing instead of a name left from an earlier scenario.
        levelNames[i][0] = '\0';
        // With 12 levels, slots 12 to 49 are switched off here; with 60, the loop ends at slot 49
        // and levels 50 to 59 have no button.
        if (static_cast<uint32_t>(i) >= levels)
        {
            SetDialogControlActive(index, false);
            SetDialogControlVisible(index, false);
            levelExists[i] = 0;
            continue;
        }
        SetDialogControlActive(index, true);
        SetDialogControlVisible(index, true);
        const char* name = nullptr;
        if (control->GetLevelInformation(static_cast<uint32_t>(i), &name, nullptr,
                                                               nullptr, nullptr, nullptr) &&
            name != nullptr && MStringLocalizer::stringLocalizer != nullptr)
            MStringLocalizer::stringLocalizer->CopyLocalizedString(name, levelNames[i], sizeof levelNames[i]);
        levelExists[i] = 1;
        ControlRectangle rectangle;
        GetDialogControlRectangle(index, &rectangle);
        levelNamesX[i] = (rectangle.left + rectangle.right) / 2.0;
        // The name's whole line stands under the button's frame: its line is
        // centred on the position the text is drawn at.
        levelNamesY[i] = rectangle.bottom - 2.0 - textRendererHeights[kLevelNameFont] / 2.0;
    }
}

void LevelSelectScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    TextRenderer* text = TextRenderer::textRenderer;
    const uint32_t levels = LevelCount(w);
    // The levelExists test ends the loop at the first slot the start did not fill, so no name is
    // drawn at an unset position even if the level count has grown since.
    for (int32_t i = 0; i < kLevelSelectSlots && static_cast<uint32_t>(i) < levels && levelExists[i] == 1; ++i)
        if (text != nullptr && ScreenDrawingEnabled())
            text->DrawTextString(levelNames[i], kLevelNameFont, levelNamesX[i], levelNamesY[i], kScreenCoordinates,
                                 kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 1.0);
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        // Only a level choice acts: the list has no way back, and Escape
        // (no cancel button) does nothing.
        const auto slot = static_cast<int16_t>(activated - kFirstLevelButton);
        if (activated >= kFirstLevelButton && slot < kLevelSelectSlots)
            LevelSelectScreenStartLevel(loop, w, slot);
    }
    ScreenFrameClosing(loop, w);
}

void LevelSelectScreenEnd() {}
