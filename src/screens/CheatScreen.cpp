#include "CheatScreen.h"

#include <cstdio>

#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "TextRenderer.h"

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kReset = 1;
constexpr int16_t kDescriptionArea = 41;
constexpr uint32_t kCheatValues = 13;
constexpr uint32_t kDescriptions = 30;

// One cheat value on the screen: its controls, first to last. A group of one
// control is a check box (0 off, 1 on); a longer one is a radio group whose
// first control stands for 0.
struct CheatGroup
{
    int16_t first;
    int16_t count;
};

// In the order of the settings' cheat values (value k + 1 of the cheat word).
constexpr CheatGroup kGroups[kCheatValues] = {
    {6, 3},  // shields
    {9, 1},  // shield regeneration
    {11, 3}, // fuel
    {14, 1}, // fuel regeneration
    {16, 3}, // weapon damage
    {20, 3}, // time allowed for a level
    {24, 8}, // starting weapon level
    {33, 3}, // weapon trigger mode
    {36, 1}, // unlimited fire rate
    {37, 1}, // all aircraft from the start
    {38, 1}, // special moves at any time
    {39, 1}, // goodies cannot be shot
    {40, 1}, // goodies yield double
};

struct CheatInformation
{
    uint32_t controlIndex;
    const char* description;
    char localizedDescription[1024];
};

CheatInformation cheatInformation[kDescriptions] = {
    {6, "Shields operate normally", {}},
    {7, "Shield strength is double normal", {}},
    {8, "Shields are infinite, so you are invincible", {}},
    {9, "Shields regenerate during flight", {}},
    {11, "Fuel load is normal", {}},
    {12, "Fuel load is double normal", {}},
    {13, "Fuel load is infinite so you can fly forever", {}},
    {14, "Fuel regenerates during flight", {}},
    {16, "Weapon damage is normal", {}},
    {17, "Weapon damage is double normal", {}},
    {18, "Weapon damage is infinite", {}},
    {20, "Time allowed for level is normal", {}},
    {21, "Time allowed for level is double normal", {}},
    {22, "Time allowed for level is at maximum", {}},
    {24, "Weapon level begins at the normal level", {}},
    {25, "Weapon level begins one level up", {}},
    {26, "Weapon level begins two levels up", {}},
    {27, "Weapon level begins three levels up", {}},
    {28, "Weapon level begins four levels up", {}},
    {29, "Weapon level begins five levels up", {}},
    {30, "Weapon level begins six levels up", {}},
    {31, "Weapon level is set at maximum", {}},
    {33, "Weapons operate in their normal mode all the time", {}},
    {34, "Weapons operate in machine gun mode all the time", {}},
    {35, "Weapons operate in power charge mode all the time", {}},
    {36, "Weapon fire rate is unlimited", {}},
    {37, "All available aircraft are given at the beginning", {}},
    {38, "The special moves can be performed all the time", {}},
    {39, "Goodies cannot be shot down and are invincible", {}},
    {40, "Goodies yield double the normal amount of whatever it is they have", {}},
};

double cheatInfoAreaX = 0.0;
double cheatInfoAreaY = 0.0;
GameMode nextDesiredMode = MainScreenMode;
int16_t describedControl = -1;

int32_t* Setting(uint32_t index)
{
    return shellServices.cheatSetting != nullptr ? shellServices.cheatSetting(index) : nullptr;
}

int32_t StoredValue(uint32_t value)
{
    const int32_t* setting = Setting(value + 1);
    return setting != nullptr ? *setting : 0;
}

// The radio group holding `control`; -1 when it is in none.
int32_t RadioGroupOf(int32_t control)
{
    for (uint32_t k = 0; k < kCheatValues; ++k)
        if (kGroups[k].count > 1 && control >= kGroups[k].first && control < kGroups[k].first + kGroups[k].count)
            return static_cast<int32_t>(k);
    return -1;
}

void ChooseInGroup(const CheatGroup& group, int32_t chosen)
{
    for (int16_t i = 0; i < group.count; ++i)
        SetDialogControlState(static_cast<int16_t>(group.first + i), i == chosen ? 1 : 0);
}

