// The keyboard and device set lists, one screen for either kind.
#include <cstdio>
#include <cstring>

#include "ControlSetScreens.h"
#include "SettingsScreenParts.h"
#include "DialogControls.h"
#include "GameLoop.h"
#include "Logger.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"

namespace {

constexpr int16_t kOkay = 0;
constexpr int16_t kCancel = 1;
// Only this many pilots have a button and an indicator: controls 5 to 8 and 13 to 16.
constexpr uint32_t kPilotSlots = 4;
// Pilot buttons answer up to this control; indexes past the pilots are refused.
constexpr int16_t kSetsLastPilot = 12;

// Without the service the count is 0, so the list shows no sets and nothing can be deleted.
uint32_t SetCount(ControlSetKind kind)
{
    return shellServices.numberControlSets != nullptr ? shellServices.numberControlSets(kind) : 0;
}

// Proposes a name numbered one past the present count: with three sets the field reads "Control
// set 4".
void PutNewSetName(uint32_t count)
{
    char name[DialogControl::kTextSize];
    FormatCount("Control set %d", static_cast<int32_t>(count + 1), name, sizeof name);
    SetEditItemText(kSetsNewName, name);
}

void SetsScreenStart(ModeLoop& loop, ControlSetKind kind)
{
    loop.isFading = 0;
    SetDefaultOkayButton(kOkay);
    SetDefaultCancelButton(kCancel);
    // The name has to be in its field before the caller fills in the rest, because
    // SetsScreenSetInfo switches Create off when that field is empty.
    PutNewSetName(SetCount(kind));
}

// Rebuilds the pilots, sets and buttons from the services instead of updating single controls. The
// frame calls it after each change, so the screen shows what the services hold, even if they
// refused a request.
void SetsScreenSetInfo(ControlSetKind kind)
{
    const uint32_t pilots = shellServices.numberPilots != nullptr ? shellServices.numberPilots() : 0;
    for (uint32_t p = 0; p < kPilotSlots; ++p)
    {
        const auto button = static_cast<int16_t>(kSetsFirstPilot + p);
        DialogControlOff(button);
        PilotListing pilot;
        // A slot past the pilot count, or one whose listing fails, is shown as "Undefined" and
        // cannot be clicked. A listed pilot not in use keeps its name but is inactive too.
        if (p < pilots && shellServices.pilotListing != nullptr && shellServices.pilotListing(p, &pilot))
        {
            SetDialogControlActive(button, pilot.inUse);
            SetEditItemText(button, pilot.name);
        }
        else
        {
            char undefined[257];
            LocalizedText("Undefined", undefined, sizeof undefined);
            SetDialogControlActive(button, false);
            SetEditItemText(button, undefined);
        }
        SetDialogControlVisible(static_cast<int16_t>(kSetsFirstIndicator + p), false);
    }
    if (pilots > 0 && shellServices.currentPilot != nullptr)
    {
        const uint32_t current = shellServices.currentPilot();
        // A current pilot beyond the four slots has no button, so none is marked.
        if (current < kPilotSlots)
        {
            DialogControlOn(static_cast<int16_t>(kSetsFirstPilot + current));
            SetDialogControlVisible(static_cast<int16_t>(kSetsFirstIndicator + current), true);
        }
    }
    // All the set buttons are first switched off and made inactive, so that a deleted set leaves
    // no live button behind. The loop further down activates those that exist.
    for (uint32_t s = 0; s < kMaxControlSets; ++s)
    {
        const auto button = static_cast<int16_t>(kSetsFirstSet + s);
        DialogControlOff(button);
        SetDialogControlActive(button, false);
        const char* name =
            shellServices.controlSetName != nullptr ? shellServices.controlSetName(kind, s) : nullptr;
        SetEditItemText(button, name != nullptr ? name : "");
        SetDialogControlActive(static_cast<int16_t>(kSetsFirstEdit + s), false);
    }
    const uint32_t n = SetCount(kind);
    const uint32_t current = shellServices.currentControlSet != nullptr ? shellServices.currentControlSet(kind) : 0;
    // Bounded by both limits, so a count above kMaxControlSets cannot reach controls outside the
    // set buttons.
    for (uint32_t s = 0; s < n && s < kMaxControlSets; ++s)
    {
        SetDialogControlActive(static_cast<int16_t>(kSetsFirstSet + s), true);
        SetDialogControlActive(static_cast<int16_t>(kSetsFirstEdit + s), true);
        if (s == current)
            DialogControlOn(static_cast<int16_t>(kSetsFirstSet + s));
    }
    const bool room = n < kMaxControlSets;
    SetDialogControlActive(kSetsCreate, room);
    SetDialogControlActive(kSetsNewName, room);
    // A new set needs a name, so Create stays off while the field is empty, even when there is
    // room.
    if (GetEditItemText(kSetsNewName)[0] == '\0')
        SetDialogControlActive(kSetsCreate, false);
    // The last remaining set cannot be deleted.
    SetDialogControlActive(kSetsDelete, n >= 2);
}

// One frame for either kind of list. Clicks are acted on only while the screen is not fading, and
// at most one control is handled per frame. editorMode is the screen that an edit button leads to.
void SetsScreenFrame(ModeLoop& loop, World& w, ControlSetKind kind, GameMode editorMode)
{
    ScreenFrameOpening(true);
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    // The check runs every frame, whether or not anything was clicked. The device list has its own
    // version because it handles a quit request differently.
    const bool fading =
        kind == kDeviceControlSets ? DeviceScreenQuitAndFadeCheck(loop, w) : ScreenQuitAndFadeCheck(loop, w);
    if (!fading)
    {
        if (activated == kOkay)
        {
            if (shellServices.savePilots != nullptr)
                shellServices.savePilots();
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated == kCancel)
        {
            // What changed stays with the pilots and is stored with them at shutdown.
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated == kSetsCreate)
        {
            // The typed name has to be used before PutNewSetName replaces it with the next
            // proposal.
            if (shellServices.createControlSet != nullptr)
                shellServices.createControlSet(kind, GetEditItemText(kSetsNewName));
            PutNewSetName(SetCount(kind));
            SetsScreenSetInfo(kind);
        }
        else if (activated == kSetsDelete)
        {
            // Deletes the set that is current for this kind, so both services are needed. The
            // refresh then shows whichever set has become current.
            if (shellServices.deleteControlSet != nullptr && shellServices.currentControlSet != nullptr)
                shellServices.deleteControlSet(kind, shellServices.currentControlSet(kind));
            SetsScreenSetInfo(kind);
        }
        else if (activated >= kSetsFirstPilot && activated <= kSetsLastPilot)
        {
            // A new pilot brings other sets, so the whole screen is refilled.
            if (shellServices.setCurrentPilot != nullptr)
                shellServices.setCurrentPilot(static_cast<uint32_t>(activated - kSetsFirstPilot));
            SetsScreenSetInfo(kind);
        }
        else if (activated >= kSetsFirstSet && activated < kSetsFirstSet + static_cast<int32_t>(kMaxControlSets))
        {
            if (shellServices.setCurrentControlSet != nullptr)
                shellServices.setCurrentControlSet(kind, static_cast<uint32_t>(activated - kSetsFirstSet));
            SetsScreenSetInfo(kind);
        }
        else if (activated >= kSetsFirstEdit && activated < kSetsFirstEdit + static_cast<int32_t>(kMaxControlSets))
        {
            // The editor works on the current set, so the chosen one is made current before
            // leaving for it. Control 40, for example, opens set 2, counted from 0.
            if (shellServices.setCurrentControlSet != nullptr)
                shellServices.setCurrentControlSet(kind, static_cast<uint32_t>(activated - kSetsFirstEdit));
            SetsScreenSetInfo(kind);
            LeaveScreen(loop, w, editorMode);
        }
    }
    // Checked again every frame, because typing in the name field changes the answer without
    // activating any control.
    SetDialogControlActive(kSetsCreate,
                           SetCount(kind) < kMaxControlSets && GetEditItemText(kSetsNewName)[0] != '\0');
    ScreenFrameClosing(loop, w);
}

// Saves without leaving the screen; false means that there was no service to save with.
bool SetsScreenEnd()
{
    if (shellServices.savePilots == nullptr)
        return false;
    shellServices.savePilots();
    return true;
}

} // namespace

void KeyboardSetsScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    // The common start puts the proposed name in its field, which the refill after it reads.
    SetsScreenStart(loop, kKeyboardControlSets);
    KeyboardSetsScreenSetInfo();
}

void KeyboardSetsScreenSetInfo()
{
    SetsScreenSetInfo(kKeyboardControlSets);
}

void KeyboardSetsScreen(ModeLoop& loop, World& w)
{
    SetsScreenFrame(loop, w, kKeyboardControlSets, KeyboardEditSetScreenMode);
}

bool KeyboardSetsScreenEnd()
{
    return SetsScreenEnd();
}

void DeviceSetsScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    SetsScreenStart(loop, kDeviceControlSets);
    DeviceSetsScreenSetInfo();
}

void DeviceSetsScreenSetInfo()
{
    SetsScreenSetInfo(kDeviceControlSets);
}

void DeviceSetsScreen(ModeLoop& loop, World& w)
{
    // Passing the device kind also selects the device version of the quit check in the shared
    // frame.
    SetsScreenFrame(loop, w, kDeviceControlSets, DeviceEditSetScreenMode);
}

bool DeviceSetsScreenEnd()
{
    return SetsScreenEnd();
}
