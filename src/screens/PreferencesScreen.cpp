/*
 * Turns four columns of radio buttons into one set of detail settings and back.
 * PreferencesScreenStart reads the settings from the shell and switches on the matching buttons;
 * from then on the dialog controls themselves hold the choice. On each frame ChosenControl reads
 * that choice back to set the lever targets, and the titles are drawn from those targets, so
 * PreferencesUpdateSwitches has to run before DrawTitles. ValueOf and ControlOf are inverses
 * within a column and have to change together. PreferencesScreenEnd reads the controls a last time
 * and hands the result to the shell.
 */
#include "PreferencesScreen.h"

#include "DialogControls.h"
#include "GameLoop.h"
#include "Logger.h"
#include "ScreenProtocol.h"
#include "SettingsScreenParts.h"
#include "ShellServices.h"
#include "TextRenderer.h"

SwitchBars preferencesSwitchBars;

namespace {

constexpr int16_t kOkay = 0;
constexpr int16_t kCancel = 1;
constexpr int kDifficulty = 0;
// Each entry is last minus first plus one of its column, such as 29 - 21 + 1 = 9 for the textures.
// ControlOf and DrawTitles use it as the range limit, so it changes with the control numbers in
// the header.
constexpr uint32_t kNumberSettings[kSwitchBarColumns] = {5, 5, 3, 9};
// The lever position when no button of the column is on.
constexpr uint32_t kPositionWhenNone[kSwitchBarColumns] = {2, 4, 2, 8};
// The value OK stores for a column with no button on.
constexpr uint32_t kValueWhenNone[kSwitchBarColumns] = {2, 0, 0, 0};

struct HelpLine
{
    int16_t control;
    const char* text;
};

const HelpLine kHelpLines[] = {
    {11, "Maximum complexity enables full particle and debris creation."},
    {12, "20% fewer particles and debris are created."},
    {13, "40% fewer particles and debris are created."},
    {14, "60% fewer particles and debris are created."},
    {15, "80% fewer particles and debris are created."},
    {17, "All background map layers are shown for the best quality."},
    {18, "The high detail items are omitted from the background map."},
    {19, "The high and medium detail items are omitted from the background map."},
    {21, "All graphics and textures are shown at full detail level."},
    {22, "Background map textures are reduced in detail level to 50%."},
    {23, "Background map tiles are reduced to 50% detail."},
    {24, "Background map textures are reduced in detail level to 25%."},
    {25, "Larger graphics are reduced in detail level to 50%."},
    {26, "Background map textures are reduced in detail level to 12.5%."},
    {27, "Medium and large graphics are reduced in detail level to 50%."},
    {28, "Background map tiles are reduced to 25% detail."},
    {29, "Medium and large graphics are reduced in detail level to 25%."},
};

// Left edge and vertical middle of the help anchor, measured once in PreferencesScreenStart.
double helpItemX = 0.0;
double helpItemY = 0.0;

// The first control of column `c` that is on; -1 when none is.
int32_t ChosenControl(int c)
{
    for (int16_t control = kPreferencesColumnFirst[c]; control <= kPreferencesColumnLast[c]; ++control)
        if (GetDialogControlState(control) != 0)
            return control;
    return -1;
}

// The value a control of a column stands for: difficulty runs down from the
// top, the others up.
uint32_t ValueOf(int c, int32_t control)
{
    // Difficulty button 5 gives 9 - 5 = 4 and button 9 gives 0, while complexity button 11 gives 0
    // and button 15 gives 4. The control has to belong to column `c`, which ChosenControl ensures
    // for PreferencesScreenEnd.
    return static_cast<uint32_t>(c == kDifficulty ? kPreferencesColumnLast[c] - control
                                                  : control - kPreferencesColumnFirst[c]);
}

// The control that stands for a value; -1 when the value is outside the column.
int32_t ControlOf(int c, uint32_t value)
{
    // Tested before the cast, so a huge stored value cannot turn into a negative offset. Map
    // detail 2 gives 17 + 2 = 19, and 3 gives -1.
    if (value >= kNumberSettings[c])
        return -1;
    return c == kDifficulty ? kPreferencesColumnLast[c] - static_cast<int32_t>(value)
                            : kPreferencesColumnFirst[c] + static_cast<int32_t>(value);
}

int ColumnOf(int32_t control)
{
    // The columns do not overlap, so the first match is the only one. OK, Cancel and the check box
    // lie outside all four ranges and give -1.
    for (int c = 0; c < kSwitchBarColumns; ++c)
        if (control >= kPreferencesColumnFirst[c] && control <= kPreferencesColumnLast[c])
            return c;
    return -1;
}

void DrawText(const char* text, double x, double y, TextRendererJustification justification)
{
    // Null text is accepted because DrawTitles passes null when the shell offers no level names.
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer != nullptr && text != nullptr && ScreenDrawingEnabled())
        renderer->DrawTextString(text, kMiniBlueFont, x, y, kScreenCoordinates, justification, 1.0, 1.0, 1.0, 0.0,
                                 1.0);
}

void DrawHelpLine(int16_t hover)
{
    // Null for a control without help, such as a difficulty button; nothing is drawn then.
    const char* line = PreferencesHelpLine(hover);
    if (line == nullptr)
        return;
    char localized[257];
    LocalizedText(line, localized, sizeof localized);
    DrawText(localized, helpItemX, helpItemY, kJustifyLeft);
}