const char* DescriptionOf(int16_t control)
{
    for (const CheatInformation& entry : cheatInformation)
        if (static_cast<int32_t>(entry.controlIndex) == control)
            return entry.localizedDescription;
    return nullptr;
}

void DrawDescription(int16_t hover)
{
    const char* description = DescriptionOf(hover);
    describedControl = description != nullptr ? hover : -1;
    TextRenderer* text = TextRenderer::textRenderer;
    if (description == nullptr || text == nullptr || !ScreenDrawingEnabled())
        return;
    text->DrawTextString(description, kBoldFont, cheatInfoAreaX, cheatInfoAreaY, kScreenCoordinates, kJustifyLeft,
                         1.0, 0.7, 0.4, 0.0, 1.0);
}

} // namespace

void CheatScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    for (CheatInformation& entry : cheatInformation)
    {
        MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
        if (localizer == nullptr ||
            !localizer->CopyLocalizedString(entry.description, entry.localizedDescription, 1024))
            std::snprintf(entry.localizedDescription, sizeof entry.localizedDescription, "%s", entry.description);
    }
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    ControlRectangle area;
    GetDialogControlRectangle(kDescriptionArea, &area);
    cheatInfoAreaX = area.left;
    cheatInfoAreaY = (area.bottom + area.top) / 2.0;
    describedControl = -1;
    SetDefaultOkayButton(kOk);
    CheatScreenSetControls();
}

void CheatScreenSetControls()
{
    for (uint32_t k = 0; k < kCheatValues; ++k)
    {
        const CheatGroup& group = kGroups[k];
        const int32_t value = StoredValue(k);
        if (group.count == 1)
            SetDialogControlState(group.first, value != 0 ? 1 : 0);
        else if (group.count == 3)
        {
            // A value outside the group leaves its controls as they were.
            if (value >= 0 && value < group.count)
                ChooseInGroup(group, value);
        }
        else
        {
            // The starting weapon level: all off, then the stored level on
            // (a level outside the group turns none on).
            ChooseInGroup(group, value >= 0 && value < group.count ? value : -1);
        }
    }
    SetDefaultCancelButton(kReset);
}

void CheatScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    int16_t hover = -1;
    const int32_t activated = UpdateDialogControls(&hover, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        DrawDescription(hover);
        if (activated == kOk)
        {
            CheatScreenEnd();
            LeaveScreen(loop, w, nextDesiredMode);
        }
        else if (activated == kReset)
        {
            if (shellServices.resetCheats != nullptr)
                shellServices.resetCheats();
            CheatScreenSetControls();
        }
        else
        {
            // A radio control stays on when clicked again; check boxes change themselves.
            const int32_t group = RadioGroupOf(activated);
            if (group >= 0)
                ChooseInGroup(kGroups[group], activated - kGroups[group].first);
        }
    }
    ScreenFrameClosing(loop, w);
}

void CheatScreenEnd()
{
    TRACE_FUNCTION();
    int32_t* anyCheat = Setting(0);
    for (uint32_t k = 0; k < kCheatValues; ++k)
    {
        const CheatGroup& group = kGroups[k];
        int32_t* setting = Setting(k + 1);
        if (group.count == 1)
        {
            if (setting != nullptr)
                *setting = GetDialogControlState(group.first) == 1 ? 1 : 0;
            if (anyCheat != nullptr)
                *anyCheat = 1;
            continue;
        }
        // A group with no control on keeps its stored value.
        for (int16_t i = 0; i < group.count; ++i)
            if (GetDialogControlState(static_cast<int16_t>(group.first + i)) == 1)
            {
                if (setting != nullptr)
                    *setting = i;
                if (anyCheat != nullptr)
                    *anyCheat = 1;
                break;
            }
    }
}

void CheatScreenNextMode(GameMode mode)
{
    nextDesiredMode = mode;
}

int16_t CheatScreenDescribedControl()
{
    return describedControl;
}
