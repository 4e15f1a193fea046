// The keyboard set editor.
#include <cstdio>

#include "ControlSetScreens.h"
#include "DialogControls.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "PlatformJoystick.h"
#include "ScreenProtocol.h"
#include "SettingsScreenParts.h"
#include "ShellServices.h"

namespace {

// Shows each command's key in its field.
void ShowKeyboardFields();

constexpr int16_t kOkay = 0;
constexpr int16_t kCancel = 1;

void EndWait()
{
    currentControlFocus = -1;
    controlFocusStart = 0.0;
}

// The first queued event, when it is a key press or a modifier change,
// becomes the waiting field's key; anything else stays for the dialog.
void CaptureKey()
{
    MEventQueue* queue = MEventQueue::eventQueue;
    if (currentControlFocus == -1 || queue == nullptr || !queue->EventPending())
        return;
    const MEventStructure next = queue->PeekNextEvent();
    if (next.eventType != eventKeyDown && next.eventType != eventModifierKeysChanged)
        return;
    queue->GetNextEvent();
    // Letting a modifier go leaves none held: that names no key (it would
    // read as Caps Lock on the first key of the map), so the field waits on.
    if (next.eventType == eventModifierKeysChanged && next.modifiers == 0)
        return;
    UserKeyboardControlDefinition& entry = tempKeyboardControlSet.definitions[currentControlFocus - kEditorFirstField];
    entry.defined = 1;
    entry.characterCode = next.keyCharacter;
    entry.keyCode = next.keyCode;
    char name[sizeof entry.keyName] = {};
    MEventQueue::ConvertKeyCharacterToName(next.keyCharacter, name, sizeof name);
    LocalizedText(name, entry.keyName, sizeof entry.keyName);
    EndWait();
    // Only the fields: a name being typed stays as it is.
    ShowKeyboardFields();
}

} // namespace

uint32_t KeyboardEditSetHeldCommands()
{
    uint8_t keyMap[platform::kKeyMapBytes];
    platform::ReadKeyMap(keyMap);
    uint32_t held = 0;
    for (uint32_t i = 0; i < kNumberControlCommands; ++i)
    {
        const UserKeyboardControlDefinition& entry = tempKeyboardControlSet.definitions[i];
        const uint32_t code = entry.keyCode & 0xFFFF;
        if (entry.defined == 1 && code < platform::kKeyMapBytes * 8 && (keyMap[code >> 3] & (1u << (code & 7))) != 0)
            held |= 1u << i;
    }
    return held;
}

void KeyboardEditSetScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    SetDefaultOkayButton(kOkay);
    SetDefaultCancelButton(kCancel);
    const UserKeyboardControlSet* current =
        shellServices.currentKeyboardControlSet != nullptr ? shellServices.currentKeyboardControlSet() : nullptr;
    tempKeyboardControlSet = current != nullptr ? *current : UserKeyboardControlSet{};
    EndWait();
    DialogControlOff(kEditorRename);
    SetDialogControlActive(kEditorSetName, false);
    // The command fields take clicks, whatever kind of control shows them.
    for (uint32_t i = 0; i < kNumberControlCommands; ++i)
        SetDialogControlActive(static_cast<int16_t>(kEditorFirstField + i), true);
    KeyboardEditSetScreenSetInfo();
}

void KeyboardEditSetScreenSetInfo()
{
    SetEditItemText(kEditorPilotName, shellServices.currentPilotName != nullptr ? shellServices.currentPilotName() : "");
    tempKeyboardControlSet.name[sizeof tempKeyboardControlSet.name - 1] = '\0';
    SetEditItemText(kEditorSetName, tempKeyboardControlSet.name);
    ShowKeyboardFields();
}

namespace {

void ShowKeyboardFields()
{
    char none[DialogControl::kTextSize];
    LocalizedText("<No key defined>", none, sizeof none);
    for (uint32_t i = 0; i < kNumberControlCommands; ++i)
    {
        UserKeyboardControlDefinition& entry = tempKeyboardControlSet.definitions[i];
        entry.keyName[sizeof entry.keyName - 1] = '\0';
        // Names stored in another platform's words (the default set's) show in this one's.
        char name[sizeof entry.keyName];
        LocalizedText(entry.keyName, name, sizeof name);
        SetEditItemText(static_cast<int16_t>(kEditorFirstField + i), entry.defined == 1 ? name : none);
    }
}

} // namespace

void KeyboardEditSetScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening(true);
    CaptureKey();
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        if (activated == kOkay)
        {
            KeyboardEditSetScreenEnd();
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated == kCancel)
        {
            LeaveScreen(loop, w, MainScreenMode);
        }
        else if (activated >= kEditorFirstField &&
                 activated < kEditorFirstField + static_cast<int32_t>(kNumberControlCommands))
        {
            // A click on another field moves the wait there and starts it again.
            currentControlFocus = static_cast<int16_t>(activated);
            controlFocusStart = ScreenClock();
        }
        else if (activated == kEditorRename)
        {
            SetDialogControlActive(kEditorSetName, GetDialogControlState(kEditorRename) != 0);
        }
    }
    if (currentControlFocus == -1)
    {
        const uint32_t held = KeyboardEditSetHeldCommands();
        for (uint32_t i = 0; i < kNumberControlCommands; ++i)
            if ((held & (1u << i)) != 0)
                DrawActiveHighlight(static_cast<int16_t>(kEditorFirstField + i));
    }
    else if (ScreenClock() <= controlFocusStart + kControlCaptureSeconds)
    {
        DrawWaitingHighlight(currentControlFocus);
    }
    else
    {
        // Nothing pressed in time: the field keeps its key.
        EndWait();
    }
    ScreenFrameClosing(loop, w);
}

void KeyboardEditSetScreenEnd()
{
    TRACE_FUNCTION();
    std::snprintf(tempKeyboardControlSet.name, sizeof tempKeyboardControlSet.name, "%s",
                  GetEditItemText(kEditorSetName));
    UserKeyboardControlSet* current =
        shellServices.currentKeyboardControlSet != nullptr ? shellServices.currentKeyboardControlSet() : nullptr;
    // In memory only: the pilots are written into the preferences with the
    // next save of the pilots, at the latest at shutdown.
    if (current != nullptr)
        *current = tempKeyboardControlSet;
}
