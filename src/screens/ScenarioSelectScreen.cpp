/*
 * Fills fifteen dialog slots from the shell's scenario listings when the screen starts, then turns
 * a click on a slot into the scenario index that the next game uses. The start localizes the three
 * notes before it builds the slot texts, because those texts take the notes from buffers shared by
 * the whole screen. The frame function sits between the frame's opening and closing calls and acts
 * on a click when the quit and fade check lets it. Choosing a slot and going back both lead to the
 * main screen.
 */
#include "ScenarioSelectScreen.h"

#include <cstdio>
#include <cstring>

#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"

namespace {

constexpr int16_t kBackControl = 0;
constexpr int16_t kFirstSlotControl = 4;
constexpr int32_t kSlots = 15;
constexpr char kExtension[] = ".orvx";

char noScenarioText[256] = {};
char unplayableText[256] = {};
char notAllowedText[256] = {};

void Localize(const char* key, char* text, size_t size)
{
    // Without a localizer, or when the key has no translation, the key itself is shown, so keys
    // are written as readable English.
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, text, static_cast<long>(size)))
        std::snprintf(text, size, "%s", key);
}

// Appends with the buffer's bound; a cut text stays terminated.
void Append(char* buffer, unsigned long size, const char* text)
{
    // The bounded length search copes with a buffer that has no terminator: `used` is then `size`
    // and nothing is written. Text is added while one character and the terminator still fit, so
    // with a size of 256 and 255 characters used nothing changes.
    const size_t used = strnlen(buffer, size);
    if (used + 1 < size)
        std::snprintf(buffer + used, size - used, "%s", text);
}

} // namespace

void ScenarioSelectSlotText(int32_t slot, char* buffer, unsigned long size)
{
    // A size of zero has no room even for the terminator, so the buffer must not be touched.
    if (size == 0)
        return;
    buffer[0] = '\0';
    ScenarioListing listing;
    // When the listing fails, the caller gets the empty text set just above.
    if (shellServices.scenarioListing == nullptr || !shellServices.scenarioListing(slot, &listing))
        return;
    // The short name is the file name cut before its last ".orvx", unless
    // there is none or it stands at the very start.
    char shortName[256];
    std::snprintf(shortName, sizeof shortName, "%s", listing.fileName);
    // Stepping on by one character finds the last extension: "a.orvx.orvx" becomes "a.orvx", not
    // "a".
    const char* found = nullptr;
    for (const char* at = std::strstr(shortName, kExtension); at != nullptr; at = std::strstr(at + 1, kExtension))
        found = at;
    if (found != nullptr && found != shortName)
        shortName[found - shortName] = '\0';
    if (slot == scenarioDefaultIndex)
        std::snprintf(buffer, size, "%s    (%s)    [default]", listing.title, shortName);
    else
        std::snprintf(buffer, size, "%s    (%s)", listing.title, shortName);
    // The two notes are independent, so a slot can carry both. They come last, so a very long
    // title cuts them first.
    if (!listing.playable)
    {
        Append(buffer, size, "    [");
        Append(buffer, size, unplayableText);
        Append(buffer, size, "]");
    }
    if (!listing.allowed)
    {
        Append(buffer, size, "    [");
        Append(buffer, size, notAllowedText);
        Append(buffer, size, "]");
    }
}

void ScenarioSelectScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    SetDefaultCancelButton(kBackControl);
    Localize("No scenario", noScenarioText, sizeof noScenarioText);
    Localize("unplayable", unplayableText, sizeof unplayableText);
    Localize("not allowed", notAllowedText, sizeof notAllowedText);
    for (int32_t k = 0; k < kSlots; ++k)
    {
        const int16_t control = static_cast<int16_t>(kFirstSlotControl + k);
        ScenarioListing listing;
        // The count is tested first, so the service is not asked for slots past the scenarios
        // found. `listing` is read further down only after a successful call.
        const bool found = k < numberScenarios && shellServices.scenarioListing != nullptr &&
                           shellServices.scenarioListing(k, &listing);
        if (!found)
        {
            SetEditItemText(control, noScenarioText);
            SetDialogControlActive(control, false);
            SetDialogControlVisible(control, false);
            continue;
        }
        char text[256];
        ScenarioSelectSlotText(k, text, sizeof text);
        SetEditItemText(control, text);
        SetDialogControlVisible(control, true);
        // A scenario that cannot be chosen stays visible, with its note as the explanation, but
        // its control does not react.
        SetDialogControlActive(control, listing.playable && listing.allowed);
    }
}

void ScenarioSelectScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        if (activated == kBackControl)
        {
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated >= kFirstSlotControl && activated < kFirstSlotControl + kSlots)
        {
            const int32_t slot = activated - kFirstSlotControl;
            // A slot past the count changes nothing, yet the screen is left all the same.
            if (slot < numberScenarios)
            {
                scenarioIndex = slot;
                // The loaded scenario is dropped even when the same slot is chosen again.
                if (scenarioLoaded != 0)
                {
                    if (shellServices.destroyScenarioData != nullptr)
                        shellServices.destroyScenarioData(w);
                    scenarioLoaded = 0;
                }
            }
            LeaveScreen(loop, w, MainScreenMode);
        }
    }
    ScreenFrameClosing(loop, w);
}

void ScenarioSelectScreenEnd()
{
}
