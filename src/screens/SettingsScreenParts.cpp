/*
 * Gives the settings screens their texts, clock, quit path and field highlights. Text goes through
 * the localizer with the key as fallback, and a translated count format is used only after its
 * conversions have been checked. The device screens' quit check starts a fade towards QuitMode
 * and, on a later frame, ends the event loop itself once that fade is done.
 */
#include "SettingsScreenParts.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "ControlSetScreens.h"
#include "DialogControls.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "FaderList.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "PlatformEventLoop.h"
#include "ScreenProtocol.h"
#include "VideoTimer.h"
#include "World.h"

UserKeyboardControlSet tempKeyboardControlSet = {};
UserDeviceControlSet tempDeviceControlSet = {};
DeviceControlSetBindings tempDeviceControlBindings = {};
int16_t currentControlFocus = -1;
double controlFocusStart = 0.0;

void LocalizedText(const char* key, char* destination, size_t size)
{
    // The size is unsigned, so size - 1 would wrap to a huge value for 0.
    if (destination == nullptr || size == 0)
        return;
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, destination, static_cast<long>(size - 1)))
        std::snprintf(destination, size, "%s", key);
    destination[size - 1] = '\0';
}

namespace {

// True when `text` holds exactly one conversion and it is "%d".
bool IsCountFormat(const char* text)
{
    // The search resumes behind the checked pair. "%d of %d" counts 2 and fails, "%%" fails at
    // once, and a lone "%" at the end fails on the terminator before p + 2 could run past it.
    int conversions = 0;
    for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p + 2, '%'))
    {
        if (p[1] != 'd')
            return false;
        ++conversions;
    }
    return conversions == 1;
}

} // namespace

void FormatCount(const char* format, int32_t value, char* destination, size_t size)
{
    if (destination == nullptr || size == 0)
        return;
    char localized[DialogControl::kTextSize];
    LocalizedText(format, localized, sizeof localized);
    // A translation holding "%s" would make snprintf read the integer as a pointer, so it is
    // dropped for the key's own format.
    const char* used = IsCountFormat(localized) ? localized : format;
    // `used` is one of the two texts checked to hold a single "%d".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(destination, size, used, static_cast<int>(value));
#pragma GCC diagnostic pop
}

double ScreenClock()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

bool DeviceScreenQuitAndFadeCheck(ModeLoop& loop, World& w)
{
    if (programQuitting != 0 && loop.isFading == 0)
    {
        LeaveScreen(loop, w, QuitMode);
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
    }
    if (loop.isFading == 0)
        return false;
    if (w.effects.faders->IsDoneFading())
    {
        loop.requestedMode = loop.comingMode;
        // A fade towards another screen only hands its mode to the loop; the program ends here for
        // QuitMode alone.
        if (loop.requestedMode == QuitMode)
        {
            StopGameTimer();
            platform::QuitApplicationEventLoop();
        }
    }
    return true;
}

void DrawFieldHighlight(int16_t field, double fillRed, double fillGreen, double outlineRed, double outlineGreen)
{
    if (!ScreenDrawingEnabled())
        return;
    ControlRectangle r;
    GetDialogControlRectangle(field, &r);
    const double left = r.left + 0.5, bottom = r.bottom + 0.5, right = r.right + 0.5, top = r.top + 0.5;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Colour is added unscaled and alpha only dims what lies below: the fill adds its 0.2 and
    // keeps 90 percent of the picture, while the outline at alpha 1 replaces it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(fillRed, fillGreen, 0.0, 0.1);
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
    glColor4d(outlineRed, outlineGreen, 0.0, 1.0);
    glBegin(GL_LINE_LOOP);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void DrawWaitingHighlight(int16_t field)
{
    DrawFieldHighlight(field, 0.2, 0.0, 1.0, 0.0);
}

void DrawActiveHighlight(int16_t field)
{
    DrawFieldHighlight(field, 0.0, 0.2, 0.0, 1.0);
}