void DrawTitles()
{
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        // The title follows the target at once; the lever follows over its glide.
        const uint32_t position = preferencesSwitchBars.targetSetting[c];
        // Position 0 is the bottom button, so the position already is the difficulty value. The
        // other columns count from the top: texture position 8 gives 8 - 8 = 0, full detail.
        const uint32_t top = kNumberSettings[c] - 1;
        uint32_t value = c == kDifficulty ? position : top - position;
        // A position above the top wraps to a huge unsigned value in the subtraction, and this
        // test catches that as well as a difficulty out of range.
        if (value >= kNumberSettings[c])
            value = 0;
        const char* name = shellServices.detailName != nullptr ? shellServices.detailName(c, value) : nullptr;
        DrawText(name, preferencesSwitchBars.titleX[c], preferencesSwitchBars.titleY[c], kJustifyCenter);
    }
}

} // namespace

const char* PreferencesHelpLine(int32_t control)
{
    for (const HelpLine& line : kHelpLines)
        if (line.control == control)
            return line.text;
    return nullptr;
}

void PreferencesScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    SetDefaultOkayButton(kOkay);
    SetDefaultCancelButton(kCancel);
    DetailSettings settings;
    if (shellServices.detailSettings != nullptr)
        shellServices.detailSettings(&settings);
    // The order of these four is the column order of the tables and of the pointer array in
    // PreferencesScreenEnd; a new order has to be made in all of them.
    const uint32_t values[kSwitchBarColumns] = {settings.difficulty, settings.graphicalComplexity,
                                                settings.mapDetail, settings.textureDetail};
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        // The whole column goes off first, so that at most the button for the stored value ends up
        // on.
        for (int16_t control = kPreferencesColumnFirst[c]; control <= kPreferencesColumnLast[c]; ++control)
            DialogControlOff(control);
        // A stored value outside the column's range turns no button on.
        const int32_t chosen = ControlOf(c, values[c]);
        if (chosen >= 0)
            DialogControlOn(static_cast<int16_t>(chosen));
    }
    SetDialogControlState(kPreferencesDistortionsOff, settings.distortionsOff ? 1 : 0);
    ControlRectangle help;
    GetDialogControlRectangle(kPreferencesHelpAnchor, &help);
    helpItemX = help.left;
    helpItemY = (help.bottom + help.top) / 2.0;
    preferencesSwitchBars.SetUp(kPreferencesColumnTrack, kPreferencesColumnTitle, kNumberSettings);
    // Takes the first lever targets from the buttons, so it has to come after the loop that sets
    // them.
    PreferencesUpdateSwitches();
}

void PreferencesUpdateSwitches()
{
    const double now = ScreenClock();
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        // Positions count up from the bottom: difficulty button 6 gives 9 - 6 = 3. The fallback
        // positions agree with the fallback values stored on OK: texture position 8 and texture
        // value 0 both stand for the top button.
        const int32_t chosen = ChosenControl(c);
        const uint32_t position =
            chosen >= 0 ? static_cast<uint32_t>(kPreferencesColumnLast[c] - chosen) : kPositionWhenNone[c];
        preferencesSwitchBars.Advance(c, position, now);
    }
}

void PreferencesScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening(true);
    int16_t hover = -1;
    const int32_t activated = UpdateDialogControls(&hover, nullptr);
    DrawHelpLine(hover);
    PreferencesUpdateSwitches();
    DrawTitles();
    preferencesSwitchBars.Draw();
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        const int column = ColumnOf(activated);
        if (activated == kOkay)
        {
            PreferencesScreenEnd(w);
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated == kCancel)
        {
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (column >= 0)
        {
            // Makes the column act as radio buttons: activating 13 switches off 11, 12, 14 and 15.
            // The state of 13 itself is left as the dialog code set it.
            for (int16_t control = kPreferencesColumnFirst[column]; control <= kPreferencesColumnLast[column];
                 ++control)
                if (control != activated)
                    SetDialogControlState(control, 0);
        }
    }
    ScreenFrameClosing(loop, w);
}

bool PreferencesScreenEnd(World& w)
{
    TRACE_FUNCTION();
    DetailSettings before;
    // Read before the store below, since afterwards the old texture detail would no longer be
    // there to compare with.
    if (shellServices.detailSettings != nullptr)
        shellServices.detailSettings(&before);
    DetailSettings chosen;
    uint32_t* values[kSwitchBarColumns] = {&chosen.difficulty, &chosen.graphicalComplexity, &chosen.mapDetail,
                                           &chosen.textureDetail};
    for (int c = 0; c < kSwitchBarColumns; ++c)
    {
        const int32_t control = ChosenControl(c);
        *values[c] = control >= 0 ? ValueOf(c, control) : kValueWhenNone[c];
    }
    chosen.distortionsOff = GetDialogControlState(kPreferencesDistortionsOff) != 0;
    bool result = shellServices.saveDetailSettings != nullptr && shellServices.saveDetailSettings(chosen);
    // The scenario's graphics were loaded at the old detail: load them again
    // before the next game.
    if (chosen.textureDetail != before.textureDetail && shellServices.destroyScenarioData != nullptr)
        result = shellServices.destroyScenarioData(w);
    return result;
}
